// The colour potion played as a child plays it: drops in and out of the cauldron, wrong
// bottles, the score whatever the mistakes, the late wrong bottle, and the toys.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"
#include "shorts/short_2/short_2.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Plays the potion room with real presses, moves and releases, then reads the outcome from the
// bottles, the cauldron's skeleton, the sounds and the score. enter() has to come first, because
// it fills the controller pointer that the other helpers read. In a fresh game the bottles open
// later, so tests wait for that before dropping any. A drop only starts a bottle's flight, so
// tests that play several bottles in turn let the cauldron settle before the next one.
class Potion : public ::testing::Test {
 protected:
  Potion() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(2));
    c = g.controller<obj_short_2_contr>();
    ASSERT_NE(c, nullptr);
  }
  // The first bottle stands for all eight. It is read without a null check, so call this before
  // any bottle has been used up. The limit is 60 * 30 = 1800 steps.
  bool step_until_playable() {
    return g.step_until([&] { return c->bottles[0]->mt_enable == 1; }, 60 * 30);
  }
  // Used-up bottles are empty entries and are skipped, so [0] is the first one left in the
  // controller's order. The pointers are good only while the bottles last, which is why the tests
  // ask again before each drop.
  std::vector<obj_short_2_item*> bottles(bool target) {
    std::vector<obj_short_2_item*> out;
    for (auto& b : c->bottles)
      if (b && b->is_target() == target) out.push_back(b.get());
    return out;
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  // Picks the bottle up at its centre, carries it so that it stands at (tx, ty), lets go.
  void drop(obj_short_2_item& b, double tx, double ty) {
    // Press, move and release each get a step of their own, so the game sees a drag over several
    // frames and not a jump within one.
    g.press(0, b.x, b.y);
    g.step();
    g.move(0, tx, ty);
    g.step();
    g.release(0, tx, ty);
    g.step();
  }
  // 80 room units below the scene centre lies well inside the drop zone, whose tested edges are y
  // 0 and x 120.
  void drop_in(obj_short_2_item& b) { drop(b, gx(), gy() + 80); }
  // Until every bottle that flies has landed and the cauldron is back to rest.
  bool settle() {
    return g.step_until(
        [&] {
          // The flights are checked first: while a bottle is still in the air the cauldron may
          // show "liquid" simply because nothing has reached it yet.
          for (auto& b : c->bottles)
            if (b && b->flying()) return false;
          return animation_of(*c->boiler) == "liquid";
        },
        60 * 10);
  }
  bool praised() {
    static const std::regex praise("shorts_inspiration_[1-4]");
    // The loop visits every sound object without stopping early, so a match has to be carried
    // along. The whole name must match, and shorts_inspiration_5 is no praise.
    bool found = false;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      found = found || std::regex_match(f.name, praise);
    });
    return found;
  }
  bool playing(const char* name) { return g.audio().is_playing(g.audio().find(name)); }

  FrameworkGame g;
  obj_short_2_contr* c = nullptr;
};

TEST_F(Potion, EightBottlesInTwoRowsFourOfThemInTheTargetColour) {
  enter();
  const double s = global.g_scale;
  // The first three offsets are the upper row at -235, the other five the lower row at -100, all
  // multiplied by the scale. Bottle 5 has offset 0 and so stands straight above the scene centre.
  const double xs[8] = {-117, 23, 143, -230, -115, 0, 115, 230};
  std::multiset<int> cols;
  for (int i = 0; i < 8; ++i) {
    obj_short_2_item* b = c->bottles[i].get();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->x, gx() + xs[i] * s, 1e-6) << i;
    EXPECT_NEAR(b->y, gy() + (i < 3 ? -235 : -100) * s, 1e-6) << i;
    EXPECT_DOUBLE_EQ(b->image_xscale, s + 0.05);
    EXPECT_EQ(b->col, c->colors_list[static_cast<size_t>(i)]);
    EXPECT_EQ(b->mt_enable, 0);
    EXPECT_NE(b->col, kWhite);
    EXPECT_NE(b->col, kBlack);
    cols.insert(b->col);
  }
  // A multiset keeps duplicates, so count gives the number of bottles in that colour. A plain set
  // would give 1 at most.
  EXPECT_EQ(cols.count(global.short_color), 4u);
  EXPECT_NEAR(c->bottles[0]->targ_yy, gy() + 78 * s, 1e-6);
  ASSERT_TRUE(step_until_playable());
  // 12 * 60 = 720 steps; the tolerance of 2 allows for an alarm that has already begun to count
  // down.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
  EXPECT_EQ(c->is_bar_show, 1);
  EXPECT_EQ(c->boiler->image_speed, 1);
}

// Where a bottle is let go, and what follows: home at once, a flight home, or the cauldron.
struct ReleaseCase {
  const char* name;
  double dx, dy;  // from the scene centre, room units; or from home when `from_home`
  bool from_home;
  // With both false the bottle is back home in the same step. No case sets both.
  bool flies_home, into_cauldron;
};

class PotionRelease : public Potion, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PotionRelease, ABottleGoesWhereItWasLetGo) {
  const ReleaseCase k = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_2_item& b = *c->bottles[5];
  const double hx = b.x, hy = b.y;
  const double tx = k.from_home ? hx + k.dx : gx() + k.dx;
  const double ty = k.from_home ? hy + k.dy : gy() + k.dy;
  drop(b, tx, ty);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "every release re-arms the idle hint";
  EXPECT_EQ(b.done, k.into_cauldron ? 1 : 0);
  EXPECT_EQ(playing(snd_short_return), k.flies_home);
  // Close to home there is no flight: the bottle is back by the end of the drop, so its place is
  // compared exactly and nothing is left to wait for.
  if (!k.flies_home && !k.into_cauldron) {
    EXPECT_DOUBLE_EQ(b.x, hx);
    EXPECT_DOUBLE_EQ(b.y, hy);
    EXPECT_EQ(b.mt_enable, 1);
    EXPECT_EQ(b.depth, kBottleDepth);
    return;
  }
  if (k.flies_home) {
    ASSERT_TRUE(g.step_until([&] { return !b.flying(); }, 60));
    EXPECT_NEAR(b.x, hx, 1);
    EXPECT_EQ(b.mt_enable, 1);
    EXPECT_EQ(b.depth, kBottleDepth);
  } else {
    EXPECT_TRUE(b.flying());
    EXPECT_EQ(b.mt_enable, 0);
    // The colour is copied before the wait, because the bottle is gone on arrival and b must not
    // be read after that.
    const int col = b.col;
    ASSERT_TRUE(g.step_until([&] { return !c->bottles[5]; }, 60)) << "used up on arrival";
    // Comparing with the bottle's own colour lets the check hold whether bottle 5 is a target or
    // not.
    EXPECT_EQ(tc::skeleton_of(*c->boiler)->slot_colour("slot9_1"), col);
  }
}

// The cases sit on both sides of each limit. An offset of (6, 8) is 10 units from home and returns
// at once, while 11 flies. In the zone x 120 is in and 121 is out, y 0 is in and -1 is out.
INSTANTIATE_TEST_SUITE_P(
    Drops, PotionRelease,
    ::testing::Values(ReleaseCase{"near_home", 6, 8, true, false, false},
                      ReleaseCase{"just_past_home", 11, 0, true, true, false},
                      ReleaseCase{"zone_corner", 120, 240, false, false, true},
                      ReleaseCase{"zone_top_edge", -120, 0, false, false, true},
                      ReleaseCase{"right_of_zone", 121, 100, false, true, false},
                      ReleaseCase{"above_zone", 0, -1, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Potion, AWrongBottleExplodesTheCauldronAndHoldsTheOthersUntilItIsOver) {
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_2_item& w = *bottles(false)[0];
  const int col = w.col;
  drop_in(w);
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->boiler) == "water_reaction"; }, 60));
  EXPECT_EQ(tc::skeleton_of(*c->boiler)->slot_colour("slot9_2"), col);
  // With no right bottle yet, one wrong bottle leaves the score at -0.325, so it can stand below
  // zero during play.
  EXPECT_NEAR(c->f_koef, -0.325, 1e-9);
  EXPECT_EQ(c->correct_answ_cnt, 0);
  for (auto& b : c->bottles)
    if (b) { EXPECT_EQ(b->mt_enable, 0); }
  // The target bottle is picked while its mt_enable is 0, so the whole drag that follows must
  // leave it untouched.
  obj_short_2_item& t = *bottles(true)[0];
  drop_in(t);
  EXPECT_EQ(t.done, 0) << "no bottle can be taken while the cauldron reacts";
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->boiler) == "explosion"; }, 120));
  EXPECT_TRUE(playing(snd_short_2_explosion));
  EXPECT_EQ(t.mt_enable, 0);
  ASSERT_TRUE(settle());
  // After the explosion the liquid wears the target colour again, not that of the wrong bottle.
  EXPECT_EQ(tc::skeleton_of(*c->boiler)->slot_colour("slot9_1"), global.short_color);
  EXPECT_EQ(t.mt_enable, 1);
  EXPECT_EQ(c->finish_g, 0);
}

class PotionScore : public Potion, public ::testing::WithParamInterface<int> {};

TEST_P(PotionScore, TheFourthTargetBottleEndsTheGameWithWhatTheWrongOnesLeft) {
  const int wrong = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  for (int i = 0; i < wrong; ++i) {
    drop_in(*bottles(false)[0]);
    ASSERT_TRUE(settle());
  }
  for (int i = 0; i < 4; ++i) {
    drop_in(*bottles(true)[0]);
    ASSERT_TRUE(g.step_until([&] { return c->correct_answ_cnt == i + 1; }, 60));
    // After the fourth bottle the ending takes over, so its stages are checked below instead of a
    // return to rest.
    if (i < 3) { ASSERT_TRUE(settle()); }
  }
  EXPECT_EQ(g.hand(), nullptr) << "the last decision ends the help";
  for (auto& b : c->bottles)
    if (b) { EXPECT_EQ(b->mt_enable, 0); }
  EXPECT_EQ(c->finish_g, 0) << "the firework comes first";
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->boiler) == "firework"; }, 120));
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 240));
  // One wrong bottle gives 1.3 - 0.325 = 0.975, and four give 0. The praise is expected in every
  // case.
  const double score = 1.3 - 0.325 * wrong;
  EXPECT_NEAR(c->f_koef, score, 1e-9);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, score, 1.3),
              1e-9);
  EXPECT_TRUE(praised());
  for (auto& b : c->bottles)
    if (b) { EXPECT_EQ(b->mt_enable, 0); }
}

// Four is the most there can be: eight bottles less the four targets. That case empties the
// cauldron room completely.
INSTANTIATE_TEST_SUITE_P(Wrong, PotionScore, ::testing::Values(0, 1, 4));

TEST_F(PotionScore, AWrongBottleLandingAfterTheFourthEndsTheGameWithItsExplosion) {
  enter();
  ASSERT_TRUE(step_until_playable());
  for (int i = 0; i < 3; ++i) {
    drop_in(*bottles(true)[0]);
    ASSERT_TRUE(settle());
  }
  // The wrong one is let go far in the zone, the last target one right at the mouth.
  drop(*bottles(false)[0], gx() + 115, gy() + 235);
  // This bottle is dropped later but has a much shorter way, so it lands while the wrong one is
  // still in the air.
  drop_in(*bottles(true)[0]);
  ASSERT_TRUE(g.step_until([&] { return c->correct_answ_cnt == 4; }, 30));
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->boiler) == "explosion"; }, 120));
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 240));
  // The late bottle still counts: 1.3 - 0.325 = 0.975.
  EXPECT_NEAR(c->f_koef, 0.975, 1e-9);
  EXPECT_TRUE(praised());
}

TEST_F(Potion, TheBellowsGrowTheFireAStepAtTheEndOfEachLoopAndNeverTouchTheHint) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  obj_short_2_fire& f = *c->fire;
  obj_short_2_bellows& bl = *c->bellows;
  EXPECT_TRUE(playing(snd_short_2_fire1));
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmIdleHint] > 0; }, 60 * 20));
  const int hint = c->alarm[kAlarmIdleHint];
  g.tap_on(bl);
  EXPECT_EQ(bl.press, 1);
  EXPECT_EQ(f.next_anim, "from_small_to_medium");
  EXPECT_EQ(animation_of(f), "idle_small_fire") << "the step waits for the loop's end";
  EXPECT_EQ(c->first_press, 0);
  // The alarm has only run down by the two steps of the tap. A re-arm would have set it back to 12
  // * 60.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], hint - 2);
  g.tap_on(*c->magic_ball);
  EXPECT_GT(c->magic_ball->sparkles->count(), 0);
  EXPECT_EQ(c->first_press, 0);
  ASSERT_TRUE(g.step_until([&] { return animation_of(f) == "from_small_to_medium"; }, 120));
  // Each new tap waits until press is 0 again, so that it meets bellows that have finished the
  // last one.
  ASSERT_TRUE(g.step_until([&] { return bl.press == 0; }, 120));
  g.tap_on(bl);
  EXPECT_EQ(f.next_anim, "from_small_to_medium") << "a tap while the fire changes only animates";
  ASSERT_TRUE(g.step_until([&] { return animation_of(f) == "idle_medium_fire"; }, 120));
  EXPECT_TRUE(playing(snd_short_2_fire2));
  EXPECT_FALSE(playing(snd_short_2_fire1));
  ASSERT_TRUE(g.step_until([&] { return bl.press == 0; }, 120));
  g.tap_on(bl);
  // The limit is longer here because the fire first finishes its loop and then plays the change to
  // the big fire.
  ASSERT_TRUE(g.step_until([&] { return animation_of(f) == "idle_big_fire"; }, 240));
  EXPECT_TRUE(playing(snd_short_2_fire3));
  ASSERT_TRUE(g.step_until([&] { return bl.press == 0; }, 120));
  g.tap_on(bl);
  EXPECT_EQ(f.next_anim, "idle_big_fire") << "the big fire stays big";
}

TEST_F(Potion, TheIdleHintDragsTheFirstTargetBottleToTheCauldron) {
  enter();
  global.sound = 0;
  ASSERT_TRUE(step_until_playable());
  // 15 * 60 = 900 steps leave room for the 720 of the idle alarm and for the hand to reach this
  // state.
  ASSERT_TRUE(g.step_until([&] { return g.hand()->state == 2; }, 15 * 60));
  obj_short_2_item& t = *bottles(true)[0];
  obj_short_hand_help* h = g.hand();
  EXPECT_EQ(h->help_snd, "shorts_g2_p1_blue");
  // The hand is mirrored when the bottle stands at the scene centre or right of it.
  EXPECT_DOUBLE_EQ(h->image_xscale, t.x >= gx() ? -global.g_scale : global.g_scale);
  EXPECT_NEAR(h->x_dest, gx(), 1e-6);
  EXPECT_NEAR(h->y_dest, gy() + 70 * global.g_scale, 1e-6);
  // The next hint is set to 840 steps, longer than the 720 before the first.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  g.press(0, t.x, t.y);
  g.step();
  EXPECT_EQ(c->first_press, 1) << "taking a bottle ends the hint";
}

TEST_F(Potion, ARestartTakesBottlesAtOnce) {
  // Set before enter(), because the bottles are checked right after it, with no wait for the task
  // to start.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_potion":"enter"}})"), 0);
  for (auto& b : c->bottles) EXPECT_EQ(b->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  drop_in(*bottles(true)[0]);
  ASSERT_TRUE(g.step_until([&] { return c->correct_answ_cnt == 1; }, 60));
}

}  // namespace
}  // namespace game::test
