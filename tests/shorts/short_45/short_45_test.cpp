// Short 45, fishing, played as a child plays it: the swing, the cast and the dive, the
// bounce off the bottom, the empty return, the catch, the tugs, the splash, the throw into
// the bucket and its judgement; the waving band and the float on it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <regex>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/motion/collision.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "platform/storage/included_files.h"
#include "platform/storage/storage.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"
#include "shorts/short_45/short_45.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/support/files_without.h"

namespace game::test {
namespace {

using Fish = obj_short_45_fish;
using Hook = obj_short_45_hook;

constexpr double kDeg = std::numbers::pi / 180;

class Fishing : public ::testing::Test {
 protected:
  Fishing() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(45));
    c = g.controller<obj_short_45_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Into the game until the hook swings wide enough to take touches.
  void enter_and_play() {
    enter();
    ASSERT_TRUE(g.step_until([&] { return hook().mt_enable == 1; }, 60 * 30));
  }
  Hook& hook() { return *c->hook(); }
  obj_short_45_fisher& fisher() { return *c->fisher; }
  obj_short_45_bucket& bucket() { return *c->bucket; }
  Fish& fish(int k) { return *c->fish[k]; }
  double s() const { return global.g_scale; }
  // A fish of the wanted kind (target colour or not), held still with its box straight below
  // the hook, so that a straight drop hooks it.
  Fish& fish_below_hook(bool target) {
    for (int k = 0; k < kShort45FishCount; ++k) {
      Fish& f = fish(k);
      if (same_colour(f.col, global.short_color) != target) continue;
      f.move = 0;
      f.x = hook().x - (f.mirrored() ? -50 : 50) * s();
      f.y = framework_global().g_y + 200 * s();
      // The others swim far away, out of the hook's way.
      for (int j = 0; j < kShort45FishCount; ++j)
        if (j != k) {
          fish(j).move = 0;
          fish(j).x = -2000;
        }
      return f;
    }
    ADD_FAILURE() << "no fish of that kind";
    return fish(0);
  }
  // A release in the scene square, wherever the hook hangs.
  void tap_scene() { g.tap(0, framework_global().g_x, framework_global().g_y); }
  // Waits for the hook to hang straight below the rod tip and casts it.
  void cast_straight() {
    ASSERT_TRUE(g.step_until([&] { return hook().state == kHookSwing && hook().mt_enable == 1 &&
                                          std::fabs(hook().image_angle) < 3; }, 600));
    g.press(0, framework_global().g_x, framework_global().g_y);
    g.step();
    g.release(0, framework_global().g_x, framework_global().g_y);
    g.step();
    // A hook that hangs in the water already (a rod tip of a stand-in skeleton) dives at once.
    ASSERT_TRUE(hook().state == kHookCast || hook().state == kHookUnder);
  }
  int lines(const std::string& pattern) {
    const std::regex re(pattern);
    int n = 0;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { n += std::regex_match(f.name, re); });
    return n;
  }
  // Plays a fish of the kind from the catch to the end panel.
  Fish& catch_one(bool target) {
    enter_and_play();
    Fish& f = fish_below_hook(target);
    cast_straight();
    EXPECT_TRUE(g.step_until([&] { return hook().state == kHookCarry; }, 120));
    return f;
  }

  FrameworkGame g{{.os_type = 0}};
  obj_short_45_contr* c = nullptr;
};

TEST_F(Fishing, TheSceneOpensWithThreeFishOfThreeColoursFrozenAndTheHookResting) {
  enter();
  const FrameworkGlobals& fw = framework_global();
  EXPECT_EQ(c->depth, kShort45ControllerDepth);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_fishing":"enter"}})"), 1);
  ASSERT_EQ(c->colors_list.size(), 3u);
  EXPECT_EQ(std::count_if(c->colors_list.begin(), c->colors_list.end(),
                          [](int col) { return same_colour(col, global.short_color); }),
            1);
  struct Want {
    double dx, dy;
    int depth;
    bool mirrored;
  };
  const Want want[] = {{-200, 210, -4, false}, {-5, 270, -5, false}, {190, 170, -3, true}};
  for (int k = 0; k < kShort45FishCount; ++k) {
    SCOPED_TRACE(k);
    Fish& f = fish(k);
    EXPECT_DOUBLE_EQ(f.x, fw.g_x + want[k].dx * s());
    EXPECT_DOUBLE_EQ(f.y, fw.g_y + want[k].dy * s());
    EXPECT_EQ(f.depth, want[k].depth);
    EXPECT_EQ(f.mirrored(), want[k].mirrored);
    EXPECT_EQ(f.col, c->colors_list[static_cast<size_t>(k)]);
    EXPECT_EQ(f.move, 0);
    EXPECT_EQ(f.image_speed, 0);
    // Every colour slot of the fish carries its colour.
    tc::Skeleton* sk = tc::skeleton_of(f);
    ASSERT_NE(sk, nullptr);
    int tinted = 0;
    for (const std::string& slot : sk->slot_names())
      if (slot.starts_with("slot_0") || slot.starts_with("slot_1") || slot.starts_with("slot_2")) {
        EXPECT_EQ(sk->slot_colour(slot), f.col) << slot;
        ++tinted;
      }
    EXPECT_EQ(tinted, 3);
  }
  EXPECT_EQ(fisher().image_speed, 0);
  EXPECT_EQ(hook().state, kHookRest);
  EXPECT_EQ(hook().mt_enable, 0);
  EXPECT_TRUE(tc::audio().is_playing(tc::audio().lookup(snd_short_45_idle)));
  // The rod tip is the fisher's bone "skar", up and to the left of him.
  EXPECT_LT(fisher().boneU.x, fisher().x);
  EXPECT_LT(fisher().boneU.y, fisher().y);
  // Resting, the hook glides to 70 below the rod tip.
  g.step(120);
  EXPECT_NEAR(hook().x, fisher().boneU.x, 1);
  EXPECT_NEAR(hook().y, fisher().boneU.y + 70, 1);
  EXPECT_EQ(hook().mt_enable, 0);
}

TEST_F(Fishing, ThePressesBeforeTheSwingAreNotSeenAndTheSwingTakesTouchesAt120) {
  enter();
  // The intro starts the fish; the hook waits for the task start.
  ASSERT_TRUE(g.step_until([&] { return fish(0).move == 1; }, 60 * 10));
  EXPECT_EQ(fish(1).image_speed, 1);
  EXPECT_EQ(fisher().image_speed, 1);
  tap_scene();
  g.step(2);
  EXPECT_EQ(hook().lpress, 0);
  EXPECT_EQ(c->first_press, 0);
  ASSERT_TRUE(g.step_until([&] { return hook().state == kHookSwing; }, 60 * 20));
  // 30 to 120 by 2 a frame: 45 frames untouchable.
  int frames = 0;
  while (hook().mt_enable == 0 && frames < 100) {
    g.step();
    ++frames;
  }
  EXPECT_EQ(frames, 45);
  EXPECT_GE(hook().distan, kHookSwingMax);
  EXPECT_EQ(c->alarm[kAlarmIdleHint] > 0, true);
}

TEST_F(Fishing, APressOutsideTheSceneOrOnAButtonNeitherArmsACastNorHidesTheHand) {
  enter_and_play();
  const FrameworkGlobals& fw = framework_global();
  // Above the scene square, below it, beside it, and on the back button.
  const double below = kSceneTop + 2 * kSceneHalf * s() + 10;
  struct Point {
    double x, y;
  };
  std::vector<Point> points = {{fw.g_x, kSceneTop - 10}, {fw.g_x, below}};
  if (obj_btn* b = g.first<obj_short_btn_back>()) points.push_back({b->x, b->y});
  for (const Point& p : points) {
    g.tap(0, p.x, p.y);
    g.step(2);
    EXPECT_EQ(hook().lpress, 0) << p.x << "," << p.y;
    EXPECT_EQ(hook().state, kHookSwing);
    EXPECT_EQ(c->first_press, 0);
  }
  tap_scene();
  g.step(2);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(hook().state, kHookCast);
}

TEST_F(Fishing, AnyFingerCastsWhereItTouches) {
  enter_and_play();
  const FrameworkGlobals& fw = framework_global();
  // Finger 0 rests outside the scene while finger 2 taps inside it: the press is judged where
  // finger 2 touched.
  g.press(0, fw.g_x, kSceneTop - 40);
  g.step();
  EXPECT_EQ(hook().lpress, 0);
  g.press(2, fw.g_x + 100, fw.g_y + 100);
  g.step();
  EXPECT_EQ(hook().lpress, 1);
  g.release(2, fw.g_x + 100, fw.g_y + 100);
  g.step();
  EXPECT_EQ(hook().state == kHookCast || hook().state == kHookUnder, true);
  g.release(0, fw.g_x, kSceneTop - 40);
  g.step();
}

TEST_F(Fishing, AReleaseWhileAShortRadiusGrowsIsNotSeenAndTheNextOneCasts) {
  enter_and_play();
  for (int k = 0; k < kShort45FishCount; ++k) fish(k).y = -3000;
  Hook& h = hook();
  // A return that ends close to the rod tip, with the child's finger down.
  h.state = kHookReturn;
  h.start_x = fisher().boneU.x;
  h.start_y = fisher().boneU.y + 40;
  h.dx = h.dy = 0;
  h.pout_pos = 0;
  const FrameworkGlobals& fw = framework_global();
  g.press(0, fw.g_x, fw.g_y);
  g.step();
  EXPECT_EQ(h.lpress, 1);
  ASSERT_TRUE(g.step_until([&] { return h.state == kHookSwing; }, 30));
  EXPECT_LT(h.distan, kHookSwingMax);
  g.step();
  EXPECT_EQ(h.mt_enable, 0);
  g.release(0, fw.g_x, fw.g_y);
  g.step();
  EXPECT_EQ(h.state, kHookSwing);
  EXPECT_EQ(h.lpress, 1);  // the hook never heard it
  ASSERT_TRUE(g.step_until([&] { return h.mt_enable == 1; }, 60));
  g.tap(1, fw.g_x, fw.g_y);
  g.step(2);
  EXPECT_NE(h.state, kHookSwing);
}

TEST_F(Fishing, TheIdleHintPointsAtTheSceneEvery14Seconds) {
  enter_and_play();
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_EQ(c->alarm[kAlarmIdleHint], tc::seconds_to_frames(kShort45HintSeconds));
  EXPECT_EQ(lines("shorts_g45_p2_" + global.short_color_name), 1);
  // A tap gesture at the controller, unmirrored.
  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->visible);
  EXPECT_DOUBLE_EQ(h->x, c->x);
  EXPECT_DOUBLE_EQ(h->y, c->y);
  EXPECT_GT(h->image_xscale, 0);
  g.step(20);
  EXPECT_TRUE(g.hand()->shown());
}

TEST_F(Fishing, AStraightDropBouncesAtHalfSpeedAndComesBackToSwingWithAnIdleHint) {
  enter_and_play();
  for (int k = 0; k < kShort45FishCount; ++k) fish(k).y = -3000;  // nothing to catch
  cast_straight();
  EXPECT_NEAR(hook().ystep, kHookCastSpeed, 0.5);
  // Presses while it flies are seen (the hand hides) but cast nothing.
  ASSERT_TRUE(g.step_until([&] { return hook().state == kHookUnder; }, 60));
  const double down = hook().ystep;
  ASSERT_TRUE(g.step_until([&] { return hook().ystep < 0; }, 120));
  EXPECT_NEAR(hook().ystep / down, -0.52, 0.03);
  tap_scene();
  g.step(2);
  EXPECT_EQ(hook().lpress, 0);
  EXPECT_NE(hook().state, kHookSwing);
  ASSERT_TRUE(g.step_until([&] { return hook().state == kHookReturn; }, 120));
  c->alarm[kAlarmIdleHint] = -1;
  int frames = 0;
  while (hook().state == kHookReturn && frames < 60) {
    g.step();
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(hook().state, kHookSwing);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], tc::seconds_to_frames(kShort45TaskHintSeconds));
}

TEST_F(Fishing, TheBounceSlowsByTheHookAngle) {
  enter_and_play();
  for (int k = 0; k < kShort45FishCount; ++k) fish(k).y = -3000;
  const FrameworkGlobals& fw = framework_global();
  struct Case {
    double angle, factor;
  };
  for (const Case& t : {Case{0, -0.52}, Case{40, -0.92}, Case{-40, -0.92}, Case{400, -0.92}}) {
    SCOPED_TRACE(t.angle);
    Hook& h = hook();
    h.state = kHookUnder;
    h.u_w = 1;
    h.image_angle = t.angle;
    h.x = fw.g_x;
    h.y = fw.g_y + kHookBottom * s() - 1;
    h.xstep = 4;
    h.ystep = 8;
    h.under_water_substep();
    EXPECT_NEAR(h.xstep, 4 * t.factor, 1e-9);
    EXPECT_NEAR(h.ystep, 8 * t.factor, 1e-9);
  }
}

TEST_F(Fishing, ACaughtRightFishIsTuggedLiftedWithOneSplashAndThrownIntoTheBucket) {
  Fish& f = catch_one(/*target=*/true);
  EXPECT_EQ(f.gatcha, 1);
  EXPECT_EQ(f.pull, 1);
  EXPECT_EQ(hook().fish.get(), &f);
  EXPECT_EQ(hook().draw_hook, 0);
  EXPECT_EQ(animation_of(fisher()), "action_0");
  // The hint hand and the bear are gone with the catch.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  ASSERT_TRUE(g.step_until([&] { return f.pullCount == 3 && f.pull == 1; }, 400));
  ASSERT_TRUE(g.step_until([&] { return f.wave_on == 0; }, 200));
  EXPECT_EQ(c->epic_arr.size(), 1u);
  EXPECT_DOUBLE_EQ(c->epic_arr[0].amp, -1);
  ASSERT_TRUE(g.step_until([&] { return f.basket == 1; }, 200));
  EXPECT_EQ(animation_of(fisher()), "action_1");
  EXPECT_TRUE(same_colour(fisher().fish_color, global.short_color));
  ASSERT_TRUE(g.step_until([&] { return f.done == 1; }, 100));
  EXPECT_FALSE(f.visible);
  EXPECT_EQ(c->epic_arr.size(), 1u);  // one splash a game
  EXPECT_EQ(animation_of(bucket()), "action_tru_" + std::to_string(f.fish_num));
  EXPECT_FALSE(tc::audio().is_playing(tc::audio().lookup(snd_short_45_idle)));
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  EXPECT_NEAR(c->f_koef, kShort45Weight, 1e-9);
  EXPECT_EQ(lines("shorts_inspiration_[1-4]"), 1);
  ASSERT_TRUE(g.step_until([&] { return animation_of(fisher()) == "idle_0"; }, 200));
  // From the landing on, the hook rests for good: no second cast.
  g.step(30);
  EXPECT_EQ(hook().state, kHookRest);
  tap_scene();
  g.step(30);
  EXPECT_EQ(hook().state, kHookRest);
}

TEST_F(Fishing, AWrongFishEndsTheGameWithNoScore) {
  Fish& f = catch_one(/*target=*/false);
  ASSERT_TRUE(g.step_until([&] { return f.done == 1; }, 800));
  EXPECT_EQ(animation_of(bucket()), "action_false_" + std::to_string(f.fish_num));
  tc::Skeleton* sk = tc::skeleton_of(bucket());
  ASSERT_NE(sk, nullptr);
  EXPECT_EQ(sk->slot_colour("slot_" + std::to_string(f.fish_num) + "_fish"), f.col);
  ASSERT_TRUE(g.step_until([&] { return animation_of(fisher()) == "action_false"; }, 200));
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  EXPECT_NEAR(c->f_koef, 0, 1e-9);
  EXPECT_EQ(lines("shorts_inspiration_5"), 1);
  // The other fish swim on.
  for (int k = 0; k < kShort45FishCount; ++k)
    if (k != f.fish_num) {
      EXPECT_EQ(fish(k).gatcha, 0);
    }
}

TEST(FishingTugs, TheDistanceToTheTugTargetGivesOneTwoOrThreeTugs) {
  struct Case {
    double px, py;
    bool first;
    double dx, dy;
    int count;
  };
  // T = (100, 100); L = (250, 480).
  const Case cases[] = {
      {400, 200, true, 100, 50, 1},        // 316 away: a third of x, half of y, toward zero
      {-203, 101, true, -101, 0, 1},       // integer parts toward zero for negatives
      {400, 200, false, 200, 100, 2},      // a later tug never takes the far rule
      {200, 150, true, 66, 50, 2},         // 112 away: two thirds of x, all of y
      {130, 110, true, 130 - 250, 110 - 480, 3},  // within 35: straight to the lift point
      {100, 135, true, 100 - 250, 135 - 480, 3},  // exactly 35 is near
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(::testing::Message() << t.px << "," << t.py);
    const Short45Tug g = short_45_tug(t.px, t.py, 100, 100, t.first);
    EXPECT_DOUBLE_EQ(g.dx, t.dx);
    EXPECT_DOUBLE_EQ(g.dy, t.dy);
    EXPECT_EQ(g.pull_count, t.count);
  }
}

TEST_F(Fishing, AFishFarFromTheFloatTakesMoreTugsThanOneNearIt) {
  struct Case {
    double below_t;  // how far below T the fish is hooked
    std::vector<int> stages;
  };
  const Case cases[] = {{20, {3}}, {150, {2, 3}}, {400, {1, 2, 3}}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.below_t);
    g.start(rm_short(45));
    c = g.controller<obj_short_45_contr>();
    ASSERT_TRUE(g.step_until([&] { return hook().mt_enable == 1; }, 60 * 30));
    Fish& f = fish(0);
    f.move = 0;
    // The hook carries the fish, so the float rides the surface above it.
    Hook& h = hook();
    h.state = kHookCarry;
    h.fish = c->fish[0];
    f.x = fisher().boneU.x;
    f.y = c->surface_at(0) + 40 + t.below_t;
    g.step();
    f.x = fisher().boneU.x;
    f.y = h.poply + 40 + t.below_t;
    f.gatcha = 1;
    f.start_pull();
    std::vector<int> stages{f.pullCount};
    int tug_sounds = 1;
    for (int i = 0; i < 900 && f.pull == 1; ++i) {
      g.step();
      if (f.pull == 1 && f.pullCount != stages.back()) {
        stages.push_back(f.pullCount);
        ++tug_sounds;
        EXPECT_EQ(animation_of(fisher()), "action_0");
        tc::Skeleton* sk = tc::skeleton_of(fisher());
        ASSERT_NE(sk, nullptr);
        EXPECT_LE(sk->frame(0), 1);  // each tug starts the animation again
      }
    }
    EXPECT_EQ(stages, t.stages);
    EXPECT_EQ(f.basket, 1);
  }
}

TEST(FishingBand, OnlyTheColumnsOverTheSceneWaveAndARippleLives215Frames) {
  const double gx = 287.5, s = 0.9;
  std::vector<double> wave;
  std::vector<Short45Ripple> ripples{{gx, -1, 0.1}};
  short_45_wave(wave, ripples, 0.7, gx, s);
  ASSERT_EQ(wave.size(), 241u);
  const double rest = kSceneTop + kWaveRest * s;
  const double left = gx - kSceneHalf * s, right = gx + kSceneHalf * s;
  for (int i = 0; i <= 240; ++i) {
    const double x = kWaveLeft + 4 * i;
    if (x + 4 < left || x - 4 > right) {
      EXPECT_DOUBLE_EQ(wave[static_cast<size_t>(i)], rest) << i;
    }
  }
  // The column just outside the square on each side still waves.
  const int first = static_cast<int>(std::ceil((left - 4 - kWaveLeft) / 4));
  EXPECT_NE(wave[static_cast<size_t>(first)], rest);
  // A ripple runs from phase 0 to 3 by 0.014: 215 frames.
  std::vector<Short45Ripple> one{{gx, -1, 0}};
  int frames = 0;
  while (!one.empty() && frames < 400) {
    short_45_wave(wave, one, 0, gx, s);
    ++frames;
  }
  EXPECT_EQ(frames, 215);
}

TEST(FishingFloat, TheFloatSitsWhereTheSlantedLineMeetsAFlatSurface) {
  const double surface = 500;
  std::vector<double> wave(241, surface);
  struct Case {
    double lx, ly, dir, bx;
  };
  // The line rises from the line point toward the rod tip, to the left or to the right.
  for (const Case& t : {Case{300, 560, 120, 200}, Case{300, 560, 60, 400},
                        Case{250, 530, 135, 120}}) {
    SCOPED_TRACE(t.dir);
    double fx = -1, fy = -1;
    short_45_float_on_surface(wave, t.lx, t.ly, t.dir, t.bx, fx, fy);
    // Where the line itself crosses y = 500.
    const double cross_x = t.lx + (t.ly - surface) / std::tan(t.dir * kDeg);
    EXPECT_NEAR(fx, cross_x, 1.01);
    EXPECT_DOUBLE_EQ(fy, surface);
  }
}

TEST_F(Fishing, AboveWaterTheFloatIs20UpTheLineAndHangingStraight11OrOnTheSurface) {
  enter();
  Hook& h = hook();
  g.step(200);  // resting, hanging straight below the rod tip, above the water
  EXPECT_EQ(h.u_w, 0);
  EXPECT_NEAR(std::hypot(h.poplx - h.x, h.poply - h.y), 20, 1e-6);
  // Straight below the rod tip and deep: 11 up the line would be under water, so the float
  // sits on the surface.
  h.state = kHookUnder;
  h.xstep = h.ystep = 0;
  h.u_w = 1;
  h.x = fisher().boneU.x;
  h.y = framework_global().g_y + 250 * s();
  h.image_angle = 0;
  g.step();
  EXPECT_EQ(h.u_w, 1);
  EXPECT_DOUBLE_EQ(h.poplx, h.lx);
  EXPECT_LE(h.poply, h.ly - 11 + 1e-9);
  EXPECT_NEAR(h.poply, c->surface_at(static_cast<int>(std::lround((h.lx + 120) / 4))), 1e-9);
}

TEST_F(Fishing, OnARestartTheHookSwingsAtOnceAndNoEnterIsSent) {
  global.is_game_restart = 1;
  g.world().goto_room(rm_short(45));
  g.step();
  c = g.controller<obj_short_45_contr>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_fishing":"enter"}})"), 0);
  EXPECT_EQ(hook().state, kHookSwing);
  ASSERT_TRUE(g.step_until([&] { return hook().mt_enable == 1; }, 60));
  // The task start leaves the swing as it is.
  const double distan = hook().distan;
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmIdleHint] > 0; }, 60 * 20));
  EXPECT_EQ(hook().state, kHookSwing);
  EXPECT_GE(hook().distan, distan);
  global.is_game_restart = 0;
}

using tc::test::FilesWithout;

TEST_F(Fishing, WithoutTheFisherTheBucketTheFloatAndTheIntroLineTheGameStillPlaysToItsEnd) {
  FilesWithout files({"shorts/short_45/46.json", "shorts/short_45/bucket.json",
                      "shorts/short_45/float.png", "shorts/short_45/wave_top.png",
                      "en/shorts_g45_p1_blue.ogg"},
                     g.save_dir());
  tc::LogCapture log;
  Fish& f = catch_one(/*target=*/true);
  EXPECT_EQ(log.count("sprite load error: shorts/short_45/46.json"), 1);
  EXPECT_EQ(log.count("sprite load error: shorts/short_45/bucket.json"), 1);
  EXPECT_EQ(log.count("sprite load error: shorts/short_45/float.png"), 1);
  EXPECT_EQ(log.count("sprite load error: shorts/short_45/wave_top.png"), 1);
  ASSERT_TRUE(g.step_until([&] { return f.done == 1; }, 800));
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 300));
  EXPECT_NEAR(c->f_koef, kShort45Weight, 1e-9);
  // Each gap is told once, however often the game reaches for it.
  EXPECT_EQ(log.count("voice line missing: shorts_g45_p1_blue"), 1);
  EXPECT_EQ(log.count("has no bone \"skar\""), 1);
}

}  // namespace
}  // namespace game::test
