// Short 33, the asteroid galaxy, played as a child plays it: the rocket's shots, steering by
// the halves, the asteroids' colours, hits, knock-backs and leaving, and the win.
#include <algorithm>
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "platform/audio/audio.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shorts/short_33/short_33.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Asteroid = obj_short_33_asteroid;
using Shot = obj_short_33_fire;

// Runs the rocket room step by step and takes over from its randomness where a test needs
// certainty. Tests hold the rocket's fire and plant shots on chosen asteroids, or overwrite
// cur_asters and asteroids_tr, the controller's tally of targets and its list of start points,
// before asking for a new asteroid. All helpers that use c or ship() need enter first.
class Galaxy : public ::testing::Test {
 protected:
  explicit Galaxy(ShellOptions o = {}) : g(o) { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(33));
    c = g.controller<obj_short_33_contr>();
    ASSERT_NE(c, nullptr);
  }
  void enter_and_play() {
    enter();
    ASSERT_TRUE(g.step_until([&] { return tc::count<Asteroid>() > 0; }, 60 * 30));
  }
  obj_short_33_ship& ship() { return *c->ship; }
  double s() const { return global.g_scale; }
  // The pointers are a snapshot and go stale as soon as an asteroid is destroyed, so callers fetch
  // the list again. Tests take its last entry as the newest asteroid.
  std::vector<Asteroid*> asteroids() {
    std::vector<Asteroid*> out;
    tc::for_each<Asteroid>([&](Asteroid& a) { out.push_back(&a); });
    return out;
  }
  int in_flight(bool targets) {
    int n = 0;
    // An asteroid that is blowing up or fading out still exists but is no longer booked, so it is
    // left out here.
    for (Asteroid* a : asteroids()) n += a->booked == 1 && (a->cur_color == 1) == targets;
    return n;
  }
  // Puts a shot on the asteroid; its next step takes the hit.
  void shoot(Asteroid& a) {
    tc::create<Shot>(a.x, a.y + 5, kShort33ShotDepth);
    g.step();
  }
  void blow(Asteroid& a) {
    // Stops at the shot that sets touched, so no further shot is spent on an asteroid that is
    // already blowing up.
    for (int i = 0; i < kShort33HitsToBlow && a.touched == 0; ++i) shoot(a);
  }
  Asteroid* first_booked(bool target) {
    for (Asteroid* a : asteroids())
      if (a->booked == 1 && (a->cur_color == 1) == target) return a;
    return nullptr;
  }
  int lines(const std::string& pattern) {
    const std::regex re(pattern);
    int n = 0;
    // The pattern has to match the whole name of a spoken line, not a part of it.
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { n += std::regex_match(f.name, re); });
    return n;
  }
  // Keeps the rocket from shooting, so only the test's shots hit.
  void hold_fire() { ship().fire = 0; }

  FrameworkGame g;
  obj_short_33_contr* c = nullptr;
};

TEST_F(Galaxy, TheRocketIdlesUntilTheTaskStartThenThreeAsteroidsComeAndTheShotsEveryHalfSecond) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_galaxy":"enter"}})"), 1);
  const FrameworkGlobals& fw = framework_global();
  EXPECT_DOUBLE_EQ(ship().x, fw.g_x);
  EXPECT_DOUBLE_EQ(ship().y, fw.g_y + 255 * s());
  EXPECT_EQ(animation_of(ship()), "ship_idle");
  EXPECT_TRUE(tc::audio().is_playing(tc::audio().lookup(snd_short_33_rocket_flying)));
  EXPECT_EQ(c->colors_list.size(), 10u);
  EXPECT_EQ(c->colors_list2.size(), 11u);
  for (int col : c->colors_list) EXPECT_FALSE(same_colour(col, kBlack));
  // The halves meet at the middle and reach almost to the scene square's edges.
  const tc::HitRect l = c->zone_left->mt_bbox(), r = c->zone_right->mt_bbox();
  EXPECT_NEAR(l.left, fw.g_x - 310 * s(), 1e-9);
  EXPECT_NEAR(l.right, fw.g_x, 1e-9);
  EXPECT_NEAR(r.left, fw.g_x, 1e-9);
  EXPECT_NEAR(r.right, fw.g_x + 310 * s(), 1e-9);
  EXPECT_NEAR(r.top, fw.g_y - 310 * s(), 1e-9);
  // Until the first asteroid appears the steering halves stay off and no shot may be fired. The
  // frame limit keeps a room that never starts from looping for ever.
  while (tc::count<Asteroid>() == 0) {
    ASSERT_EQ(c->zone_left->mt_enable, 0);
    ASSERT_EQ(tc::count<Shot>(), 0);
    g.step();
    ASSERT_LT(g.world().frame(), 60 * 40);
  }
  EXPECT_EQ(tc::count<Asteroid>(), 3);
  EXPECT_EQ(c->asteroids_tr.size(), 3u);
  EXPECT_EQ(c->zone_left->mt_enable, 1);
  EXPECT_EQ(ship().fire, 1);
  int first = 0;
  while (tc::count<Shot>() == 0 && first < 100) {
    g.step();
    ++first;
  }
  EXPECT_NEAR(first, 42, 1);  // 0.7 s
  // The first shot is remembered by handle, so the count of others stays right even if that shot
  // disappears meanwhile.
  const tc::InstRef shot = g.first<Shot>()->self();
  auto others = [&] {
    int n = 0;
    tc::for_each<Shot>([&](Shot& f) { n += f.self() != shot; });
    return n;
  };
  // The wait above ended in the step that made the first shot. Nothing new after 29 steps and one
  // shot after the 30th fix the interval at exactly half a second.
  g.step(29);
  EXPECT_EQ(others(), 0);
  g.step();
  EXPECT_EQ(others(), 1);
}

TEST_F(Galaxy, TheColourOfANewAsteroidDependsOnTheTargetsInFlight) {
  enter_and_play();
  hold_fire();
  struct Case {
    int targets_in_flight;
    // With no target in flight the new asteroid must be one, with two it must not be. With one it
    // is left to chance, so the bounds are wide enough for a random run: 5 to 70 of 300.
    int lowest, highest;  // target asteroids among 300 new ones
  } cases[] = {{0, 300, 300}, {1, 5, 70}, {2, 0, 0}};
  for (const Case& t : cases) {
    int targets = 0;
    for (int i = 0; i < 300; ++i) {
      // Both are reset on each pass, because a spawn changes the tally and adds a start point, and
      // the next draw would otherwise face a different situation.
      c->cur_asters = t.targets_in_flight;
      c->asteroids_tr.clear();
      const int before = tc::count<Asteroid>();
      c->spawn_one();
      ASSERT_EQ(tc::count<Asteroid>(), before + 1);
      Asteroid* a = asteroids().back();
      // cur_color is 1 for a target and 0 otherwise, so the sum is the number of targets.
      targets += a->cur_color;
      EXPECT_FALSE(same_colour(a->color, kBlack));
      EXPECT_EQ(a->depth, a->cur_color ? kShort33TargetDepth : kShort33AsteroidDepth);
      tc::destroy(a->self());
    }
    EXPECT_GE(targets, t.lowest) << t.targets_in_flight;
    EXPECT_LE(targets, t.highest) << t.targets_in_flight;
  }
}

TEST_F(Galaxy, AStartPointIsAlwaysFreeOfTheOthersOnItsSide) {
  enter_and_play();
  hold_fire();
  const FrameworkGlobals& fw = framework_global();
  // Start points are drawn at random, so the rule is tried 200 times against the same blocked
  // layout.
  for (int i = 0; i < 200; ++i) {
    c->asteroids_tr.clear();
    // Two start points on each side, placed to block as much of the heights as they can.
    for (int side : {0, 1})
      for (double off : {310.0 - 40 - 45, 15.0 + 40 + 45})
        c->asteroids_tr.push_back({-1 - i, x_on_dir(side, 40), fw.g_y - off * s()});
    c->cur_asters = 1;
    c->spawn_one();
    // The spawn appends its own start point, so the last entry is the new one. The loop below
    // stops before it, or the point would be compared with itself at distance 0.
    const Short33Start p = c->asteroids_tr.back();
    for (size_t k = 0; k + 1 < c->asteroids_tr.size(); ++k)
      EXPECT_GE(tc::point_distance(p.x, p.y, c->asteroids_tr[k].x, c->asteroids_tr[k].y), 45);
    EXPECT_GE(p.y, fw.g_y - 310 * s());
    EXPECT_LE(p.y, fw.g_y - 15 * s());
    tc::destroy(asteroids().back()->self());
  }
}

TEST_F(Galaxy, EveryAsteroidTakesFiveHitsEachKnockingItBackAndANonTargetCountsNothing) {
  enter_and_play();
  hold_fire();
  Asteroid* a = first_booked(false);
  if (!a) {
    // A tally of two targets makes the next asteroid surely a non-target.
    c->cur_asters = 2;
    c->spawn_one();
    a = first_booked(false);
  }
  ASSERT_NE(a, nullptr);
  // Both kinds are added up, because the replacement may be of either kind and only the total must
  // stay the same.
  const int booked_before = in_flight(false) + in_flight(true);
  for (int hit = 1; hit <= 4; ++hit) {
    shoot(*a);
    EXPECT_EQ(a->state, hit);
    EXPECT_EQ(a->touched, 0);
    EXPECT_NEAR(a->image_speed, 2, 1e-9);  // knocked back, to slow down again
    // The direction is an angle in degrees and depends on dir: for dir 1 the knock sends it within
    // 0 to 20, otherwise to within 20 of 180.
    if (a->dir == 1) {
      EXPECT_GE(a->direction, 0);
      EXPECT_LE(a->direction, 20);
    } else {
      EXPECT_GE(a->direction, 160);
      EXPECT_LE(a->direction, 200);
    }
    EXPECT_TRUE(picture_exists(a->aster_dmg));
  }
  EXPECT_GE(tc::count<obj_short_33_fire_blow>(), 1);
  shoot(*a);
  EXPECT_EQ(a->touched, 1);
  EXPECT_EQ(animation_of(*a), "aster" + std::to_string(a->num) + "_blow");
  EXPECT_EQ(c->cnt, 0);
  // Replaced at once, not when its blow-up has ended.
  EXPECT_EQ(in_flight(false) + in_flight(true), booked_before);
  EXPECT_EQ(c->asteroids_tr.size(), 3u);
  // The blown asteroid stays until its animation is over, so its end is awaited through a handle.
  const tc::InstRef blown = a->self();
  EXPECT_TRUE(g.step_until([&] { return !tc::exists(blown); }, 60));
}

TEST_F(Galaxy, AnAsteroidThatDriftsOutFadesAndIsReplacedATargetLeavingDoesNotCount) {
  enter_and_play();
  hold_fire();
  Asteroid* t = first_booked(true);
  ASSERT_NE(t, nullptr);
  const int targets = c->cur_asters;
  const FrameworkGlobals& fw = framework_global();
  t->pass_borders = 1;
  // Puts it just outside the right-hand border: 320 scaled units from the middle, its own bb, and
  // 5 more. The next step then finds it gone.
  t->x = fw.g_x + 320 * s() + t->bb + 5;
  t->dir = 0;
  g.step();
  EXPECT_EQ(t->my_copy, 1);
  EXPECT_EQ(c->cnt, 0);
  EXPECT_EQ(c->asteroids_tr.size(), 3u);
  // The replacement of the only target is a target.
  EXPECT_GE(in_flight(true), 1);
  EXPECT_LE(in_flight(true), 2);
  EXPECT_EQ(c->cur_asters, in_flight(true));
  (void)targets;
  // A leaving asteroid takes no more shots and leaves the bookkeeping only once.
  shoot(*t);
  // The planted shot had no effect: state, which counts the hits taken, is still 0.
  EXPECT_EQ(t->state, 0);
  const tc::InstRef leaving = t->self();
  EXPECT_TRUE(g.step_until([&] { return !tc::exists(leaving); }, 12));
  // Still three after the fade, so the final removal neither frees a second place nor brings a
  // second replacement.
  EXPECT_EQ(c->asteroids_tr.size(), 3u);
}

TEST_F(Galaxy, TheFifthTargetWinsEverythingBlowsUpTheRocketFliesAwayAndTheScoreIsFixed) {
  enter_and_play();
  hold_fire();
  for (int n = 1; n <= kShort33Targets; ++n) {
    // Each blown target leaves either another in flight or a replacement that must be one, so
    // there is a target to find in every round.
    Asteroid* t = first_booked(true);
    ASSERT_NE(t, nullptr) << n;
    EXPECT_GE(in_flight(true), 1);
    EXPECT_LE(in_flight(true), 2);
    blow(*t);
    EXPECT_EQ(c->cnt, n);
  }
  // No replacement after the win; every asteroid goes within half a second.
  EXPECT_EQ(c->zone_left->mt_enable, 0);
  EXPECT_EQ(c->zone_right->mt_enable, 0);
  EXPECT_EQ(tc::count<Shot>(), 0);
  for (Asteroid* a : asteroids()) EXPECT_EQ(a->touched, 1);
  const int left = tc::count<Asteroid>();
  // A direct call after the win must do nothing, which also covers asteroids that are removed
  // later.
  c->spawn_one();
  EXPECT_EQ(tc::count<Asteroid>(), left);
  EXPECT_TRUE(g.step_until([&] { return tc::count<Asteroid>() == 0; }, 30 + 36 + 2));
  // The game is not finished when the last asteroid goes. The rocket still has to play its
  // departure, and only its end sets finish_g.
  EXPECT_EQ(c->finish_g, 0);
  EXPECT_TRUE(g.step_until([&] { return animation_of(ship()) == "ship_action"; }, 60));
  EXPECT_FALSE(tc::audio().is_playing(tc::audio().lookup(snd_short_33_rocket_flying)));
  EXPECT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 120));
  // The rocket is gone here, so ship() must not be used from this point on.
  EXPECT_FALSE(c->ship);
  EXPECT_DOUBLE_EQ(c->f_koef, 1.3);
  EXPECT_EQ(lines("shorts_inspiration_[1-4]"), 1);
  // The idle hint has stopped for good.
  c->alarm[kAlarmIdleHint] = 1;
  g.step(2);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
}

TEST_F(Galaxy, WithBothHalvesHeldTheFirstSteersAndLettingItGoTurnsToTheOther) {
  enter_and_play();
  hold_fire();
  const FrameworkGlobals& fw = framework_global();
  const double lx = fw.g_x - 100 * s(), rx = fw.g_x + 100 * s(), y = fw.g_y;
  g.press(0, rx, y);
  g.step();
  EXPECT_EQ(ship().move_right, 1);
  const double x0 = ship().x;
  g.press(1, lx, y);
  g.step();
  EXPECT_EQ(ship().move_right, 1);
  EXPECT_EQ(ship().move_left, 0);
  EXPECT_GT(ship().x, x0);
  // Switched off by hand, so any re-arming by the two lifts shows up as a value other than -1.
  c->alarm[kAlarmIdleHint] = -1;
  g.release(0, rx, y);
  g.step();
  EXPECT_EQ(ship().move_left, 1);
  EXPECT_EQ(ship().move_right, 0);
  EXPECT_TRUE(tc::audio().is_playing(tc::audio().lookup(snd_short_33_click)));
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);  // not re-armed while a half is still held
  g.release(1, lx, y);
  g.step();
  EXPECT_EQ(ship().move_left, 0);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1);  // re-armed at the lift, counted down since
}

TEST_F(Galaxy, TheIdleHintBeforeTheTaskStartFindsNoAsteroidAndWaits) {
  enter();
  // The room is open but the task has not started, so there are no asteroids for the hint to point
  // at. That is why enter is used and not enter_and_play.
  ASSERT_TRUE(g.step_until_open());
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
}

struct Width {
  int window_w;
};

class GalaxyOnScreens : public Galaxy, public ::testing::WithParamInterface<Width> {
 protected:
  // The width has to reach the game when it is built. GetParam is static, so it can be called here
  // although the parameter base is constructed after Galaxy.
  GalaxyOnScreens() : Galaxy(ShellOptions{.window_w = GetParam().window_w}) {}
};

TEST_P(GalaxyOnScreens, TheRocketStopsFiftyUnitsInsideEitherEdgeOfTheVisibleArea) {
  enter_and_play();
  hold_fire();
  const FrameworkGlobals& fw = framework_global();
  for (auto [px, edge] : {std::pair{fw.g_x + 100 * s(), global.view_x_end - 50},
                          std::pair{fw.g_x - 100 * s(), global.view_x + 50}}) {
    g.press(0, px, fw.g_y);
    // Two seconds of holding must be enough to cross from one edge to the other, as the second
    // pass starts where the first one stopped. The tight tolerance shows that the rocket is held
    // at the limit.
    g.step(120);
    EXPECT_NEAR(ship().x, edge, 1e-9);
    // Lifted before the next pass, because a half that is still held keeps the steering.
    g.release(0, px, fw.g_y);
    g.step();
  }
}

// Two window widths give different visible areas, so a limit tied to fixed room coordinates could
// not pass both.
INSTANTIATE_TEST_SUITE_P(Widths, GalaxyOnScreens, ::testing::Values(Width{576}, Width{800}));

}  // namespace
}  // namespace game::test
