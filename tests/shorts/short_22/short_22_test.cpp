// Short 22, popping balloons, played as a child plays it: the seven balloons and their tap
// zones, the pops, the cheer that waits for the third pop, the failure, the idle hint and a
// replay.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_22/short_22.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Zone = obj_short_22_baloon_mask;

// Plays the balloon room by tapping the zones that lie over the balloons, and checks the result on
// the skeleton, the sounds and the controller. The zones take the presses and are gone once
// tapped, while the balloons are animations on one shared skeleton. Tests call enter() first, then
// wait for the zones to open. Three target pops or one wrong pop decide the game, and both remove
// the remaining zones, so an empty list also means that play is over.
class Balloons : public ::testing::Test {
 protected:
  Balloons() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(22));
    c = g.controller<obj_short_22_contr>();
    ASSERT_NE(c, nullptr);
  }
  bool step_until_playable() {
    // The empty check guards the [0]: with no zone left this runs out its 1800 steps and returns
    // false.
    return g.step_until([&] { return !zones().empty() && zones()[0]->mt_enable == 1; }, 60 * 30);
  }
  // -1 takes every zone, 1 the target balloons, 0 the others. A pointer is good only until its
  // zone is tapped, so read what you need from it first.
  std::vector<Zone*> zones(int target = -1) {
    std::vector<Zone*> out;
    g.world().for_each<Zone>([&](Zone& z) {
      if (target < 0 || z.cur_color == target) out.push_back(&z);
    });
    return out;
  }
  tc::Skeleton& sk() { return *tc::skeleton_of(*c->balloons); }
  void tap(Zone& z) { g.tap(0, z.x, z.y); }
  std::vector<std::string> closing_lines() {
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }
  double music_gain() { return g.audio().gain(g.audio().find(snd_music_bg)); }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }

  FrameworkGame g;
  obj_short_22_contr* c = nullptr;
};

TEST_F(Balloons, SevenBalloonsThreeOfTheTargetAndFourOfOneOtherColourEachWithItsZone) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"popping_balloons":"enter"}})"), 1);
  ASSERT_EQ(c->colors_list.size(), 7u);
  std::set<int> others;
  int targets = 0;
  for (int col : c->colors_list) {
    if (same_colour(col, global.short_color)) ++targets;
    else others.insert(col);
  }
  EXPECT_EQ(targets, 3);
  EXPECT_EQ(others.size(), 1u) << "the four others share one colour";

  obj_short_21_baloon& p = *c->balloons;
  EXPECT_EQ(p.sprite_index, named_picture("spr_balloon"));
  EXPECT_FALSE(sk().is_fallback());
  EXPECT_DOUBLE_EQ(p.image_speed, 0) << "frozen under the canvas";
  EXPECT_EQ(p.depth, -2);
  EXPECT_EQ(sk().animation(0), "idle_0");
  // Track 0 holds the animation of the whole scene and track n + 1 that of balloon n, so the seven
  // balloons use tracks 1 to 7.
  for (int n = 0; n < kBalloonCount; ++n) EXPECT_EQ(sk().animation(n + 1), balloon_animation(n, 0));
  // Every slot of balloon d wears entry d - 1.
  for (const std::string& slot : sk().slot_names()) {
    // The character after "slot_" is the balloon's digit: for '3' the index is '3' - '1' = 2, the
    // third colour. Slots with other names belong to no balloon and are skipped.
    if (slot.rfind("slot_", 0) != 0) continue;
    EXPECT_EQ(sk().slot_colour(slot), c->colors_list[slot[5] - '1']) << slot;
  }

  std::vector<Zone*> all = zones();
  ASSERT_EQ(all.size(), 7u);
  for (size_t d = 0; d < all.size(); ++d) {
    // The zones must come in the order of kBalloons, because the same index also picks the colour.
    const Zone& z = *all[d];
    EXPECT_EQ(z.num, kBalloons[d].num) << "balloon " << d + 1;
    EXPECT_EQ(z.my_bone, kBalloons[d].bone);
    const int target = same_colour(c->colors_list[d], global.short_color) ? 1 : 0;
    EXPECT_EQ(z.cur_color, target);
    // The lower depth puts a target zone in front, which is how it wins a press where two zones
    // overlap.
    EXPECT_EQ(z.depth, target == 1 ? -1000 : -100);
    EXPECT_EQ(z.mt_enable, 0);
    const tc::BoneState b = tc::skeleton_bone(p, z.my_bone);
    EXPECT_NEAR(z.x, b.x, 1e-6);
    EXPECT_NEAR(z.y, b.y, 1e-6);
    const tc::HitRect r = z.mt_bbox();
    EXPECT_DOUBLE_EQ(r.right - r.left, 60) << "the zone does not scale";
    EXPECT_DOUBLE_EQ(r.bottom - r.top, 80);
  }
}

TEST_F(Balloons, TheIntroSetsTheBalloonsMovingAndTheZonesWaitForTheTaskStart) {
  enter();
  ASSERT_TRUE(g.step_until([&] { return c->balloons->image_speed == 1; }, 600));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "the intro arms the hint";
  for (Zone* z : zones()) EXPECT_EQ(z->mt_enable, 0) << "not before the task start";
  ASSERT_TRUE(step_until_playable());
  for (Zone* z : zones()) EXPECT_EQ(z->mt_enable, 1);
  // The zones follow their balloons as they bob.
  Zone& z = *zones()[0];
  g.step(20);
  const tc::BoneState b = tc::skeleton_bone(*c->balloons, z.my_bone);
  // The balloon is moving, so the zone is held to within 1.5 units of the bone and not to its
  // exact place.
  EXPECT_NEAR(z.y, b.y, 1.5);
}

TEST_F(Balloons, AReplaySendsNoEnterAndStillKeepsTheZonesShutUntilTheTaskStart) {
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"popping_balloons":"enter"}})"), 0);
  EXPECT_EQ(c->balloons->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  // The zone exists but is still shut, so the tap must neither count nor remove it.
  Zone& z = *zones(1)[0];
  EXPECT_EQ(z.mt_enable, 0);
  tap(z);
  EXPECT_EQ(c->correct_tap, 0);
  ASSERT_TRUE(step_until_playable());
}

TEST_F(Balloons, ThreeTargetPopsCheerOnlyOnceTheLastPopIsPastItsFrameThenDanceAndPraise) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  std::vector<Zone*> t = zones(1);
  ASSERT_EQ(t.size(), 3u);
  // Copied now, because the zone is gone by the time its number is compared.
  const int last = t[2]->num;
  for (int k = 0; k < 2; ++k) {
    const int n = t[k]->num;
    tap(*t[k]);
    EXPECT_EQ(sk().animation(n + 1), balloon_animation(n, 1));
    EXPECT_TRUE(playing("snd_short_22_pop"));
    // Animation 0 of a balloon is the idle bobbing, 1 the pop and 2 the popped state that stays.
    ASSERT_TRUE(g.step_until([&] { return sk().animation(n + 1) == balloon_animation(n, 2); }, 60));
    EXPECT_EQ(sk().animation(0), "idle_0") << "two pops are no cheer";
  }
  tap(*t[2]);
  EXPECT_EQ(c->correct_tap, 3);
  EXPECT_TRUE(zones().empty()) << "no zone is left after the third";
  EXPECT_EQ(sk().animation(0), "idle_0") << "the cheer waits for the pop";
  EXPECT_EQ(c->first_press, 1);
  ASSERT_TRUE(g.step_until([&] { return sk().animation(0) == "action_right_3"; }, 120));
  EXPECT_EQ(sk().animation(last + 1), balloon_animation(last, 2)) << "it came with the third pop";
  EXPECT_TRUE(playing("snd_short_22_success"));
  ASSERT_TRUE(g.step_until([&] { return sk().animation(0) == "dance"; }, 300));
  // The music drops to 0.2 for the dance and must be back at 1 when the game finishes.
  EXPECT_NEAR(music_gain(), 0.2, 1e-9);
  EXPECT_TRUE(playing("snd_short_22_dance"));
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600));
  EXPECT_NEAR(c->f_koef, 0.7, 1e-9);
  EXPECT_DOUBLE_EQ(c->balloons->image_speed, 0);
  EXPECT_NEAR(music_gain(), 1, 1e-9);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 0.7, 0.7), 1e-9);
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0], "shorts_inspiration_5");
  // Only the popped balloons left their idle animation.
  for (int n = 0; n < kBalloonCount; ++n) {
    const std::string& a = sk().animation(n + 1);
    EXPECT_TRUE(a == balloon_animation(n, 0) || a == balloon_animation(n, 2)) << a;
  }
}

TEST_F(Balloons, AnOtherColourAfterTwoTargetsFailsAtOnceWithBothFailureSounds) {
  enter();
  ASSERT_TRUE(step_until_playable());
  std::vector<Zone*> t = zones(1);
  // Two targets are popped first, so the wrong tap comes as the third pop and shows that pops
  // alone do not bring the cheer.
  tap(*t[0]);
  tap(*t[1]);
  Zone& wrong = *zones(0)[0];
  const int n = wrong.num;
  tap(wrong);
  EXPECT_EQ(sk().animation(0), "action_wrong_0");
  EXPECT_EQ(sk().animation(n + 1), balloon_animation(n, 1));
  EXPECT_TRUE(playing("snd_short_22_wrong"));
  EXPECT_TRUE(zones().empty()) << "the game is decided";
  EXPECT_NEAR(c->f_koef, 0.7, 1e-9) << "the score falls when the failure ends";
  // The second failure sound belongs to frame 90 of track 0. One more step lets the game act on
  // the frame it has reached.
  ASSERT_TRUE(g.step_until([&] { return sk().frame(0) >= 90; }, 200));
  g.step();
  EXPECT_TRUE(playing("snd_short_22_wrong_2"));
  EXPECT_EQ(c->balloons->wrong_sound_done, 1);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  EXPECT_DOUBLE_EQ(c->f_koef, 0);
  EXPECT_NE(sk().animation(0), "action_right_3") << "the third target never came";
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "shorts_inspiration_5");
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_progress":{"popping_balloons":"0"}})"), 1);
}

TEST_F(Balloons, WhereATargetZoneOverlapsAnotherTheTargetTakesThePress) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Zone& target = *zones(1)[0];
  Zone& other = *zones(0)[0];
  // Laid on each other for this press; each zone goes back to its bone in the step.
  const double tx = target.x, ty = target.y;
  // The zones are 60 by 80, so a shift of 10 each way leaves 50 by 70 shared, and the press at +5
  // falls into both.
  other.x = tx + 10;
  other.y = ty + 10;
  g.press(0, tx + 5, ty + 5);
  g.step();
  g.release(0, tx + 5, ty + 5);
  g.step();
  EXPECT_EQ(c->correct_tap, 1);
  EXPECT_EQ(sk().animation(0), "idle_0");
  // All four others are left, so the press was not passed on to the zone beneath.
  EXPECT_EQ(zones(0).size(), 4u);
}

TEST_F(Balloons, AZoneIsGoneOnceTappedAndItsBalloonStaysPoppedWhileTheOthersBob) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Zone& z = *zones(1)[0];
  const int n = z.num;
  // The place is copied before the tap, because the second tap needs it when the zone no longer
  // exists.
  const double zx = z.x, zy = z.y;
  tap(z);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "the tap re-arms the hint";
  g.tap(0, zx, zy);
  EXPECT_EQ(c->correct_tap, 1) << "the same balloon cannot be popped twice";
  ASSERT_TRUE(g.step_until([&] { return sk().animation(n + 1) == balloon_animation(n, 2); }, 60));
  g.step(120);
  EXPECT_EQ(sk().animation(n + 1), balloon_animation(n, 2)) << "a popped balloon stays popped";
  for (Zone* o : zones())
    EXPECT_EQ(sk().animation(o->num + 1), balloon_animation(o->num, 0)) << "untouched ones bob on";
}

TEST_F(Balloons, TheIdleHintPointsAboveTheFirstTargetBalloonNotYetPopped) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  // The second round starts with the first target popped, so zones(1)[0] is then the next one and
  // the hand has to move on to it.
  for (int hint = 0; hint < 2; ++hint) {
    ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 15 * 60)) << hint;
    Zone& z = *zones(1)[0];
    obj_short_hand_help* h = g.hand();
    EXPECT_EQ(h->help_snd, "shorts_g22_p2_blue");
    // The zone bobs on with its balloon after the hand was placed.
    EXPECT_NEAR(h->x, z.x, 1);
    EXPECT_NEAR(h->y, z.y - 20, 1);
    // The small margin lets a balloon at the scene centre count as right of it in spite of
    // rounding.
    EXPECT_DOUBLE_EQ(h->image_xscale, z.x >= framework_global().g_x - 1e-6 ? -s : s);
    EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
    tap(z);
    // Without this wait the next round would find the old hint still showing and take it for the
    // new one.
    ASSERT_TRUE(g.step_until([&] { return !g.hand()->shown(); }, 120));
  }
}

TEST_F(Balloons, ALostSkeletonStillGivesSevenZonesAndAGameThatEnds) {
  tc::LogCapture log;
  // Put in place before enter(), so the room already loads through it. Each .json file fails with
  // -1, while pictures still load with at least one frame.
  set_sprite_file_loader([](const std::string& file, int frames) {
    if (file == "shorts/short_22/23_baloons.json") return -1;
    return file.size() > 5 && file.substr(file.size() - 5) == ".json"
               ? -1
               : tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  enter();
  EXPECT_TRUE(sk().is_fallback());
  EXPECT_LE(log.count("shorts/short_22/23_baloons.json"), 1);
  ASSERT_EQ(zones().size(), 7u);
  ASSERT_TRUE(step_until_playable());
  for (int k = 0; k < 3; ++k) {
    Zone& z = *zones(1)[0];
    tap(z);
  }
  EXPECT_EQ(c->correct_tap, 3);
  EXPECT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600)) << "the game does not hang";
  EXPECT_NEAR(c->f_koef, 0.7, 1e-9);
  // The loader is shared by the whole program, so it is cleared here to keep it out of the tests
  // that follow.
  set_sprite_file_loader({});
}

}  // namespace
}  // namespace game::test
