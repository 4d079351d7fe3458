// Short 19, robot batteries, played as a child plays it: the six batteries, dragging them over
// the robot, the two places in it, the way home of a battery let go elsewhere, the robot's
// three reactions and their scores, the idle hint and a lost skeleton.
#include <cmath>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"
#include "shorts/short_19/short_19.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Battery = obj_short_19_battery;

// The fixture plays the battery game by dragging with a simulated finger and stepping the world
// between moves. After enter() has started the room and set the controller, a test waits until the
// batteries can be moved, picks them by whether they have the target colour and drops them in the
// robot or elsewhere. The controller owns the score and the count, the robot keeps the two colours
// it was given, and each battery carries its own state, so the checks compare all three after a
// drop.
class Robot : public ::testing::Test {
 protected:
  Robot() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(19));
    c = g.controller<obj_short_19_contr>();
    ASSERT_NE(c, nullptr);
  }
  bool step_until_playable() {
    // The first battery stands for all six here, as they become movable together at the start of
    // play.
    return g.step_until([&] { return c->batteries[0]->mt_enable == 1; }, 60 * 30);
  }
  // Keeps the controller's order, so index 0 is the first match on the board. There are two target
  // batteries and four others, which makes indices 0 and 1 valid for both groups.
  std::vector<Battery*> batteries(bool target) {
    std::vector<Battery*> out;
    for (auto& b : c->batteries)
      if (b->is_target() == target) out.push_back(b.get());
    return out;
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  // Drags a battery by its middle to (tx, ty) in `steps` moves, and lets it go there.
  void drag(Battery& b, double tx, double ty, int steps = 8) {
    // The start is copied because the battery moves with the finger; reading b.x inside the loop
    // would bend the path. With 8 steps the fourth move is halfway, and the last lands exactly on
    // the goal.
    const double x0 = b.x, y0 = b.y;
    g.press(0, x0, y0);
    g.step();
    for (int k = 1; k <= steps; ++k) {
      g.move(0, x0 + (tx - x0) * k / steps, y0 + (ty - y0) * k / steps);
      g.step();
    }
    // A drag takes steps + 2 world steps in all: one for the press, one for each move and one for
    // the release. Tests that race a flying battery depend on this.
    g.release(0, tx, ty);
    g.step();
  }
  // Into the robot through the middle of the drop zone.
  void put_in(Battery& b) { drag(b, gx() - 10 * global.g_scale, gy() + 40 * global.g_scale); }
  tc::Skeleton& robot_sk() { return *tc::skeleton_of(*c->robot); }
  // Returns the names and not just a count, so a test can check both that one closing line was
  // started and which one it was.
  std::vector<std::string> closing_lines() {
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }

  FrameworkGame g;
  obj_short_19_contr* c = nullptr;
};

TEST_F(Robot, SixBatteriesTwoOfEachOfThreeColoursNeverYellowAroundTheRobot) {
  // The target colour must be set before enter(), because the room deals out the batteries'
  // colours as it starts.
  global.short_color = kGreen;
  global.short_color_name = "green";
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_robot_batteries":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 0);
  EXPECT_EQ(c->gauge_total, 2);
  const double s = global.g_scale;
  std::map<int, int> colours;
  bool mirrored = false, plain = false;
  for (size_t i = 0; i < kBatteryCount; ++i) {
    Battery& b = *c->batteries[i];
    EXPECT_NEAR(b.x, gx() + coords_bat[i].x * s, 1e-6) << i;
    EXPECT_NEAR(b.y, gy() + coords_bat[i].y * s, 1e-6) << i;
    EXPECT_EQ(b.depth, -2);
    EXPECT_EQ(b.col, c->colors_list[i]);
    EXPECT_EQ(b.mt_enable, 0);
    // A mirrored battery has a negative horizontal scale, so the size is compared without its
    // sign. The vertical scale stays positive.
    EXPECT_NEAR(std::fabs(b.image_xscale), s + 0.4, 1e-9) << "the size is g_scale plus 0.4";
    EXPECT_NEAR(b.image_yscale, s + 0.4, 1e-9);
    (b.image_xscale < 0 ? mirrored : plain) = true;
    EXPECT_FALSE(same_colour(b.col, kYellow));
    ++colours[b.col];
  }
  EXPECT_EQ(colours.size(), 3u);
  for (auto& [col, n] : colours) EXPECT_EQ(n, 2) << col;
  EXPECT_EQ(colours[kGreen], 2);
  // The mirroring is random, and this check relies on the fixed seed giving both kinds among the
  // six.
  EXPECT_TRUE(mirrored && plain) << "seed 1 mirrors some and not others";

  obj_short_19_robot& r = *c->robot;
  EXPECT_NEAR(r.x, gx() - 20 * s, 1e-6);
  EXPECT_NEAR(r.y, gy() - 70 * s, 1e-6);
  EXPECT_EQ(r.depth, -1);
  EXPECT_EQ(animation_of(r), "idle");
  EXPECT_FALSE(robot_sk().is_fallback());
  // Both colours start at the same neutral value. The first battery put in replaces col1 and the
  // second col2.
  EXPECT_EQ(r.col1, 16777215);
  EXPECT_EQ(r.col2, 16777215);
  ASSERT_TRUE(step_until_playable());
  EXPECT_EQ(c->is_bar_show, 1);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 2);
}

// The two batteries put in, in order, and what the robot makes of them.
struct Pair {
  bool first_target, second_target;
  const char* reaction;
  const char* sound;
  double score;
  bool praise;
};

class RobotPair : public Robot, public ::testing::WithParamInterface<Pair> {};

// Walks through both insertions. The first battery locks into the upper place and play goes on;
// the second fills the robot, hides the batteries and starts a reaction that must finish before
// the game ends.
TEST_P(RobotPair, TheSecondBatteryHidesThemAllAndTheRobotsReactionEndsTheGame) {
  const Pair k = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  const double s = global.g_scale;
  Battery& first = *batteries(k.first_target)[0];
  // Index 1 here against index 0 above keeps the two batteries different even when both come from
  // the same group.
  Battery& second = *batteries(k.second_target)[1];
  put_in(first);
  EXPECT_EQ(first.done, 1);
  EXPECT_EQ(first.mt_enable, 0) << "a battery in the robot stays there";
  EXPECT_EQ(first.depth, -3);
  EXPECT_NEAR(first.x, gx() - 10 * s, 1e-6);
  EXPECT_NEAR(first.y, gy() + 40 * s, 1e-6);
  EXPECT_DOUBLE_EQ(first.image_xscale, s + 0.2) << "shown unmirrored at the small size";
  EXPECT_DOUBLE_EQ(first.image_yscale, s + 0.2);
  EXPECT_TRUE(playing("snd_short_19_insert"));
  EXPECT_EQ(c->cnt, 1);
  EXPECT_EQ(c->robot->bat_cnt, 1);
  EXPECT_EQ(c->robot->col1, first.col);
  EXPECT_EQ(robot_sk().slot_colour("slot1_1"), first.col);
  // Each target battery is worth 0.5 as it goes in, so two give 1, a mixed pair 0.5 and two wrong
  // ones 0.
  EXPECT_NEAR(c->f_koef, k.first_target ? 0.5 : 0, 1e-9);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
  EXPECT_EQ(animation_of(*c->robot), "idle");

  put_in(second);
  EXPECT_EQ(c->cnt, 2) << "the gauge counts batteries, right or not";
  // The second place lies 24 * scale below the first. Both batteries are dropped at the same
  // point, so the difference comes from the robot's places and not from the finger.
  EXPECT_NEAR(second.y, gy() + 40 * s + 24 * s, 1e-6);
  EXPECT_DOUBLE_EQ(second.image_xscale, -(s + 0.2));
  EXPECT_EQ(c->robot->col2, second.col);
  EXPECT_EQ(robot_sk().slot_colour("slot1_2"), second.col);
  // The loop covers the four batteries left outside as well: hidden ones must also be disabled, or
  // an unseen battery could still be dragged.
  for (auto& b : c->batteries) {
    EXPECT_EQ(b->mt_enable, 0);
    EXPECT_DOUBLE_EQ(b->image_alpha, 0);
  }
  EXPECT_EQ(animation_of(*c->robot), k.reaction);
  EXPECT_TRUE(playing(k.sound));
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_NEAR(c->f_koef, k.score, 1e-9);
  // The score is already settled here, but the end waits for the reaction to play through, within
  // the 300 steps allowed below.
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 300));
  EXPECT_DOUBLE_EQ(c->robot->image_speed, 0) << "the reaction holds its last frame";
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, k.score, 1),
              1e-9);
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0] != "shorts_inspiration_5", k.praise) << lines[0];
}

// Both orders of a mixed pair are listed, to show that the reaction and the score depend on how
// many are right and not on which came first.
INSTANTIATE_TEST_SUITE_P(
    Batteries, RobotPair,
    ::testing::Values(Pair{true, true, "true", "snd_short_19_two", 1, true},
                      Pair{true, false, "true_false", "snd_short_19_one", 0.5, false},
                      Pair{false, true, "true_false", "snd_short_19_one", 0.5, false},
                      Pair{false, false, "false", "snd_short_19_none", 0, false}),
    [](const auto& info) {
      return std::string(info.param.first_target ? "right" : "wrong") + "_then_" +
             (info.param.second_target ? "right" : "wrong");
    });

TEST_F(Robot, ABatteryShrinksOverTheRobotKeepsItsMirrorAndGrowsBackAwayFromIt) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  for (auto& r : c->batteries) {
    Battery& b = *r;
    // The sign is taken before the drag, so that later checks can tell a change of size from a
    // lost mirror.
    const double sign = b.image_xscale < 0 ? -1 : 1;
    const double x0 = b.x, y0 = b.y;
    g.press(0, x0, y0);
    g.step();
    EXPECT_EQ(b.depth, -4);
    g.move(0, gx(), gy() + 60 * s);
    g.step();
    EXPECT_NEAR(b.image_yscale, s + 0.35, 1e-9) << "0.05 a step";
    // Three more steps bring 0.35 down to 0.2; the other seven show that the shrinking stops
    // there.
    g.step(10);
    EXPECT_NEAR(b.image_yscale, s + 0.2, 1e-9) << "down to the small size";
    EXPECT_NEAR(b.image_xscale, sign * (s + 0.2), 1e-9);
    // Still in the drop zone but out of the shrink zone: it grows again while held.
    g.move(0, gx() - 120 * s, gy() + 60 * s);
    g.step(2);
    // Two steps of growth at 0.05 each: 0.2 becomes 0.3.
    EXPECT_NEAR(b.image_yscale, s + 0.3, 1e-9);
    g.move(0, x0, y0);
    g.step();
    g.release(0, x0, y0);
    g.step(10);
    EXPECT_NEAR(b.image_yscale, s + 0.4, 1e-9) << "up to the full size";
    EXPECT_NEAR(b.image_xscale, sign * (s + 0.4), 1e-9);
    EXPECT_EQ(b.done, 0);
    return;
  }
}

TEST_F(Robot, TheDropZoneIsLargerThanTheShrinkZone) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  Battery& b = *c->batteries[0];
  // The drop zone's corner, far outside the shrink zone: the battery never shrank.
  const double tx = gx() - 138 * s, ty = gy() + 205 * s;
  // The drop is judged by the battery's position, not by its size, so one let go at full size
  // still goes in.
  drag(b, tx, ty);
  EXPECT_EQ(b.done, 1);
  EXPECT_EQ(c->cnt, 1);
}

TEST_F(Robot, LetGoElsewhereABatteryFliesHomeUncatchableOrSnapsBackWhenNear) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Battery& b = *c->batteries[1];
  const double hx = b.x, hy = b.y;
  // The battery ends about 151 units from home, too far to snap back. At 35 units a step the
  // flight takes about five steps.
  drag(b, hx + 20, hy + 150);
  EXPECT_EQ(b.done, 0);
  EXPECT_EQ(b.mt_enable, 0) << "not catchable on its way";
  EXPECT_TRUE(playing("snd_short_return"));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
  const double x1 = b.x, y1 = b.y;
  g.step();
  EXPECT_NEAR(std::hypot(b.x - x1, b.y - y1), 35, 1e-6) << "35 units a step";
  // Pressing right on the battery in flight must not catch it, or it could be held away from home
  // while still flying.
  g.press(0, b.x, b.y);
  g.step();
  EXPECT_EQ(b.md, 0);
  g.release(0, b.x, b.y);
  ASSERT_TRUE(g.step_until([&] { return b.mt_enable == 1; }, 30));
  EXPECT_NEAR(b.x, hx, 1e-6);
  EXPECT_NEAR(b.y, hy, 1e-6);
  EXPECT_EQ(b.depth, -3);

  // Silences the first return, so the check at the end can only hear a sound started by the second
  // drop.
  g.audio().stop_all();
  // An offset of 6 each way is about 8.5 units, near enough to go home at once, with no flight, no
  // sound and no time out of play.
  drag(b, hx + 6, hy + 6, 2);
  EXPECT_NEAR(b.x, hx, 1e-6) << "put back at once";
  EXPECT_NEAR(b.y, hy, 1e-6);
  EXPECT_EQ(b.mt_enable, 1);
  EXPECT_EQ(b.depth, -3);
  EXPECT_FALSE(playing("snd_short_return"));
}

TEST_F(Robot, WhileOneBatteryIsHeldASecondFingerTakesNoOther) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Battery& held = *c->batteries[0];
  Battery& other = *c->batteries[1];
  g.press(0, held.x, held.y);
  g.step();
  ASSERT_EQ(held.md, 1);
  const double ox = other.x, oy = other.y;
  g.press(1, ox, oy);
  g.step();
  // The second finger makes the full trip to the robot and lets go there. Had it taken the
  // battery, the drop would have counted.
  g.move(1, gx(), gy() + 40);
  g.step();
  EXPECT_EQ(other.md, 0);
  EXPECT_DOUBLE_EQ(other.x, ox);
  EXPECT_EQ(other.depth, -2);
  g.release(1, gx(), gy() + 40);
  g.step();
  EXPECT_EQ(other.done, 0) << "the ignored press lets nothing go in";
  EXPECT_EQ(c->cnt, 0);
}

TEST_F(Robot, ABatteryInTheRobotCannotBeTakenOutNorCountedTwice) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // A target battery is used because counting it twice would raise the score from 0.5 to 1 as well
  // as the count.
  Battery& b = *batteries(true)[0];
  put_in(b);
  const double bx = b.x, by = b.y;
  // The short drag starts and ends close to the battery's place in the robot, so a battery that
  // could still be picked up would be dropped in again.
  drag(b, bx + 5, by + 10);
  EXPECT_EQ(c->cnt, 1);
  EXPECT_NEAR(c->f_koef, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(b.x, bx);
  EXPECT_EQ(c->robot->bat_cnt, 1);
}

TEST_F(Robot, ABatteryStillFlyingHomeWhenTheRobotIsFullStaysOutOfPlay) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Battery& flier = *c->batteries[5];
  // About 320 units from home, so the flight needs some ten steps. The two drags below use one
  // move each, three steps apiece, and are over before it lands.
  drag(flier, flier.x - 200, flier.y - 250);
  ASSERT_EQ(flier.mt_enable, 0);
  // Two batteries go in with one quick drag each while it is on its way.
  drag(*c->batteries[0], gx(), gy() + 40, 1);
  drag(*c->batteries[2], gx(), gy() + 40, 1);
  ASSERT_EQ(c->robot->bat_cnt, 2);
  // Landing normally makes a battery movable again. Thirty steps ensure it has landed, so the
  // check below tests that rule against a full robot.
  g.step(30);
  EXPECT_EQ(flier.flying, 0) << "it has landed";
  EXPECT_EQ(flier.mt_enable, 0) << "hidden, and not to be dragged in as a third";
}

TEST_F(Robot, TheIdleHintDragsFromTheFirstTargetBatteryStillOutToTheRobot) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  std::vector<Battery*> t = batteries(true);
  // The first round finds both target batteries outside and expects the hint at the first. That
  // one is then put in, so the second round must point to the other.
  for (int hint = 0; hint < 2; ++hint) {
    ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 15 * 60)) << hint;
    Battery& b = *t[hint];
    obj_short_hand_help* h = g.hand();
    EXPECT_EQ(h->help_snd, "shorts_g19_p2_blue");
    EXPECT_NEAR(h->x_dest, gx() - 7 * s, 1e-6);
    EXPECT_NEAR(h->y_dest, gy() + 60 * s, 1e-6);
    // The hand is mirrored and turned according to the battery's side of the robot: scale s and
    // angle 90 from the left, -s and -90 from the right.
    const bool left = b.x < gx();
    EXPECT_DOUBLE_EQ(h->image_xscale, left ? s : -s);
    EXPECT_DOUBLE_EQ(h->image_angle, left ? 90 : -90);
    EXPECT_NEAR(c->alarm[kAlarmIdleHint], 14 * 60, 2);
    if (hint == 0) {
      EXPECT_NEAR(h->x, b.x, 1e-6);
      EXPECT_NEAR(h->y, b.y - 20, 1e-6);
      put_in(b);
      // Waits until the hand has gone; otherwise the next round would accept the hint still on
      // screen as its own.
      ASSERT_TRUE(g.step_until([&] { return !g.hand()->shown(); }, 120));
    }
  }
}

TEST_F(Robot, ALostRobotSkeletonStillPlaysToItsEnd) {
  set_sprite_file_loader([](const std::string& file, int frames) {
    // Only the skeleton files fail to load, while pictures still come from the renderer. The
    // length check comes first because size() - 5 is unsigned and would wrap on a shorter name.
    if (file.size() > 5 && file.substr(file.size() - 5) == ".json") return -1;
    return tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  enter();
  EXPECT_TRUE(robot_sk().is_fallback());
  ASSERT_TRUE(step_until_playable());
  put_in(*batteries(true)[0]);
  put_in(*batteries(true)[1]);
  // The end normally follows the reaction's last frame, so this proves that the fallback skeleton,
  // too, brings the reaction to an end.
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 300)) << "the game does not hang";
  EXPECT_NEAR(c->f_koef, 1, 1e-9);
  // Puts the default loader back for the tests that run after this one in the same process.
  set_sprite_file_loader({});
}

}  // namespace
}  // namespace game::test
