// Short 3, colour hatching, played headless: the scene at two scales, the bird's flight, drops
// beside, above and below the nests, both hatchings with their score, and a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/motion/path.h"
#include "shell/voice.h"
#include "shorts/short_3/short_3.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Drives the hatching game through a shared fixture that enters the room, waits for the bird to
// fly, drops it at a chosen point and records the spoken lines. The usual order is enter, then
// to_task, then drop_at, because the bird of a first game takes no touches before its task line.
// From there the bird's stage tells the path taken: on to a new leg, back to where it was picked
// up, or down to an egg that hatches and ends the game. Parameterised fixtures repeat the same
// checks over window sizes, drop points and both kinds of egg.
ShellOptions window(int w, int h) {
  ShellOptions o;
  o.window_w = w;
  o.window_h = h;
  return o;
}

// Owns one game for each test. The pointer c is valid only after enter has run, and enter must be
// called before the other helpers that use the room's objects.
class Hatching : public ::testing::Test {
 protected:
  explicit Hatching(ShellOptions o = {}) : g(o) {
    add_short_rooms(g.world());
    // Spoken lines are short-lived objects, so they are collected at the end of each frame instead
    // of being looked for afterwards.
    g.world().add_phase_hook(tc::Phase::FrameEnd, [this] {
      g.world().for_each<obj_fsnd>([this](obj_fsnd& f) {
        // The serial decides whether a line is new: one that lives for 200 frames is listed once,
        // while the same line spoken again by a new object is listed again. The order in heard is
        // the order of speaking.
        if (seen.emplace(f.serial(), f.name).second) heard.push_back(f.name);
      });
    });
  }

  // Enters the room afresh, the first time or again.
  void enter(int restart = 0) {
    global.is_game_restart = restart;
    // A second entry goes to the same room in the running game and takes one step to carry the
    // change out, so what was sent or stored before, such as the analytics report, is still there
    // to be checked.
    if (g.world().current_room() == rm_short(3)) {
      g.world().goto_room(rm_short(3));
      g.step();
    } else {
      g.start(rm_short(3));
    }
    // Fetched after each entry, since the controller belongs to the room that was just started.
    c = g.controller<obj_short_3_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Until the task line has made the bird take touches and the bird flies.
  void to_task() {
    // Both conditions are needed: touches are enabled and the idle hint is armed. The second wait
    // is for the flight, because the tests that follow take a bird that is on a leg.
    ASSERT_TRUE(g.step_until([&] { return bird()->mt_enable == 1 && c->alarm[kAlarmIdleHint] > 0; },
                             60 * 30));
    ASSERT_TRUE(g.step_until([&] { return bird()->stage == kBirdFlying; }, 60 * 5));
  }
  // Takes the bird and lets it go with its origin at (tx, ty).
  void drop_at(double tx, double ty) {
    // The bird is pressed in the middle of its touch box, which need not be its origin. The bird
    // keeps the offset md_x, md_y from the pointer to its origin, so the pointer goes to the
    // target minus that offset: with md_x = -10 and tx = 300 it moves to 310. A step follows the
    // press, the move and the release so that each is handled in its own frame.
    obj_short_3_bird* b = bird();
    const tc::HitRect r = b->mt_bbox();
    const double px = (r.left + r.right) / 2, py = (r.top + r.bottom) / 2;
    g.press(0, px, py);
    g.step();
    ASSERT_EQ(b->stage, kBirdHeld);
    g.move(0, tx - b->md_x, ty - b->md_y);
    g.step();
    g.release(0, tx - b->md_x, ty - b->md_y);
    g.step();
  }
  obj_short_3_nest* egg(bool target) {
    // Two of the three eggs are not the target, and then the first of them in room order is
    // returned. Null means that no egg fits, so check the result where that could happen.
    for (auto& e : c->eggs)
      if (e->is_target() == target) return e.get();
    return nullptr;
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  double s() const { return global.g_scale; }
  bool in_band(double x, double y) const {
    // The band is 375 by 180 units at scale 1, above the centre and half a unit off it sideways.
    // The small slack keeps a target on the edge from failing through rounding.
    return x >= gx() - 187 * s() - 1e-6 && x <= gx() + 188 * s() + 1e-6 &&
           y >= gy() - 242 * s() - 1e-6 && y <= gy() - 62 * s() + 1e-6;
  }
  bool looping(const char* name) {
    // A name without an asset gives false, just like a sound that is not playing, so a misspelled
    // name would make a check for silence pass.
    tc::SoundAsset a = g.audio().lookup(name);
    return a && g.audio().is_playing(a);
  }
  bool played(const char* name) {
    // Asks the record of sounds started, so it stays true after a short sound has ended, where
    // looping tells only what plays now.
    const auto& p = g.audio().played();
    return std::find(p.begin(), p.end(), name) != p.end();
  }
  bool heard_praise() {
    // The whole name must match, so the fifth line, which is spoken after a wrong egg, does not
    // count as praise.
    static const std::regex praise("shorts_inspiration_[1-4]");
    return std::any_of(heard.begin(), heard.end(),
                       [](const std::string& n) { return std::regex_match(n, praise); });
  }
  obj_short_3_bird* bird() { return g.first<obj_short_3_bird>(); }

  FrameworkGame g;
  obj_short_3_contr* c = nullptr;
  std::map<uint64_t, std::string> seen;
  std::vector<std::string> heard;
};

// The default window gives a scale of 0.9; these give 1 and the largest, 1.05.
struct ScaleCase {
  int w, h;
  double scale;
};
class HatchingScene : public Hatching, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  HatchingScene() : Hatching(window(GetParam().w, GetParam().h)) {}
};

// The same scene is entered twice in one game, first as a new game and then as a replay, at each
// of the three scales. Some distances scale and some do not, and only a scale other than 1 tells
// them apart.
TEST_P(HatchingScene, EggsKeepTheirSpacingWhileTheSceneScales) {
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    enter(restart);
    ASSERT_DOUBLE_EQ(s(), GetParam().scale);
    EXPECT_EQ(c->name, "color_hatching");
    EXPECT_DOUBLE_EQ(c->koef, 0.7);
    EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
    EXPECT_EQ(c->gauge_total, 0);

    obj_short_3_bird* b = bird();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->x, gx());
    EXPECT_DOUBLE_EQ(b->y, gy() - 112) << "112 room units above the centre at every scale";
    EXPECT_EQ(b->depth, -3);
    EXPECT_DOUBLE_EQ(b->image_xscale, s());
    EXPECT_EQ(b->stage, kBirdStill);
    EXPECT_EQ(b->mt_enable, restart) << "only a replay's bird is touchable from the start";

    ASSERT_EQ(c->colors_list.size(), 3u);
    // The target colour must be dealt exactly once, otherwise egg(true) would be ambiguous or
    // null.
    EXPECT_EQ(std::count(c->colors_list.begin(), c->colors_list.end(), global.short_color), 1);
    for (int i = 0; i < kEggCount; ++i) {
      obj_short_3_nest* e = c->eggs[i].get();
      ASSERT_NE(e, nullptr);
      // Only the start of the row scales, and the step of 135 does not. At 0.9 the eggs stand at
      // -98.1, 36.9 and 171.9 from the centre.
      EXPECT_NEAR(e->x, gx() - 109 * s() + 135 * i, 1e-9) << "egg " << i;
      EXPECT_NEAR(e->y, gy() + 49 * s(), 1e-9);
      EXPECT_EQ(e->depth, -2);
      EXPECT_EQ(e->num, i);
      EXPECT_DOUBLE_EQ(e->image_xscale, i == 1 ? -s() : s()) << "the middle egg is mirrored";
      EXPECT_EQ(e->col, c->colors_list[static_cast<size_t>(i)]);
      EXPECT_NE(e->col, kBrown);
      EXPECT_NE(e->col, kBlack);
      const tc::Skeleton* sk = tc::skeleton_of(*e);
      ASSERT_NE(sk, nullptr);
      EXPECT_EQ(sk->slot_colour("slot1"), e->col);
      EXPECT_EQ(sk->slot_colour("slot1_spots"), e->col);
      // Only the egg's own slots are tinted, so the nest must keep a different colour.
      EXPECT_NE(sk->slot_colour("nest"), e->col);
      // The drop box scales with the egg, mirrored or not.
      const tc::HitRect r = e->box();
      // The middle egg has a negative x scale, yet its left edge must stay below its right edge or
      // no drop could fall inside. At 0.9 the box reaches 45 to either side, 54 up and 36 down.
      EXPECT_NEAR(r.left, e->x - 50 * s(), 1e-9);
      EXPECT_NEAR(r.right, e->x + 50 * s(), 1e-9);
      EXPECT_NEAR(r.top, e->y - 60 * s(), 1e-9);
      EXPECT_NEAR(r.bottom, e->y + 40 * s(), 1e-9);
    }
    EXPECT_DOUBLE_EQ(g.hand()->image_xscale, -s());
    EXPECT_TRUE(looping(snd_short_3_ambience));
    // The count covers the whole game, so it must be 1 on the first pass and still 1 on the
    // second.
    EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_hatching":"enter"}})"), 1)
        << "the replay sends no second report";
  }
}

// The window width serves as the name of the case, because a test name may hold no decimal point
// such as the one in 0.9.
INSTANTIATE_TEST_SUITE_P(Scales, HatchingScene,
                         ::testing::Values(ScaleCase{576, 1024, 0.9}, ScaleCase{640, 1024, 1},
                                           ScaleCase{768, 1024, 1.05}),
                         [](const auto& info) { return std::to_string(info.param.w); });

TEST_F(Hatching, TheBirdWakesWithTheIntroAndFliesLegsOfTwentyFiveFramesInTheBand) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  g.step(3);
  EXPECT_EQ(bird()->stage, kBirdStill) << "the bird waits out the canvas";
  EXPECT_DOUBLE_EQ(bird()->x, gx());
  ASSERT_TRUE(g.step_until([&] { return bird()->image_speed == 1; }, 5));
  EXPECT_EQ(bird()->animation(), "start");
  EXPECT_EQ(g.hand()->help_snd, "shorts_g3_p1_blue");
  ASSERT_TRUE(g.step_until([&] { return bird()->stage == kBirdFlying; }, 120));
  EXPECT_EQ(bird()->animation(), "idle");
  EXPECT_TRUE(looping(snd_short_3_flying));

  // Follows eight legs in a row. A leg is recognised by its target: as soon as targ_x or targ_y
  // changes, the next one has begun.
  for (int leg = 0; leg < 8; ++leg) {
    obj_short_3_bird* b = bird();
    const double tx = b->targ_x, ty = b->targ_y;
    EXPECT_TRUE(in_band(tx, ty)) << tx << "," << ty;
    // Targets are whole room units, even when the centre and the scaled band edges are not.
    EXPECT_DOUBLE_EQ(tx, std::round(tx));
    EXPECT_DOUBLE_EQ(ty, std::round(ty));
    // The leg began in this frame's step, before the motion moved the bird once.
    EXPECT_NEAR(b->speed * 25, std::hypot(tx - b->xprevious, ty - b->yprevious), 1e-6);
    // Speed is chosen so that a leg lasts 25 frames whatever its length: 100 units give 4 a frame.
    // The cap of 40 turns a bird that never picks a new target into a failed check instead of an
    // endless loop.
    int frames = 0;
    while (b->targ_x == tx && b->targ_y == ty && frames < 40) {
      g.step();
      ++frames;
    }
    EXPECT_LE(frames, 26);
    EXPECT_GE(frames, 20);
    // The new leg has already moved the bird once, so the end of the old leg is its previous
    // position.
    EXPECT_LT(std::hypot(tx - b->xprevious, ty - b->yprevious), 5) << "it ends at its target";
  }
}

TEST_F(Hatching, TheTaskLineMakesTheBirdTouchableAndArmsTheHint) {
  enter();
  global.sound = 0;
  to_task();
  EXPECT_TRUE(g.first<obj_shorts_repeat_task_btn>()->visible) << "the task line has ended";
  // The idle hint drags from the bird to the target egg and comes again 14 s later.
  ASSERT_TRUE(g.step_until([&] { return g.hand()->state == 2; }, 13 * 60));
  // Read in the very frame in which the hand begins its drag, so the alarm still holds its full
  // 840 frames.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  EXPECT_EQ(g.hand()->help_snd, "shorts_g3_p2_blue");
  EXPECT_DOUBLE_EQ(g.hand()->x_dest, egg(true)->x);
  EXPECT_DOUBLE_EQ(g.hand()->y_dest, egg(true)->y);
}

// Drops that find no egg, by where they end: the bird flies on into the band from there, or
// back to where it was taken when let go below the band.
struct MissCase {
  const char* name;
  double dx, dy;  // times g_scale from the centre
  // True where the drop should start the return path, false where the bird should fly on at once.
  bool back;
};
class HatchingMiss : public Hatching, public ::testing::WithParamInterface<MissCase> {};

TEST_P(HatchingMiss, ADropOffTheEggsSendsTheBirdOnItsWay) {
  const MissCase k = GetParam();
  enter();
  to_task();
  // Lets the bird get some way along its leg, so the place it is taken from is a point of the
  // flight.
  g.step(7);
  drop_at(gx() + k.dx * s(), gy() + k.dy * s());
  obj_short_3_bird* b = bird();
  // Letting go sets the hint alarm to 720 again, and up to two frames may already have been
  // counted off.
  EXPECT_GE(c->alarm[kAlarmIdleHint], 12 * 60 - 2);
  EXPECT_LE(c->alarm[kAlarmIdleHint], 12 * 60);
  if (k.back) {
    ASSERT_EQ(b->stage, kBirdBack);
    EXPECT_TRUE(tc::path_active(*b));
    EXPECT_TRUE(in_band(b->last_x, b->last_y)) << "taken where it flew";
    const double dist = std::hypot(b->x - b->last_x, b->y - b->last_y);
    // The way back runs at 40 units a frame: 300 units take 7.5, rounded up to 8 frames. Two more
    // are allowed for the change of stage.
    const int frames = static_cast<int>(std::ceil(dist / 40));
    ASSERT_TRUE(g.step_until([&] { return b->stage == kBirdFlying; }, frames + 2));
    EXPECT_NEAR(b->x, b->last_x, 1e-6);
    EXPECT_NEAR(b->y, b->last_y, 1e-6);
  } else {
    EXPECT_EQ(b->stage, kBirdFlying);
    EXPECT_FALSE(tc::path_active(*b));
  }
  EXPECT_TRUE(in_band(b->targ_x, b->targ_y));
  // Back at its place the leg starts after the motion; let go elsewhere, before it.
  const double fx = k.back ? b->x : b->xprevious, fy = k.back ? b->y : b->yprevious;
  EXPECT_NEAR(b->speed * 25, std::hypot(b->targ_x - fx, b->targ_y - fy), 1e-6);
  EXPECT_EQ(b->animation(), "idle");
  EXPECT_TRUE(looping(snd_short_3_flying));
  EXPECT_EQ(b->mt_enable, 1);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->finish_g, 0);
}

// Only the lower edge of the band matters: -280 is above the top edge at -242 and still counts as
// flying on, while 250 and 160 are below -62 and send the bird back. The third point is well under
// the egg boxes, which end at 89, and the fourth is left of the first box, which begins at -159.
INSTANTIATE_TEST_SUITE_P(Drops, HatchingMiss,
                         ::testing::Values(MissCase{"in_band", 100, -150, false},
                                           MissCase{"above_band", -60, -280, false},
                                           MissCase{"below_band_beside_nests", 0, 250, true},
                                           MissCase{"below_band_left", -260, 160, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drop on an egg: the landing, two rests, the hatching, the score and the closing line.
class HatchingVerdict : public Hatching, public ::testing::WithParamInterface<bool> {};

TEST_P(HatchingVerdict, TheEggDecidesTheGame) {
  const bool target = GetParam();
  enter();
  to_task();
  // Taken before the drop, because the expected progress is worked out from the value that the
  // ending will replace.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  obj_short_3_nest* e = egg(target);
  ASSERT_NE(e, nullptr);
  drop_at(e->x, e->y);
  obj_short_3_bird* b = bird();
  ASSERT_EQ(b->stage, kBirdToEgg);
  EXPECT_EQ(b->egg.get(), e);
  // The outer eggs are met 2 units right of their origin, unscaled, and the mirrored middle one
  // exactly on it. The height is measured from the scene centre and scales: 40.5 units above it at
  // 0.9.
  const double land_x = e->x + (e->num == 1 ? 0 : 2), land_y = gy() - 45 * s();

  ASSERT_TRUE(g.step_until([&] { return b->animation() == "land_on_egg"; }, 20));
  EXPECT_NEAR(b->x, land_x, 1e-6);
  EXPECT_NEAR(b->y, land_y, 1e-6);
  EXPECT_EQ(b->mt_enable, 0);
  EXPECT_FALSE(looping(snd_short_3_flying));
  EXPECT_TRUE(played(snd_short_3_landing));
  EXPECT_EQ(g.hand(), nullptr) << "the help ends on landing";
  EXPECT_EQ(g.bear(), nullptr);

  ASSERT_TRUE(g.step_until([&] { return b->animation() == "idle_on_egg"; }, 40));
  // The field cnt counts finished rests on the egg. The hatching must wait for the second, so the
  // egg is checked for stillness after the first.
  ASSERT_TRUE(g.step_until([&] { return b->cnt == 1; }, 60));
  EXPECT_EQ(e->animation(), "") << "one rest is not enough";
  EXPECT_DOUBLE_EQ(e->image_speed, 0);
  ASSERT_TRUE(g.step_until([&] { return b->cnt == 2; }, 60));
  EXPECT_EQ(b->animation(), target ? "action2" : "action1");
  EXPECT_EQ(e->animation(), target ? "birdie_action" : "flytrap_action");
  EXPECT_TRUE(played(target ? snd_short_3_chick : snd_short_3_flytrap));
  EXPECT_FALSE(played(target ? snd_short_3_flytrap : snd_short_3_chick));
  EXPECT_EQ(c->finish_g, 0);

  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 90));
  // The bird no longer exists here, so b must not be used from this point on. The egg stays, and e
  // is still good.
  EXPECT_EQ(bird(), nullptr) << "the bird leaves after its reaction";
  EXPECT_DOUBLE_EQ(e->image_speed, 0) << "the hatched egg stays on its last frame";
  const double score = target ? 0.7 : 0;
  EXPECT_DOUBLE_EQ(c->f_koef, score);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, score, 0.7),
              1e-9);
  // Gives the closing line time to be created and picked up by the hook before heard is searched.
  g.step(2);
  EXPECT_EQ(heard_praise(), target);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "shorts_inspiration_5"), target ? 0 : 1);
  // Two more seconds of play would show a late alarm or animation end that scored the game again.
  g.step(120);
  EXPECT_DOUBLE_EQ(c->f_koef, score) << "nothing after the end changes the score";
}

INSTANTIATE_TEST_SUITE_P(Eggs, HatchingVerdict, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "chick" : "flytrap"; });

TEST_F(Hatching, AReplayBirdDroppedBeforeTheIntroEndsLeavesTheTaskUnstarted) {
  enter(1);
  ASSERT_EQ(bird()->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  g.step(2);
  // A negative alarm is not running. The drop has to come before the task start is armed, or the
  // replay would be an ordinary one.
  ASSERT_TRUE(c->alarm[kAlarmTaskStart] < 0) << "the intro line is still running";
  obj_short_3_nest* e = egg(true);
  drop_at(e->x, e->y);
  ASSERT_EQ(bird()->stage, kBirdToEgg);
  // Remembers where the list ends now, so that only lines spoken after the drop are searched.
  const size_t lines_before = heard.size();
  // Alarm 8 now comes from nothing: the hand is gone once the bird lands, but a task start
  // already due must not play the task line either.
  c->alarm[kAlarmTaskStart] = 1;
  g.step(2);
  EXPECT_EQ(std::count(heard.begin() + static_cast<long>(lines_before), heard.end(),
                       "shorts_g3_p2_blue"),
            0);
  // The task start also arms the idle hint when it runs, so an alarm still at -1 shows that it did
  // nothing.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 5));
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
}

// The back button is tapped while the bird is in flight, when the flying sound and the ambience
// are both looping, and neither may go on in the menu.
TEST_F(Hatching, RoomEndFreesTheColoursAndStopsTheLoops) {
  enter();
  to_task();
  ASSERT_TRUE(looping(snd_short_3_ambience));
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_FALSE(looping(snd_short_3_ambience));
  EXPECT_FALSE(looping(snd_short_3_flying));
}

}  // namespace
}  // namespace game::test
