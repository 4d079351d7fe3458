// Short 32, duck shooting, played as a child plays it: the conveyor, the pull, the flight,
// the landing on a duck or on nothing, the five hits and their score, and the touches.
#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "platform/audio/audio.h"
#include "platform/motion/collision.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "platform/storage/included_files.h"
#include "platform/storage/storage.h"
#include "shell/sprites.h"
#include "shell/sound.h"
#include "shorts/short_32/short_32.h"
#include "shorts/short_32/slingshot.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/support/files_without.h"

namespace game::test {
namespace {

using Duck = obj_short_32_duck;
using Ball = obj_short_32_ball;

// Drives the real room step by step through an in-process game. Tests either play with presses,
// moves and releases, or skip the flight by planting a ball that is due to land and a duck held
// still under it. The usual order is enter_and_play, clear_conveyor, then ducks of the test's own,
// so no passing duck can spoil a count. Everything that reads c or gun() needs enter to have run
// first.
class Shooting : public ::testing::Test {
 protected:
  Shooting() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(32));
    c = g.controller<obj_short_32_contr>();
    ASSERT_NE(c, nullptr);
  }
  void enter_and_play() {
    enter();
    // At 60 steps a second the limit is 30 seconds, so an intro that never ends fails the test
    // instead of hanging it.
    ASSERT_TRUE(g.step_until([&] { return gun().mt_enable == 1; }, 60 * 30));
  }
  obj_short_32_gun& gun() { return *c->gun; }
  double s() const { return global.g_scale; }
  // A ball that lands in its next step at (x, y), as if it had flown there.
  Ball& landing_ball(double x, double y) {
    // A ball with thr 1 is in flight, and one whose step has reached step_stop is at its end. With
    // speed and gravity zeroed it comes down exactly where it was created. It needs the
    // controller's own gun, because that is where the tests read the hits left.
    auto b = tc::create<Ball>(x, y, kShort32BallDepth);
    b->gun = c->gun;
    b->thr = 1;
    b->step = b->step_stop;
    b->speed_y = b->grav = 0;
    return *b;
  }
  // Colour and direction go in before the set-up event, and the speed is zeroed after it, so that
  // whatever speed the event gives does not survive.
  Duck& duck(int colour, double x, double y, int dir = 0) {
    auto d = tc::create<Duck>(x, y, kShort32DuckDepth);
    d->col = colour;
    d->dir = dir;
    d->event_user(kShort32DuckSetUp);
    d->duck_speed = 0;  // held still, so a ball aimed at it lands on it
    return *d;
  }
  // Lands a ball on the duck's hit square and steps past the landing.
  void hit(Duck& d) {
    // The hit square sits above the duck's own point, and y grows downwards, so the lift is
    // subtracted. The ball is left in the world afterwards.
    landing_ball(d.x, d.y - kShort32MaskLift);
    g.step();
  }
  int other_colour() {
    // Takes the first list entry that is not the target. Red is returned, without comparing it
    // with the target, only when the list is empty or holds nothing but the target.
    for (int col : c->colors_list)
      if (!same_colour(col, global.short_color)) return col;
    return kRed;
  }
  int lines(const std::string& pattern) {
    const std::regex re(pattern);
    int n = 0;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { n += std::regex_match(f.name, re); });
    return n;
  }
  void clear_conveyor() {
    // The spawn alarm is switched off before the ducks go, otherwise the closing step could bring
    // in a new pair.
    c->alarm[kShort32AlarmSpawn] = -1;
    tc::for_each<Duck>([](Duck& d) { tc::destroy(d.self()); });
    g.step();
  }

  FrameworkGame g;
  obj_short_32_contr* c = nullptr;
};

TEST_F(Shooting, TheSlingshotWaitsForTheTaskStartThenTheDucksComeInPairsEveryOneAndAHalfSeconds) {
  for (int restart : {0, 1}) {
    // The flag has to be set before the room starts. The first pass is a fresh game, the second a
    // replay of the same room in the same world.
    global.is_game_restart = restart;
    if (restart == 0) {
      enter();
    } else {
      g.world().goto_room(rm_short(32));
      g.step();
      // The room has been entered again, so the controller is looked up anew and the old pointer
      // is dropped.
      c = g.controller<obj_short_32_contr>();
      ASSERT_NE(c, nullptr);
    }
    // The replay sends no second "enter".
    EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_duck_shooting":"enter"}})"),
              1);
    const FrameworkGlobals& fw = framework_global();
    EXPECT_DOUBLE_EQ(gun().x, fw.g_x);
    EXPECT_DOUBLE_EQ(gun().y, fw.g_y + 200 * s());
    int frames_to_task = 0;
    // A negative spawn alarm means the conveyor has not been started. The slingshot must stay
    // disabled for exactly that long.
    while (c->alarm[kShort32AlarmSpawn] < 0 && frames_to_task < 60 * 30) {
      EXPECT_EQ(gun().mt_enable, 0);
      g.step();
      ++frames_to_task;
    }
    EXPECT_EQ(gun().mt_enable, 1);
    EXPECT_EQ(tc::count<Duck>(), 0);
    EXPECT_EQ(c->start_play, 0);
    // The first pair is due 24 steps, or 0.4 s, after the task start. The next is due 90 steps
    // after it: counting at 89 and again one step later pins the interval to the exact step.
    g.step(24);
    ASSERT_EQ(tc::count<Duck>(), 2);
    EXPECT_EQ(c->start_play, 1);
    std::vector<Duck*> pair;
    tc::for_each<Duck>([&](Duck& d) { pair.push_back(&d); });
    EXPECT_EQ(pair[0]->dir, 0);
    EXPECT_NEAR(pair[0]->y, fw.g_y, 1e-9);
    EXPECT_GT(pair[0]->image_xscale, 0);
    EXPECT_EQ(pair[1]->dir, 1);
    EXPECT_NEAR(pair[1]->y, fw.g_y - 160 * s(), 1e-9);
    EXPECT_LT(pair[1]->image_xscale, 0);
    g.step(89);
    EXPECT_EQ(tc::count<Duck>(), 2);
    g.step(1);
    EXPECT_EQ(tc::count<Duck>(), 4);
    // The flag lives in the shared global state and not in the fixture, so it is put back for
    // whatever runs next.
    global.is_game_restart = 0;
  }
}

TEST_F(Shooting, EverySevenSpawnsEachRowCarriesItsFiveOtherColoursOnceAndTheTargetTwice) {
  enter_and_play();
  for (const auto* list : {&c->colors_list, &c->colors_list2}) {
    ASSERT_EQ(list->size(), 7u);
    EXPECT_EQ(std::count(list->begin(), list->end(), global.short_color), 2);
  }
  std::map<int, int> lower, upper;
  // Fourteen spawns are two full rounds of the seven-entry lists. Per row that gives five colours
  // twice and the target four times, 5 * 2 + 4 = 14.
  for (int spawn = 0; spawn < 14; ++spawn) {
    // The ducks already there are remembered by address, so only those made by the coming call are
    // counted. Calling spawn_ducks directly, with no step between, keeps every duck in place.
    std::vector<Duck*> before;
    tc::for_each<Duck>([&](Duck& d) { before.push_back(&d); });
    c->spawn_ducks();
    tc::for_each<Duck>([&](Duck& d) {
      if (std::find(before.begin(), before.end(), &d) != before.end()) return;
      (d.dir == 0 ? lower : upper)[d.col]++;
      EXPECT_EQ(d.cur_color, same_colour(d.col, global.short_color) ? 1 : 0);
    });
  }
  for (const auto* row : {&lower, &upper}) {
    EXPECT_EQ(row->size(), 6u);
    for (auto [col, n] : *row) EXPECT_EQ(n, same_colour(col, global.short_color) ? 4 : 2);
  }
}

TEST_F(Shooting, TheLaunchSpeedsFollowTheRawTouch) {
  const double rx = 288, ry = 700, k = 0.9;
  // The upward speed runs from 27.5 with no pull to 55 at a pull of 225 * k, here 202.5 units, and
  // is held at both ends. Half of that, 101.25, gives 27.5 + 13.75 = 41.25. Sideways speed is
  // opposite to the pull and stops at 22 either way.
  struct Case {
    double tx, ty, speed_x, speed_y;
  } cases[] = {
      {rx, ry, 0, 27.5},                     // at the rest point
      {rx, ry - 300, 0, 27.5},               // above it
      {rx, ry + 225 * k, 0, 55},             // a full pull
      {rx, ry + 900, 0, 55},                 // beyond it
      {rx, ry + 112.5 * k, 0, 41.25},        // half a pull
      {rx - 275 * k, ry, 22, 27.5},          // pulled left: flies right
      {rx + 600, ry, -22, 27.5},             // far right: full sideways speed left
  };
  for (const Case& t : cases) {
    const Short32Launch l = short_32_launch(t.tx, t.ty, rx, ry, k);
    EXPECT_NEAR(l.speed_x, t.speed_x, 1e-9) << t.tx << "," << t.ty;
    EXPECT_NEAR(l.speed_y, t.speed_y, 1e-9) << t.tx << "," << t.ty;
    EXPECT_DOUBLE_EQ(l.grav, -4);
  }
}

TEST_F(Shooting, ThePouchStaysInItsBoxWhileTheLaunchFollowsTheFinger) {
  enter_and_play();
  obj_short_32_gun& gn = gun();
  g.press(0, gn.x, gn.y);
  g.step();
  ASSERT_EQ(gn.md, 1);
  // Both drags go past the box on both axes: the first far left and down, the second far right and
  // up. Only the drawn pouch is limited; the launch below is computed from the unlimited finger
  // position.
  for (auto [tx, ty] : {std::pair{gn.x - 500, gn.y + 600}, {gn.x + 400, gn.y - 300}}) {
    g.move(0, tx, ty);
    g.step();
    EXPECT_GE(gn.drag_pos.x, gn.x - 110 - 1e-9);
    EXPECT_LE(gn.drag_pos.x, gn.x + 110 + 1e-9);
    EXPECT_GE(gn.drag_pos.y, gn.y + 20 - 1e-9);
    EXPECT_LE(gn.drag_pos.y, gn.y + 100 + 1e-9);
    // The pouch rests 20 below the gun's own point, so that is the rest point the launch is
    // measured from.
    const Short32Launch l = short_32_launch(tx, ty, gn.x, gn.y + 20, s());
    EXPECT_DOUBLE_EQ(gn.speed_x, l.speed_x);
    EXPECT_DOUBLE_EQ(gn.speed_y, l.speed_y);
    ASSERT_EQ(gn.dots.size(), 11u);
  }
}

TEST_F(Shooting, TheBallFlysThroughThePreviewPointsAndLandsOneMoveAfterTheCrosshair) {
  enter_and_play();
  clear_conveyor();
  obj_short_32_gun& gn = gun();
  g.press(0, gn.x, gn.y);
  g.step();
  g.move(0, gn.x + 60, gn.y + 120);
  g.step(2);
  // This must be a copy, because the release empties gn.dots.
  const std::vector<Pt> preview = gn.dots;
  ASSERT_EQ(preview.size(), 11u);
  g.release(0, gn.x + 60, gn.y + 120);
  g.step();
  EXPECT_TRUE(gn.dots.empty());
  EXPECT_EQ(gn.md, 0);
  Ball* b = g.first<Ball>();
  ASSERT_NE(b, nullptr);
  // The release only starts the snap-back. The ball counts as flying once the pouch has let it go,
  // which has to happen within half a second.
  ASSERT_TRUE(g.step_until([&] { return b->thr == 1; }, 30));
  // The launch step has made the first move.
  // The preview starts from where the snap-back leaves the pouch, the ball from where the
  // pouch carried it a moment before: sideways they differ by less than a unit.
  for (size_t i = 0; i < preview.size(); ++i) {
    EXPECT_NEAR(b->x, preview[i].x, 1.5) << i;
    EXPECT_NEAR(b->y, preview[i].y, 1e-6) << i;
    EXPECT_EQ(b->thr, 1);
    g.step();
  }
  // One move in the launch step and eleven in the loop make the twelve that step shows. The
  // preview has eleven points, so the landing comes one move past the last of them.
  EXPECT_EQ(b->thr, 0);
  EXPECT_EQ(b->step, 12);
  EXPECT_EQ(gn.ball_cnt, 5);  // a miss costs no hit
  EXPECT_TRUE(tc::audio().is_playing(tc::audio().lookup(snd_short_32_shot)));
  g.step(2);
  EXPECT_DOUBLE_EQ(b->speed, 30);  // flying off
  // The pouch has sunk back to its rest below the fork and eased to the middle.
  EXPECT_NEAR(gn.drag_pos.y, gn.y + 20, 1e-9);
  EXPECT_NEAR(gn.drag_pos.x, gn.x, 1.0);
}

TEST_F(Shooting, ALandingOnADuckUsesAHitOnlyTheTargetColourScores) {
  enter_and_play();
  clear_conveyor();
  const FrameworkGlobals& fw = framework_global();
  // The two ducks stand 200 apart, so a ball meant for one cannot touch the other.
  Duck& target = duck(global.short_color, fw.g_x - 100, fw.g_y);
  Duck& other = duck(other_colour(), fw.g_x + 100, fw.g_y);
  hit(other);
  EXPECT_EQ(gun().ball_cnt, 4);
  // A wrong colour costs one of the five hits but leaves score and count alone. Its hit area stays
  // on, so the same duck can cost another.
  EXPECT_DOUBLE_EQ(c->f_koef, 0);
  EXPECT_EQ(c->cnt, 0);
  EXPECT_EQ(animation_of(other), "wrong");
  EXPECT_TRUE(other.mask);  // can be hit again
  hit(other);
  EXPECT_EQ(gun().ball_cnt, 3);

  // The depth is read before the shot because a right hit pushes the duck one deeper. The ball is
  // made by hand, not through hit, since its own state is checked afterwards.
  const int depth = target.depth;
  Ball& b = landing_ball(target.x, target.y - kShort32MaskLift);
  g.step();
  EXPECT_EQ(gun().ball_cnt, 2);
  EXPECT_NEAR(c->f_koef, 0.2, 1e-9);
  EXPECT_EQ(c->cnt, 1);
  EXPECT_EQ(target.depth, depth + 1);
  EXPECT_EQ(animation_of(target), "right");
  EXPECT_FALSE(target.mask);
  EXPECT_EQ(b.destr, 1);
  // The duck goes at the end of "right", the ball once faded.
  const tc::InstRef duck_ref = target.self(), ball_ref = b.self();
  // Existence is asked through handles; the references target and b must not be used once the
  // objects are gone.
  EXPECT_TRUE(g.step_until([&] { return !tc::exists(duck_ref) && !tc::exists(ball_ref); }, 120));
  EXPECT_EQ(c->finish_g, 0);
}

// The score is the number of target ducks out of five, so 4 gives 0.8. The line is a pattern for
// the name of the closing spoken line.
struct FiveHitCase {
  int targets;
  double score;
  const char* line;
};

class FiveHits : public Shooting, public ::testing::WithParamInterface<FiveHitCase> {};

TEST_P(FiveHits, EndTheGameWhateverTheirColoursWithPraiseOnlyForFiveTargetDucks) {
  const FiveHitCase& t = GetParam();
  enter_and_play();
  clear_conveyor();
  const FrameworkGlobals& fw = framework_global();
  for (int i = 0; i < 5; ++i) {
    // The first t.targets ducks have the target colour and the rest another. With 4, ducks 0 to 3
    // score and the last one only uses up the final hit.
    Duck& d = duck(i < t.targets ? global.short_color : other_colour(), fw.g_x, fw.g_y);
    EXPECT_EQ(c->finish_g, 0);
    hit(d);
    // Every duck stands on the same spot, so the old one is removed before the next arrives, or a
    // ball could meet both.
    tc::destroy(d.self());
  }
  EXPECT_EQ(c->finish_g, 1);
  EXPECT_NEAR(c->f_koef, t.score, 1e-9);
  EXPECT_EQ(c->cnt, t.targets);
  EXPECT_EQ(gun().ball_cnt, 0);
  EXPECT_EQ(gun().mt_enable, 0);
  EXPECT_EQ(lines(t.line), 1);
}

// Four of five is the closest miss and must already lose the praise; zero shows that a game
// without any right hit ends as well.
INSTANTIATE_TEST_SUITE_P(Scores, FiveHits,
                         ::testing::Values(FiveHitCase{5, 1.0, "shorts_inspiration_[1-4]"},
                                           FiveHitCase{4, 0.8, "shorts_inspiration_5"},
                                           FiveHitCase{0, 0.0, "shorts_inspiration_5"}));

TEST_F(Shooting, ABallLandingAfterTheLastHitKnocksADuckButScoresAndEndsNothing) {
  enter_and_play();
  clear_conveyor();
  const FrameworkGlobals& fw = framework_global();
  Duck& d = duck(global.short_color, fw.g_x, fw.g_y);
  // Two balls in flight when four hits are gone: the first lands on the target and ends the
  // game, the second lands on another target one frame later.
  gun().ball_cnt = 1;
  Duck& late = duck(global.short_color, fw.g_x + 150, fw.g_y);
  landing_ball(d.x, d.y - kShort32MaskLift);
  Ball& second = landing_ball(late.x, late.y - kShort32MaskLift);
  // One move short of its end, this ball lands in the second step, when the game is already over.
  second.step = second.step_stop - 1;
  g.step();
  ASSERT_EQ(c->finish_g, 1);
  EXPECT_NEAR(c->f_koef, 0.2, 1e-9);
  // Counted after the end of the game, so the comparison below shows that the late landing adds no
  // second line.
  const int praise = lines("shorts_inspiration_.*");
  g.step();
  EXPECT_EQ(animation_of(late), "right");
  EXPECT_EQ(gun().ball_cnt, 0);
  EXPECT_NEAR(c->f_koef, 0.2, 1e-9);
  EXPECT_EQ(c->cnt, 1);
  EXPECT_EQ(lines("shorts_inspiration_.*"), praise);
  // No ball left: a press on the slingshot does nothing.
  g.tap(0, gun().x, gun().y);
  g.step(3);
  EXPECT_EQ(gun().md, 0);
}

TEST_F(Shooting, APressDuringTheSnapBackTakesTheSameBallAndAPressAfterTheLaunchMakesANewOne) {
  enter_and_play();
  clear_conveyor();
  obj_short_32_gun& gn = gun();
  g.press(0, gn.x, gn.y);
  g.step(2);
  g.move(0, gn.x, gn.y + 80);
  g.step(2);
  g.release(0, gn.x, gn.y + 80);
  g.step();
  // The case depends on this moment: the finger is up but the ball has not left the pouch yet.
  ASSERT_EQ(gn.drag_end, 1);
  g.press(0, gn.x, gn.y);
  g.step(2);
  EXPECT_EQ(tc::count<Ball>(), 1);
  EXPECT_EQ(gn.md, 1);
  g.release(0, gn.x, gn.y);
  // An empty gn.ball tells that the slingshot has handed its ball over, so the next press has to
  // create another while the first is still around.
  ASSERT_TRUE(g.step_until([&] { return !gn.ball; }, 30));
  g.press(0, gn.x, gn.y);
  g.step(2);
  EXPECT_EQ(tc::count<Ball>(), 2);
  g.release(0, gn.x, gn.y);
  g.step();
}

TEST_F(Shooting, TheSlingshotFollowsTheFingerThatTookItNotTheFirstDevice) {
  enter_and_play();
  clear_conveyor();
  obj_short_32_gun& gn = gun();
  // Finger 0 rests elsewhere; finger 1 takes the pouch.
  g.press(0, 40, 320);
  g.step();
  g.press(1, gn.x + 10, gn.y + 5);
  g.step();
  ASSERT_EQ(gn.md, 1);
  // The press point is kept as the origin of the drag. The finger then goes from (+10, +5) to
  // (-40, +60), a change of -50 and +55, which is added to the rest point 20 below the gun.
  EXPECT_DOUBLE_EQ(gn.ms_x, gn.x + 10);
  EXPECT_DOUBLE_EQ(gn.ms_y, gn.y + 5);
  g.move(1, gn.x - 40, gn.y + 60);
  g.step();
  EXPECT_NEAR(gn.drag_pos.x, gn.x - 50, 1e-9);
  EXPECT_NEAR(gn.drag_pos.y, gn.y + 20 + 55, 1e-9);
  // A second finger on the held slingshot neither steals it nor lets it go.
  g.press(2, gn.x, gn.y);
  g.step();
  g.release(2, gn.x, gn.y);
  g.step();
  EXPECT_EQ(gn.md, 1);
  // Finger 0 lifting does nothing; finger 1's lift shoots with its own point.
  g.release(0, 40, 320);
  g.step();
  EXPECT_EQ(gn.md, 1);
  // The lift comes at a lower point than the last move, so the speeds below can only match if the
  // release position itself was used.
  g.release(1, gn.x - 40, gn.y + 100);
  g.step();
  EXPECT_EQ(gn.md, 0);
  const Short32Launch l = short_32_launch(gn.x - 40, gn.y + 100, gn.x, gn.y + 20, s());
  EXPECT_DOUBLE_EQ(gn.speed_x, l.speed_x);
  EXPECT_DOUBLE_EQ(gn.speed_y, l.speed_y);
}

TEST_F(Shooting, TheIdleHintPointsAtTheFirstDuckOfAnyColourAndWaitsWhenThereIsNone) {
  enter_and_play();
  clear_conveyor();
  const double hand_x = g.hand()->x, hand_y = g.hand()->y;
  // An alarm at 1 goes off in the next step. With no duck to show it is set again to 720 steps, 12
  // s, without speaking or moving the hand.
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
  EXPECT_EQ(lines("shorts_g32_p2_blue"), 0);
  EXPECT_DOUBLE_EQ(g.hand()->x, hand_x);
  EXPECT_DOUBLE_EQ(g.hand()->y, hand_y);
  const FrameworkGlobals& fw = framework_global();
  // A duck that is not the target proves that the hint does not look at the colour.
  Duck& d = duck(other_colour(), fw.g_x + 120, fw.g_y);
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_EQ(lines("shorts_g32_p2_blue"), 1);
  EXPECT_NEAR(g.hand()->x, d.x, 1e-9);
  EXPECT_NEAR(g.hand()->y, d.y - 20, 1e-9);
  EXPECT_LT(g.hand()->image_xscale, 0);
}

TEST_F(Shooting, LeavingTheRoomStopsTheConveyor) {
  enter_and_play();
  ASSERT_TRUE(g.step_until([&] { return c->start_play == 1; }, 60));
  // The sound is looked up while the room is running, so the same asset can be asked about after
  // leaving it.
  const tc::SoundAsset conveyor = tc::audio().lookup(snd_short_32_duck_conveyor);
  EXPECT_TRUE(tc::audio().is_playing(conveyor));
  g.world().goto_room(rm_short(12));
  g.step(2);
  EXPECT_FALSE(tc::audio().is_playing(conveyor));
}


using tc::test::FilesWithout;

TEST(ShootingDamaged, WithoutTheDuckSkeletonAndTheBallPictureTheGameStillPlaysToItsEnd) {
  FrameworkGame g({.os_type = 0});
  add_short_rooms(g.world());
  // The files are hidden and the log capture is running before the room starts, so the very first
  // load attempts already fail and are recorded.
  FilesWithout files({"shorts/short_32/short_33.json", "shorts/short_32/ball.png"}, g.save_dir());
  tc::LogCapture log;
  g.start(rm_short(32));
  auto* c = g.controller<obj_short_32_contr>();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(g.step_until([&] { return tc::count<obj_short_32_duck>() > 0; }, 60 * 30));
  // The ducks arrive two at a time, yet the failed load is reported once.
  EXPECT_EQ(log.count("sprite load error: shorts/short_32/short_33.json"), 1);
  obj_short_32_gun& gn = *c->gun;
  // Shots at nothing, then five hits on the stand-in ducks as they pass the middle.
  g.press(0, gn.x, gn.y);
  g.step(2);
  g.release(0, gn.x, gn.y);
  ASSERT_TRUE(g.step_until([&] { return tc::count<obj_short_32_ball>() > 0 &&
                                        g.first<obj_short_32_ball>()->bounced == 1; }, 60));
  EXPECT_EQ(log.count("sprite load error: shorts/short_32/ball.png"), 1);
  EXPECT_EQ(named_picture("spr_short_32_ball"), fallback_picture());
  int shots = 0;
  // The cap of 20 ends the loop if landings on the fallback picture stop counting as hits.
  while (c->finish_g == 0 && shots < 20) {
    ASSERT_TRUE(g.step_until([&] { return g.first<obj_short_32_duck>() != nullptr; }, 120));
    obj_short_32_duck* d = g.first<obj_short_32_duck>();
    // The duck is stopped first, then a ball due to land is planted on its hit square, as the
    // fixture's landing_ball does.
    d->duck_speed = 0;
    auto b = tc::create<obj_short_32_ball>(d->x, d->y - kShort32MaskLift, kShort32BallDepth);
    b->gun = c->gun;
    b->thr = 1;
    b->step = b->step_stop;
    b->speed_y = b->grav = 0;
    const tc::InstRef shot_duck = d->self();
    g.step();
    // Removing the shot duck makes the next round pick a different one, or wait for the next pair.
    // The handle is taken before the step, since the duck may not outlive it.
    tc::destroy(shot_duck);
    ++shots;
  }
  // Exactly five shows that each planted ball used one hit and that the earlier shot from the
  // slingshot used none.
  EXPECT_EQ(shots, 5);
  EXPECT_EQ(c->finish_g, 1);
  ASSERT_NE(g.panel(), nullptr);
  EXPECT_EQ(g.panel()->game_finish, 1);
}

}  // namespace
}  // namespace game::test
