// Short 30, mole holes, played as a child plays it: the holes, the waves that alternate
// between holding one target mole and none, taps on moles that are up or not, the hint that
// waits for a target mole, the end after four hits and what the room leaves behind.
#include <cmath>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"
#include "shorts/short_30/short_30.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Mole = obj_short_30_mole;

// Plays the mole game through a fixture that enters the room, keeps the controller and reaches the
// seven moles through the controller's mask, which takes the taps for them. A wave picks moles by
// setting their pop-up alarms. A chosen mole then goes from action_1 to action_2, where it can be
// hit, and on to action_3 and back to idle, or by way of action_4 or action_5 when it is tapped.
// The tests follow these animation names together with the controller's counts cnt and mole_active
// and its wave and hint alarms. Since waves come at their own pace, a test waits for a mole of the
// kind it needs before it taps.
class Moles : public ::testing::Test {
 protected:
  Moles() { add_short_rooms(g.world()); }
  // The sprite loader is set through a free function and outlives the game, so it is reset after
  // each test. Otherwise the loader that finds no pictures would stay in place for the tests that
  // run later.
  ~Moles() override { set_sprite_file_loader({}); }

  void enter() {
    g.start(rm_short(30));
    c = g.controller<obj_short_30_contr>();
    // These checks end enter only, not the test that called it. The mask must exist because mole
    // and up go straight through it.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->mask.get(), nullptr);
  }
  Mole& mole(size_t i) { return *c->mask->mole_arr[i]; }
  // The first mole that stands up and can be hit, of the target colour or not.
  Mole* up(bool target) {
    // Searches in table order, so the earliest hole wins when several fit. A mole that is still
    // popping up has can_hit other than 1 and is passed over.
    for (auto& r : c->mask->mole_arr)
      if (r->can_hit == 1 && (r->cur_color == 1) == target) return r.get();
    return nullptr;
  }
  Mole* wait_up(bool target, int limit = 60 * 30) {
    Mole* m = nullptr;
    // The search runs inside the wait, so m is the mole found in the very frame that ended it.
    // When the limit runs out m is null, which is why callers check it before use.
    g.step_until([&] { return (m = up(target)) != nullptr; }, limit);
    return m;
  }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }
  int praises() {
    static const std::regex praise("shorts_inspiration_[1-4]");
    int n = 0;
    // Counts the praise lines alive at this moment, so it has to be asked soon after the ending.
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { n += std::regex_match(f.name, praise); });
    return n;
  }
  // Hits the next target moles until `hits` have been counted or started.
  void hit_targets(int hits) {
    for (int k = 0; k < hits; ++k) {
      // Each round waits for a target that can be hit at that time, which may take several waves.
      // The helper returns as soon as the last hit has started, and cnt may still be behind by
      // then.
      Mole* m = wait_up(true);
      ASSERT_NE(m, nullptr) << "target " << k;
      g.tap(0, m->x, m->y);
      ASSERT_EQ(animation_of(*m), "action_4");
    }
  }

  FrameworkGame g;
  obj_short_30_contr* c = nullptr;
};

TEST_F(Moles, SevenMolesRestInTheirHolesUnderOneTapZoneOverTheScene) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_mole-hole":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 0.7);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  for (size_t i = 0; i < kMoleCount; ++i) {
    Mole& m = mole(i);
    EXPECT_NEAR(m.x, gx + coord_moles[i].x * s, 1e-9) << "hole " << i;
    EXPECT_NEAR(m.y, gy + coord_moles[i].y * s, 1e-9) << "hole " << i;
    EXPECT_EQ(m.depth, coord_moles[i].depth);
    EXPECT_DOUBLE_EQ(m.image_xscale, s);
    EXPECT_EQ(m.sprite_index, named_picture("spr_short_30_mole"));
    // A real skeleton is required here, since the rest of the checks on slots would mean little on
    // a fallback.
    EXPECT_FALSE(tc::skeleton_of(m)->is_fallback());
    EXPECT_EQ(animation_of(m), "idle");
    EXPECT_EQ(m.color, 16777215);
    EXPECT_FALSE(m.slot_names.empty());
  }
  obj_short_30_mask& z = *c->mask;
  EXPECT_EQ(z.depth, -1000);
  EXPECT_EQ(z.mt_enable, 1) << "touchable from the start";
  const tc::HitRect r = z.mt_bbox();
  // The tap zone is 600 units wide before scaling, so 540 at scale 0.9, and it is centred on the
  // scene in height.
  EXPECT_NEAR(r.right - r.left, 600 * s, 1e-9);
  EXPECT_NEAR((r.top + r.bottom) / 2, gy, 1e-9);
  EXPECT_TRUE(c->colors_list.empty()) << "no colour list for the whole game";
}

TEST_F(Moles, TargetWavesAndEmptyWavesAlternateFromAFirstWaveWithOneTarget) {
  enter();
  // Untouched, each wave comes one frame after the last mole of the one before is back.
  std::vector<std::vector<int>> waves;
  // Holds the moles already counted for the running wave. Without it a mole whose alarm runs for
  // ten frames would be reported as ten waves.
  std::set<const Mole*> chosen;
  for (int frame = 0; waves.size() < 6; ++frame) {
    // Two minutes of frames are the limit, so waves that stop coming fail the test instead of
    // hanging it.
    ASSERT_LT(frame, 60 * 120) << "the waves stopped";
    g.step();
    std::vector<int> wave;
    for (auto& r : c->mask->mole_arr)
      if (r->alarm[kMoleAlarmPopUp] >= 0 && !chosen.count(r.get())) {
        chosen.insert(r.get());
        wave.push_back(r->color);
        EXPECT_GE(r->alarm[kMoleAlarmPopUp], 0);
        EXPECT_LE(r->alarm[kMoleAlarmPopUp], 1 + kPopUpDelayMax);
      }
    if (!wave.empty()) {
      waves.push_back(wave);
      // All moles of a wave are chosen in one frame, so the active count must equal the size of
      // the wave at once.
      EXPECT_EQ(c->mole_active, static_cast<int>(wave.size()));
    }
    // With no mole out, the wave is over and the same moles may be picked again.
    if (c->mole_active == 0) chosen.clear();
  }
  for (size_t w = 0; w < waves.size(); ++w) {
    const std::vector<int>& wave = waves[w];
    EXPECT_TRUE(wave.size() == 2 || wave.size() == 3) << "wave " << w;
    int targets = 0;
    std::set<int> distinct(wave.begin(), wave.end());
    for (int col : wave) targets += same_colour(col, global.short_color);
    // Waves are numbered from 0 here: 0, 2 and 4 hold one target and 1, 3 and 5 hold none.
    EXPECT_EQ(targets, w % 2 == 0 ? 1 : 0) << "wave " << w;
    // The set drops repeats, so equal sizes mean that no colour came twice in a wave.
    EXPECT_EQ(distinct.size(), wave.size()) << "distinct colours in wave " << w;
  }
}

TEST_F(Moles, AnUnhitMoleStandsUpUntilFrameElevenThenHides) {
  enter();
  Mole* m = wait_up(false);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(animation_of(*m), "action_2");
  tc::Skeleton* sk = tc::skeleton_of(*m);
  // Only slots with "slot" in their name take the mole's colour. The others keep their own and are
  // left out.
  for (const std::string& slot : m->slot_names)
    if (slot.find("slot") != std::string::npos) {
      EXPECT_EQ(sk->slot_colour(slot), m->color) << slot;
    }
  ASSERT_TRUE(g.step_until([&] { return animation_of(*m) != "action_2"; }, 200));
  EXPECT_EQ(animation_of(*m), "action_3");
  EXPECT_EQ(m->can_hit, 0);
  ASSERT_TRUE(g.step_until([&] { return animation_of(*m) == "idle"; }, 200));
}

TEST_F(Moles, AWrongMoleFlinchesCountsNothingAndBringsTheNextWaveIn30Frames) {
  enter();
  Mole* m = wait_up(false);
  ASSERT_NE(m, nullptr);
  // The point is 50 units from the mole's origin, by 30 and 40, so the hit depends on the reach
  // around the hole and not on an exact touch. Press and step are used instead of tap so that
  // exactly one frame passes before the alarms are read.
  g.press(0, m->x + 30, m->y - 40);
  g.step();
  EXPECT_EQ(animation_of(*m), "action_5");
  EXPECT_EQ(m->can_hit, 0);
  EXPECT_TRUE(playing("snd_short_30_hit_wrong"));
  EXPECT_TRUE(playing(snd_wrong_answer));
  EXPECT_FALSE(playing(snd_right_answer));
  // Armed in the press, then counted down once in the same frame.
  EXPECT_EQ(c->alarm[kAlarmNextWave], 30 - 1);
  // A wrong hit arms the hint again in full, so 719 of its 720 frames are left.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1);
  EXPECT_EQ(c->first_press, 1);
  g.release(0, m->x + 30, m->y - 40);
  ASSERT_TRUE(g.step_until([&] { return animation_of(*m) == "idle"; }, 200));
  EXPECT_EQ(c->cnt, 0);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
}

TEST_F(Moles, ATapOnAMoleThatCannotBeHitOnlyHidesTheHandAndCancelsTheHint) {
  enter();
  Mole* m = wait_up(true);
  ASSERT_NE(m, nullptr);
  // Every other mole is at rest, popping up, hiding or standing by: tap one that rests.
  Mole* resting = nullptr;
  // The loop does not stop at the first match, so the last resting mole in the table is used. One
  // at rest must exist, which holds because a wave has at most three of the seven.
  for (auto& r : c->mask->mole_arr)
    if (r->at_rest()) resting = r.get();
  ASSERT_NE(resting, nullptr);
  // The hint has to be running beforehand, or finding -1 after the tap would prove nothing.
  ASSERT_GE(c->alarm[kAlarmIdleHint], 0);
  g.tap(0, resting->x, resting->y);
  EXPECT_EQ(animation_of(*resting), "idle");
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  EXPECT_EQ(c->first_press, 1);
  // A mole already hit cannot be hit again.
  g.tap(0, m->x, m->y);
  ASSERT_EQ(animation_of(*m), "action_4");
  g.tap(0, m->x, m->y);
  EXPECT_EQ(animation_of(*m), "action_4");
  ASSERT_TRUE(g.step_until([&] { return c->cnt == 1; }, 200));
  // The count rises when the hit is over, not at the tap, so two further frames are given to a
  // second count that must not come.
  g.step(2);
  EXPECT_EQ(c->cnt, 1);
}

TEST_F(Moles, ATapNearTwoHolesGoesToTheOneEarlierInTheTable) {
  enter();
  // Holes 3 and 4 lie within 160 units of each other: their circles overlap.
  Mole& a = mole(2);
  Mole& b = mole(3);
  // The sum of both radii must exceed the distance, or the point halfway would belong to neither
  // hole.
  ASSERT_LT(std::hypot(a.x - b.x, a.y - b.y), 2 * kMoleReach);
  const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  EXPECT_EQ(c->mask->mole_at(mx, my), &a);
  EXPECT_EQ(c->mask->mole_at(b.x, b.y), &b);
  // One unit beyond the reach below the hole, which fixes the edge of the circle.
  EXPECT_EQ(c->mask->mole_at(b.x, b.y + kMoleReach + 1), nullptr);
  // Even while the earlier mole rests and the later one is up, the tap is the earlier one's.
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmNextWave] == 1; }, 60 * 20));
  // Stops the wave that is one frame away, so that the mole set up by hand below is the only one
  // out.
  c->alarm[kAlarmNextWave] = -1;
  b.color = global.short_color;
  b.alarm[kMoleAlarmPopUp] = 1;
  // The count has to include the mole raised by hand, as it goes down when a mole is back and a
  // zero there brings on the next wave.
  ++c->mole_active;
  ASSERT_TRUE(g.step_until([&] { return b.can_hit == 1; }, 200));
  g.tap(0, mx, my);
  // Neither mole reacts: the one that is up never gets the tap, and the resting one that gets it
  // cannot be hit.
  EXPECT_EQ(animation_of(b), "action_2");
  EXPECT_EQ(animation_of(a), "idle");
}

TEST_F(Moles, ATapDuringTheIntroSendsTheBearAwayAndCancelsTheFirstHint) {
  enter();
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmIdleHint] > 0; }, 60 * 10));
  ASSERT_NE(g.bear(), nullptr);
  g.tap(0, mole(4).x, mole(4).y);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  // The bear is still there in this frame, only in another state, so the pointer can be read.
  EXPECT_NE(g.bear()->state, 0) << "the bear leaves";
  // The task start still arms the first wave.
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmNextWave] > 0; }, 60 * 20));
}

TEST_F(Moles, TheIdleHintWaitsForTheNextTargetMoleAndPointsAtItAsItPopsUp) {
  global.sound = 0;
  enter();
  // When the hint falls due with no target to point at, it leaves helper_ready at 1 and waits for
  // one.
  ASSERT_TRUE(g.step_until([&] { return c->helper_ready == 1; }, 60 * 20));
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "not re-armed while it waits";
  EXPECT_FALSE(g.hand()->shown());
  Mole* target = nullptr;
  // Looks at cur_color alone, without can_hit, so it stops while the target is still popping up in
  // action_1, which is the moment the hand must appear.
  ASSERT_TRUE(g.step_until(
      [&] {
        for (auto& r : c->mask->mole_arr)
          if (r->cur_color == 1) target = r.get();
        return target != nullptr;
      },
      60 * 30));
  EXPECT_EQ(animation_of(*target), "action_1");
  EXPECT_EQ(c->helper_ready, 0);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
  obj_short_hand_help* h = g.hand();
  EXPECT_TRUE(h->shown());
  EXPECT_EQ(h->help_snd, "shorts_g30_p1_blue");
  EXPECT_NEAR(h->x, target->x, 1e-9);
  EXPECT_NEAR(h->y, target->y, 1e-9);
}

TEST_F(Moles, FourTargetHitsEndTheGameOnceWithTheFixedScoreAndPraise) {
  enter();
  const double before = global.shorts_map.colors[0].col_learn_prog;
  // Wrong taps cost nothing.
  for (int k = 0; k < 2; ++k) {
    Mole* m = wait_up(false);
    ASSERT_NE(m, nullptr);
    g.tap(0, m->x, m->y);
  }
  // Three hits go through the helper and the fourth is tapped by hand, so that its sounds can be
  // checked in the same frame.
  hit_targets(3);
  Mole* last = wait_up(true);
  ASSERT_NE(last, nullptr);
  g.tap(0, last->x, last->y);
  EXPECT_TRUE(playing("snd_short_30_hit"));
  EXPECT_TRUE(playing(snd_right_answer));
  // The fourth hit has started but is not counted yet. The game must stay open until cnt itself
  // reaches 4.
  ASSERT_TRUE(g.step_until([&] { return c->cnt == 3; }, 200));
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  EXPECT_EQ(c->cnt, 4);
  EXPECT_EQ(animation_of(*last), "action_3") << "it hides once its hit is over";
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 0.7, 0.7),
              1e-9);
  EXPECT_EQ(praises(), 1);
  // No wave comes after the end, and the moles still up go back.
  g.step(60 * 5);
  for (auto& r : c->mask->mole_arr) {
    EXPECT_EQ(animation_of(*r), "idle");
    EXPECT_EQ(r->alarm[kMoleAlarmPopUp], -1);
  }
  // The same value as before the five seconds of waiting: a second run of the ending would have
  // moved the progress again.
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 0.7, 0.7),
              1e-9);

  // The progress report is looked for after the room has been left, and exactly one may have been
  // sent.
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_progress":{"colored_mole-hole":"1"}})"), 1);
}

TEST_F(Moles, TheSoundsOfTheMolesStopAtRoomEnd) {
  enter();
  ASSERT_NE(wait_up(false), nullptr);
  // Started by hand, so that the sound is certain to be playing when the room is left and its
  // silence afterwards means something.
  snd("snd_short_30_up", 1);
  ASSERT_TRUE(playing("snd_short_30_up"));
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_FALSE(playing("snd_short_30_up"));
}

TEST_F(Moles, WithoutItsPicturesTheGameStillPlaysToItsEnd) {
  // Must be in place before enter, because the room takes its pictures while it starts. A result
  // of -1 stands for a picture that could not be loaded.
  set_sprite_file_loader([](const std::string&, int) { return -1; });
  enter();
  EXPECT_TRUE(tc::skeleton_of(mole(0))->is_fallback());
  EXPECT_EQ(c->spr_bg_back, fallback_picture());
  // The moles still have to go through their animations on fallback skeletons, since a hit is
  // counted only when its animation is over.
  hit_targets(kMoleHits);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 10));
  EXPECT_EQ(c->cnt, 4);
}

}  // namespace
}  // namespace game::test
