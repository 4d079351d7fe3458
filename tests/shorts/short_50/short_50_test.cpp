// Short 50, cups, cat and pillow, played as a child plays it: the three cups and the pillow,
// a short drag that puts the pillow back, the slide to the nearest stop, the cat's walk to
// the target cup, a pillow moved while the cat walks, the won and lost endings, the hint's
// drag demonstration, the pillow's sliding sound, a restart, and lost pictures.
#include <cmath>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"
#include "shorts/short_50/short_50.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Pillow = obj_short_50_pillow;

// Plays the cat and pillow game with simulated fingers and reads the results from the controller,
// the pillow and the cat. enter() must run first, since it fills the three pointers that the
// helpers use. The usual path is to wait until the pillow takes touches, drag it, and wait until
// it settles at a stop, which sets the cat walking. The pillow's stop when the walk ends picks the
// ending, and finish_g turns 1 once that ending has played. Cases may change global settings, so
// the destructor puts back the restart flag and the picture loader.
class Cups : public ::testing::Test {
 protected:
  Cups() {
    // The rooms have to be in the world before enter() can start one of them.
    add_short_rooms(g.world());
    // A fixed target colour lets the cases look for the right cup by kRed, whichever place it was
    // dealt.
    global.short_color = kRed;
    global.short_color_name = "red";
  }
  ~Cups() override {
    // The flag and the loader live outside the fixture, so a value left by one case would reach
    // the next.
    global.is_game_restart = 0;
    set_sprite_file_loader({});
  }

  void enter() {
    g.start(rm_short(50));
    c = g.controller<obj_short_50_contr>();
    // A failed assertion in here leaves only enter(), not the case that called it.
    ASSERT_NE(c, nullptr);
    p = c->pillow.get();
    cat = c->cat.get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(cat, nullptr);
  }
  bool step_until_playable() {
    // At most 30 seconds at 60 frames a second, so a pillow that never wakes fails the case
    // instead of hanging it.
    return g.step_until([&] { return p->mt_enable == 1; }, 60 * 30);
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  double s() const { return global.g_scale; }
  // Stops count from 1 and the table from 0, so stop(1) reads entry 0. The result is a room
  // position, already scaled.
  double stop(int k) const { return gx() + kPillowStops[k - 1] * s(); }
  // Holds the pillow by its middle with `device` and moves it sideways to x (and y, which the
  // pillow ignores), in `steps` moves; lets go unless told to keep holding.
  void drag(double tx, int device = 0, bool let_go = true, double ty = -1, int steps = 6) {
    // The grab point is saved because p->x changes as the pillow follows the finger; steps taken
    // from the live value would drift.
    const double x0 = p->x, y0 = p->y;
    // A negative ty stands for "stay level", so a drag to a negative height cannot be asked for.
    if (ty < 0) ty = y0;
    g.press(device, x0, y0);
    g.step();
    for (int k = 1; k <= steps; ++k) {
      // The way is cut into equal parts: 60 units in six moves is 10 units a frame, and the last
      // move lands exactly on the goal.
      g.move(device, x0 + (tx - x0) * k / steps, y0 + (ty - y0) * k / steps);
      g.step();
    }
    if (!let_go) return;
    g.release(device, tx, ty);
    g.step();
  }
  bool step_until_settled() {
    // A held pillow is not sliding either, so md has to be 0 as well before it counts as settled.
    return g.step_until([&] { return !p->sliding() && p->md == 0; }, 120);
  }
  std::vector<std::string> closing_lines() {
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }
  bool playing(const std::string& sound) {
    return g.audio().is_playing(g.audio().find(sound));
  }
  const std::string& cat_animation() { return animation_of(*cat); }

  FrameworkGame g;
  // These point at instances in the world of g, which owns them, and are null until enter() has
  // run.
  obj_short_50_contr* c = nullptr;
  Pillow* p = nullptr;
  obj_short_50_cat* cat = nullptr;
};

TEST_F(Cups, ThreeCupsOneInTheTargetColourAPillowAtTheLowerLeftAndAnIdleCat) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_cups":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 0.7);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  EXPECT_EQ(c->gauge_total, 0);
  ASSERT_EQ(c->colors_list.size(), 3u);
  // A set drops duplicates, so three entries left means three different colours.
  std::set<int> distinct(c->colors_list.begin(), c->colors_list.end());
  EXPECT_EQ(distinct.size(), 3u);
  int targets = 0;
  for (int k = 0; k < 3; ++k) {
    if (same_colour(c->colors_list[k], kRed)) {
      ++targets;
      // correct_p counts the cups from 1 while the colour list counts from 0.
      EXPECT_EQ(cat->correct_p, k + 1);
    }
  }
  EXPECT_EQ(targets, 1);

  tc::Skeleton& sk = *tc::skeleton_of(*cat);
  // Checked before the slot colours, which tell something about the cups only when the real
  // skeleton was loaded.
  EXPECT_FALSE(sk.is_fallback());
  for (int k = 1; k <= 3; ++k) {
    const int want = c->colors_list[k - 1];
    EXPECT_EQ(sk.slot_colour("slot" + std::to_string(k) + "_cup"), want) << k;
    EXPECT_EQ(sk.slot_colour("slot" + std::to_string(k) + "_shards"), want) << k;
  }
  EXPECT_NE(sk.slot_colour("cat_body"), c->colors_list[0]) << "only the cup slots are tinted";
  EXPECT_EQ(cat_animation(), "idle");
  EXPECT_EQ(cat->depth, -3);
  EXPECT_NEAR(cat->x, gx(), 1e-9);
  EXPECT_NEAR(cat->y, gy(), 1e-9);

  EXPECT_EQ(p->depth, -2);
  EXPECT_NEAR(p->x, gx() - 212 * s(), 1e-9);
  EXPECT_NEAR(p->y, gy() + 213 * s(), 1e-9);
  EXPECT_NEAR(p->p1, stop(1), 1e-9);
  EXPECT_NEAR(p->p2, stop(2), 1e-9);
  EXPECT_NEAR(p->p3, stop(3), 1e-9);
  EXPECT_EQ(p->mt_enable, 0);
  // The touch box reaches beyond the 160 x 80 picture: 20 left, 30 up, 20 right, 30 down.
  const tc::HitRect b = p->mt_bbox();
  // Half the picture's width of 160 plus the margin of 20 makes 100 to each side; half its height
  // of 80 plus 30 makes 70 up and down.
  EXPECT_NEAR(b.left, p->x - 100 * s(), 1);
  EXPECT_NEAR(b.right, p->x + 100 * s(), 1);
  EXPECT_NEAR(b.top, p->y - 70 * s(), 1);
  EXPECT_NEAR(b.bottom, p->y + 70 * s(), 1);

  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  EXPECT_NEAR(h->image_xscale, -s(), 1e-9);
  EXPECT_NEAR(h->image_yscale, -s(), 1e-9);
  EXPECT_NEAR(h->image_angle, -38, 1e-9);

  ASSERT_TRUE(step_until_playable());
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
}

TEST_F(Cups, TheNearestStopWinsAndATieGoesToTheLeft) {
  enter();
  struct Case {
    double x;  // from the scene centre, times g_scale
    int stop;
  };
  // The borders lie midway between stops, so moving an entry of kPillowStops moves them too. At
  // -15 the pillow still belongs to stop 1, at -14.9 to stop 2.
  const Case cases[] = {{-300, 1}, {-80, 1}, {-15, 1} /* halfway 1-2 */, {-14.9, 2}, {50, 2},
                        {120, 2} /* halfway 2-3 */, {120.1, 3}, {400, 3}};
  for (const Case& k : cases) {
    p->x = gx() + k.x * s();
    EXPECT_EQ(p->nearest_stop(), k.stop) << k.x;
  }
}

TEST_F(Cups, AShortDragPutsThePillowBackAndReArmsTheHintALongerOneSendsItToAStop) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Kept for both drags: the second also measures from here, which works only because the first
  // put the pillow back.
  const double x0 = p->x;
  // 59 units to the right, and up: the pillow only ever moves sideways.
  drag(x0 + 59, 0, true, p->y - 80);
  EXPECT_NEAR(p->x, x0, 1e-9) << "put back at once";
  EXPECT_NEAR(p->y, p->start_y, 1e-9);
  EXPECT_FALSE(p->sliding());
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
  EXPECT_EQ(cat_animation(), "idle");

  // The limit is in room units and is not scaled: 59 counts as a short drag, 60 already sends the
  // pillow off.
  drag(x0 + 60);
  EXPECT_TRUE(p->sliding()) << "60 units or more: off to a stop";
  EXPECT_EQ(cat_animation(), "idle") << "the cat waits for the pillow to settle";
  ASSERT_TRUE(step_until_settled());
  // The start lies 212 scaled units left of the centre, so 60 units more leave the pillow left of
  // the border at -15 and stop 1 is still the nearest.
  EXPECT_NEAR(p->x, stop(1), 1e-6);
  EXPECT_NEAR(p->y, p->start_y, 1e-9);
  EXPECT_EQ(cat_animation(), "action" + std::to_string(cat->correct_p));
  EXPECT_TRUE(playing("snd_short_50_cat_walk" + std::to_string(cat->correct_p)));
}

// Where the pillow settles first and where it lies when the walk ends, as stops; the walk
// always goes to the target cup and only the last stop counts.
struct Plan {
  int first;        // stop reached first; 0: the target's, -1: another one
  int last;         // stop when the walk ends; 0: the target's, -1: another one
  // Follows from the last stop alone: {0, -1} starts at the right cup and loses, {3, 0} ends there
  // and wins.
  bool won;
};

class CupsPlan : public Cups, public ::testing::WithParamInterface<Plan> {};

TEST_P(CupsPlan, OnlyThePillowsStopWhenTheCatArrivesCounts) {
  const Plan k = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  const int target = cat->correct_p;
  // Any stop but the target's will do: 2 when the target is 1, otherwise 1.
  const int other = target == 1 ? 2 : 1;
  const int first = k.first == 0 ? target : k.first == -1 ? other : k.first;
  const int last = k.last == 0 ? target : k.last == -1 ? other : k.last;
  drag(stop(first));
  ASSERT_TRUE(step_until_settled());
  EXPECT_EQ(cat_animation(), "action" + std::to_string(target));
  // With equal stops the pillow is left alone, as a drag of no length would count as a short one.
  // The second drag has to settle while the cat is still walking.
  if (last != first) {
    drag(stop(last), 1);
    ASSERT_TRUE(step_until_settled());
  }
  // The pillow stops taking touches at the moment of the decision, which makes mt_enable the sign
  // that the walk has ended.
  ASSERT_TRUE(g.step_until([&] { return p->mt_enable == 0; }, 600));
  const std::string n = std::to_string(target);
  EXPECT_EQ(cat_animation(), "action" + n + (k.won ? "_tru" : "_wrong"));
  EXPECT_TRUE(playing((k.won ? "snd_short_50_pillow" : "snd_short_50_cup") + n));
  EXPECT_NEAR(p->x, stop(last), 1e-6);
  EXPECT_EQ(g.hand(), nullptr) << "the decision takes the hand away";
  EXPECT_EQ(c->finish_g, 0) << "the ending plays out first";
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600));
  EXPECT_DOUBLE_EQ(c->f_koef, k.won ? 0.7 : 0);
  EXPECT_EQ(cat->image_speed, 0) << "the ending holds its last frame";
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  if (k.won)
    EXPECT_NE(lines[0], "shorts_inspiration_5");
  else
    EXPECT_EQ(lines[0], "shorts_inspiration_5");
}

INSTANTIATE_TEST_SUITE_P(Stops, CupsPlan,
                         ::testing::Values(Plan{0, 0, true}, Plan{0, -1, false},
                                           Plan{1, 0, true}, Plan{3, 0, true},
                                           Plan{-1, -1, false}));

TEST_F(Cups, APillowHeldWhenTheWalkEndsIsDroppedAndJudgedByItsNearestStop) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const int target = cat->correct_p;
  // Stop 3 for targets 1 and 2, stop 1 for target 3, so the pillow begins away from the right cup.
  const int away = target == 3 ? 1 : 3;
  drag(stop(away));
  ASSERT_TRUE(step_until_settled());
  // Held with a second finger just past halfway towards the target's stop.
  const double towards = stop(away) + (stop(target) - stop(away)) * 0.55;
  drag(towards, 2, /*let_go=*/false);
  ASSERT_EQ(p->md, 1);
  ASSERT_TRUE(g.step_until([&] { return p->mt_enable == 0; }, 600));
  EXPECT_EQ(p->md, 0);
  EXPECT_NEAR(p->x, stop(p->nearest_stop()), 1e-9);
  // Between neighbours, 55% of the way is past the border, so the target's stop wins. From stop 1
  // to 3 or back it is near the middle, so stop 2 is judged although the finger was heading for
  // the target.
  const int judged = std::abs(target - away) == 2 ? 2 : target;
  EXPECT_EQ(p->nearest_stop(), judged);
  const double held_x = p->x;
  // The finger is still down and moves to the left edge of the room; a pillow that was still held
  // would follow it.
  g.move(2, 0, p->y);
  g.step(3);
  EXPECT_NEAR(p->x, held_x, 1e-9) << "the finger no longer carries it";
  g.release(2, 0, p->y);
  g.step(2);
  EXPECT_NEAR(p->x, held_x, 1e-9) << "the late lift sends it nowhere";
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600));
}

TEST_F(Cups, ThePillowIsHeldByTheFingerThatPressedItNotByDeviceZero) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Device 0 goes down first and away from the pillow, so a pillow tied to device 0 would be let
  // go when that finger lifts below.
  g.press(0, gx() + 250 * s(), gy() - 250 * s());  // a finger on the wall
  g.step();
  drag(stop(2), 3, /*let_go=*/false);
  g.release(0, gx() + 250 * s(), gy() - 250 * s());
  g.step();
  EXPECT_EQ(p->md, 1) << "lifting another finger does not let go";
  EXPECT_FALSE(p->sliding());
  g.release(3, stop(2), p->y);
  g.step();
  EXPECT_EQ(p->md, 0);
  ASSERT_TRUE(step_until_settled());
  EXPECT_NEAR(p->x, stop(2), 1e-6);
}

TEST_F(Cups, ThePillowSwishesOnlyWhileAFingerMovesIt) {
  enter();
  ASSERT_TRUE(step_until_playable());
  drag(p->x + 100, 0, /*let_go=*/false);
  EXPECT_TRUE(playing(snd_short_50_pillow_under));
  // Two frames without a move are enough for the sound to end while the finger is still down.
  g.step(2);
  EXPECT_FALSE(playing(snd_short_50_pillow_under)) << "a still finger stops it";
  g.move(0, p->x + 20, p->y);
  g.step();
  EXPECT_TRUE(playing(snd_short_50_pillow_under));
  // The pillow has been carried about 120 units by now, well over 60, so this lift causes a slide
  // and not a put-back.
  g.release(0, p->x, p->y);
  g.step();
  ASSERT_TRUE(step_until_settled());
  EXPECT_FALSE(playing(snd_short_50_pillow_under)) << "the slide to a stop is silent";
  EXPECT_NEAR(p->x, stop(1), 1e-6);
}

TEST_F(Cups, TheHintDemonstratesTheDragOutAndBackWithTheHandOnThePillow) {
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  // One second more than the 12 second alarm that is armed when play begins.
  ASSERT_TRUE(g.step_until([&] { return h->shown(); }, 13 * 60));
  EXPECT_EQ(h->animation(), "action_2_0");
  EXPECT_NEAR(h->x, p->start_x, 1e-9);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 14 * 60, 2);
  ASSERT_TRUE(g.step_until([&] { return p->help == 1; }, 300));
  double far = p->x;
  // The condition runs on every frame, so it also records the furthest point and checks that the
  // hand never leaves the pillow on the way out and back.
  ASSERT_TRUE(g.step_until([&] {
    far = std::max(far, p->x);
    EXPECT_NEAR(h->x, p->x, 1e-9);
    return p->help == 0;
  }, 300));
  // The pillow has to pass 280 scaled units before it turns, and may overshoot by no more than 8
  // room units.
  EXPECT_GT(far, p->start_x + 280 * s());
  EXPECT_LE(far, p->start_x + 280 * s() + 8 + 1e-9);
  EXPECT_NEAR(p->x, p->start_x, 1e-9) << "put exactly back at the start";
  EXPECT_EQ(p->cnt, 0);
  EXPECT_EQ(h->move_end, 1);
  EXPECT_FALSE(playing(snd_short_50_pillow_under));
  ASSERT_TRUE(g.step_until([&] { return h->animation() == "action_2_2"; }, 300));
  ASSERT_TRUE(g.step_until([&] { return !h->shown(); }, 300));
  EXPECT_EQ(cat_animation(), "idle") << "a demonstration starts no walk";
}

TEST_F(Cups, APressDuringTheDemonstrationKeepsThePillowWhereItWasCarried) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // The limit covers the 12 second wait for the hint and the carry after it. At 100 units the
  // pillow is past the 60 that make a lift send it to a stop.
  ASSERT_TRUE(g.step_until([&] { return p->help == 1 && p->x >= p->start_x + 100; }, 20 * 60));
  const double carried = p->x;
  g.press(1, p->x, p->y);
  g.step();
  EXPECT_EQ(p->help, 0);
  EXPECT_NEAR(p->x, carried, 1e-9);
  // While the pillow is held the hint is switched off, not just put back; -1 is an alarm that is
  // not running.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  g.step(3);
  EXPECT_NEAR(p->x, carried, 1e-9) << "the demonstration no longer moves it";
  g.release(1, p->x, p->y);
  g.step();
  ASSERT_TRUE(step_until_settled());
  EXPECT_NEAR(p->x, stop(p->nearest_stop()), 1e-6)
      << "carried 60 units or more, a plain lift sends it to a stop";
  EXPECT_EQ(cat_animation(), "action" + std::to_string(cat->correct_p));
}

TEST_F(Cups, OnARestartThePillowTakesTouchesFromTheStart) {
  // Set before enter(), because the pillow must already take touches when the room has started.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(p->mt_enable, 1);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_cups":"enter"}})"), 0);
  ASSERT_TRUE(g.step_until_open());
  drag(stop(3));
  ASSERT_TRUE(step_until_settled());
  EXPECT_EQ(cat_animation(), "action" + std::to_string(cat->correct_p))
      << "during the intro too";
}

TEST_F(Cups, LostPicturesGiveTheFallbackAndTheGameStillPlaysToItsEnd) {
  // Only this game's files fail; all others still go to the real renderer. It is installed before
  // enter(), so the pictures loaded with the room are affected.
  set_sprite_file_loader([](const std::string& file, int) {
    if (file.find("short_50") != std::string::npos) return -1;
    return tc::renderer().load_picture(file, 1);
  });
  tc::LogCapture log;
  enter();
  EXPECT_TRUE(tc::skeleton_of(*cat)->is_fallback());
  EXPECT_EQ(p->sprite_index, fallback_picture());
  EXPECT_FALSE(log.lines().empty());
  ASSERT_TRUE(step_until_playable());
  drag(stop(cat->correct_p));
  // The walk and the ending both have to finish before finish_g turns 1, so this shows that the
  // fallback skeleton still brings them to an end.
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600)) << "the game does not hang";
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
}

}  // namespace
}  // namespace game::test
