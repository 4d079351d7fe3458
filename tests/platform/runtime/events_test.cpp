// Event order within a frame, alarms, create-time visibility of fields.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

// Recorder instances share this one list, so its order is the delivery order across instances as
// well as within one. It outlives each test, which is why the fixture clears it in SetUp.
std::vector<std::string> g_log;

class Recorder : public Instance {
  TC_KIND(Recorder, Instance)
 public:
  std::string tag = "r";
  // Holds what value was when the create event ran; -1 means the event has not run, which keeps
  // that case apart from a value of 0.
  int seen_in_create = -1;
  int value = 0;
  void on_create() override {
    seen_in_create = value;
    // Tests set tag only after create returns, so this entry carries the default tag "r".
    g_log.push_back(tag + ":create");
  }
  void on_async(const AsyncMap& m) override { g_log.push_back(tag + ":async:" + m.value("k", "")); }
  void on_begin_step() override { g_log.push_back(tag + ":begin"); }
  void on_alarm(int n) override { g_log.push_back(tag + ":alarm" + std::to_string(n)); }
  void on_key_press(int k) override { g_log.push_back(tag + ":key" + std::to_string(k)); }
  void on_step() override { g_log.push_back(tag + ":step"); }
  void on_end_step() override { g_log.push_back(tag + ":end"); }
  void on_draw() override { g_log.push_back(tag + ":draw"); }
  void on_draw_end() override { g_log.push_back(tag + ":drawend"); }
  void on_draw_gui() override { g_log.push_back(tag + ":gui"); }
  void on_post_draw() override { g_log.push_back(tag + ":post"); }
  void on_room_start() override { g_log.push_back(tag + ":roomstart"); }
  void on_room_end() override { g_log.push_back(tag + ":roomend"); }
  void on_destroy() override { g_log.push_back(tag + ":destroy"); }
  void on_cleanup() override { g_log.push_back(tag + ":cleanup"); }
};

class RuntimeEvents : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  test::TestGame game;
};

TEST_F(RuntimeEvents, OneFrameDeliversEventsInTheDocumentedOrder) {
  game.add_room("rm_a", 0);
  game.start(0);
  auto r = create<Recorder>(0, 0);
  // A count of 1 runs out in the next frame, so the alarm falls inside the single step under test.
  r->alarm[3] = 1;
  game.world().post_async({{"k", "v"}});
  game.key_down(kKeyBack);
  // Drops the "r:create" entry, leaving just what the one frame delivers.
  g_log.clear();
  game.step();
  // The posted notice comes before begin step, and the alarm and key come between begin step and
  // step. kKeyBack shows up as 8.
  std::vector<std::string> want = {"r:async:v", "r:begin", "r:alarm3", "r:key8", "r:step",
                                   "r:end",     "r:draw",  "r:drawend", "r:gui", "r:post"};
  EXPECT_EQ(g_log, want);
}

TEST_F(RuntimeEvents, DrawRunsHighestDepthFirstAndTiesKeepCreationOrder) {
  game.add_room("rm_a", 0);
  game.start(0);
  auto a = create<Recorder>(0, 0, 5);
  a->tag = "a";
  auto b = create<Recorder>(0, 0, -5);
  b->tag = "b";
  auto c = create<Recorder>(0, 0, 5);
  c->tag = "c";
  // Depth 0 would put this one between c and b if it were drawn, so its absence from the result
  // shows that invisible instances are skipped.
  auto hidden = create<Recorder>(0, 0, 0);
  hidden->tag = "h";
  hidden->visible = false;
  g_log.clear();
  game.step();
  std::vector<std::string> draws;
  // The suffix must match to the end of the entry: "a:draw" is kept, while "a:drawend" is left
  // out.
  for (auto& s : g_log)
    if (s.ends_with(":draw")) draws.push_back(s);
  EXPECT_EQ(draws, (std::vector<std::string>{"a:draw", "c:draw", "b:draw"}));
}

class Rearm : public Instance {
  TC_KIND(Rearm, Instance)
 public:
  std::vector<uint64_t> fired;
  int rearm_times = 2;
  void on_alarm(int) override {
    fired.push_back(world().frame());
    // The count is tested before it drops: 2 and 1 re-arm, 0 does not, so there are three firings
    // in all. A count of 3 set in frame 1 comes due in frame 4, because the frame that sets it
    // does not use up any of it.
    if (rearm_times-- > 0) alarm[0] = 3;
  }
};

TEST_F(RuntimeEvents, AlarmsFireAfterTheirCountAndCanRearmInTheirHandler) {
  game.add_room("rm_a", 0);
  game.start(0);
  auto r = create<Rearm>(0, 0);
  r->alarm[0] = 1;  // set before frame 1: fires in frame 1
  // Runs well past frame 7, so a fourth firing would show up in the list.
  game.step(20);
  EXPECT_EQ(r->fired, (std::vector<uint64_t>{1, 4, 7}));
  // An alarm that has fired and was not set again rests at -1.
  EXPECT_EQ(r->alarm[0], -1);
}

TEST_F(RuntimeEvents, CreateEventRunsBeforeCreateReturnsAndSeesNoLaterFields) {
  game.add_room("rm_a", 0);
  game.start(0);
  auto r = create<Recorder>(10, 20, 3);
  // Assigned after the create event has already run, so seen_in_create keeps the default 0 and not
  // 7.
  r->value = 7;
  EXPECT_EQ(g_log.back(), "r:create");
  EXPECT_EQ(r->seen_in_create, 0);
  EXPECT_EQ(r->xstart, 10);
  EXPECT_EQ(r->ystart, 20);
  EXPECT_EQ(r->depth, 3);
}

class Mover : public Instance {
  TC_KIND(Mover, Instance)
};

// y grows downwards: direction 90 at speed 2 takes y from 100 to 98.
TEST_F(RuntimeEvents, SpeedDirectionAndGravityMoveAfterTheStep) {
  game.add_room("rm_a", 0);
  game.start(0);
  auto m = create<Mover>(100, 100);
  m->speed = 2;
  m->direction = 90;  // up the screen
  game.step();
  EXPECT_NEAR(m->x, 100, 1e-9);
  EXPECT_NEAR(m->y, 98, 1e-9);
  // Removes the upward motion, so the vertical speed below comes from gravity alone.
  m->speed = 0;
  m->gravity = 0.5;  // pulls down
  game.step(2);
  // Gravity is added to the speed before the move: the first step makes the speed 0.5 and y 98.5,
  // the second makes them 1.0 and 99.5. Moving first would end at 98.5.
  EXPECT_NEAR(m->y, 98 + 0.5 + 1.0, 1e-9);
  EXPECT_NEAR(m->vspeed(), 1.0, 1e-9);
}

}  // namespace

namespace {
class Animated : public tc::Instance {
  TC_KIND(Animated, tc::Instance)
 public:
  int ends = 0;
  void on_animation_end(int track, const std::string& name) override {
    EXPECT_EQ(track, -1);
    EXPECT_EQ(name, "");
    ++ends;
  }
};

// At half a frame per step, seven steps reach 3.5, still inside the four frames; the eighth
// reaches 4.0, which wraps to 0 and sends one end notice. A picture whose frame count is 0 neither
// advances nor sends a notice.
TEST(RuntimeSprites, FramesAdvanceWrapWithAnEndNoticeAndNonPicturesStayPut) {
  tc::test::TestGame game;
  game.add_room("rm_a", 0);
  game.start(0);
  // Picture 5 has four frames; picture 9 is no framed picture (a skeleton, say).
  game.world().set_frame_counter([](int pic) { return pic == 5 ? 4 : 0; });
  auto a = tc::create<Animated>(0, 0);
  a->sprite_index = 5;
  a->image_speed = 0.5;
  auto s = tc::create<Animated>(0, 0);
  s->sprite_index = 9;
  game.step(7);
  EXPECT_NEAR(a->image_index, 3.5, 1e-9);
  EXPECT_EQ(a->ends, 0);
  game.step();  // 4.0 wraps to frame 0
  EXPECT_NEAR(a->image_index, 0, 1e-9);
  EXPECT_EQ(a->ends, 1);
  EXPECT_EQ(s->image_index, 0);
  EXPECT_EQ(s->ends, 0);
}
}  // namespace

namespace {
class Chain : public tc::Instance {
  TC_KIND(Chain, tc::Instance)
 public:
  std::vector<std::pair<int, uint64_t>> fired;
  void on_alarm(int n) override {
    fired.emplace_back(n, tc::world().frame());
    if (n == 0) {
      // Armed in frame 1, so it is due in frame 4. Alarm 5 comes after alarm 0 in the same pass;
      // if that pass also counted it down, it would fire in frame 3.
      alarm[5] = 3;  // a later alarm armed from an earlier one's handler
      // Replaces a count that would have run out in this very frame, so alarm 7 is silent in frame
      // 1 and fires in frame 3.
      alarm[7] = 2;  // re-arms an alarm that was also due this frame
    }
    // Alarm 2 has already been passed in frame 1, so it fires in frame 2.
    if (n == 9) alarm[2] = 1;  // an earlier alarm armed from a later one's handler
  }
};

TEST(RuntimeAlarms, AnAlarmArmedByAnotherFiresExactlyItsCountLater) {
  tc::test::TestGame game;
  game.add_room("rm_a", 0);
  game.start(0);
  auto c = tc::create<Chain>(0, 0);
  c->alarm[0] = 1;
  c->alarm[7] = 1;
  c->alarm[9] = 1;
  game.step(6);
  // Pairs of alarm number and frame. Within a frame the lower alarm number goes first, as 0 and 9
  // do in frame 1.
  std::vector<std::pair<int, uint64_t>> want = {{0, 1}, {9, 1}, {2, 2}, {7, 3}, {5, 4}};
  EXPECT_EQ(c->fired, want);
}
}  // namespace

namespace {
// Kinds that handle the step event in each way a class can: itself, through its parent
// kind, through a class with no descriptor of its own; and one that leaves it to Instance.
std::vector<std::string> g_steps;

class Stepper : public tc::Instance {
  TC_KIND(Stepper, tc::Instance)
 public:
  std::string tag;
  void on_step() override { g_steps.push_back(tag); }
};
// Adds no handler of its own; the step event must reach the one inherited from Stepper.
class StepperChild : public Stepper {
  TC_KIND(StepperChild, Stepper)
};
class Quiet : public tc::Instance {
  TC_KIND(Quiet, tc::Instance)
 public:
  void on_end_step() override { g_steps.push_back("quiet:end"); }
};
// No TC_KIND: it reads as Quiet, yet handles the step itself.
class LoudQuiet : public Quiet {
 public:
  void on_step() override { g_steps.push_back("loud"); }
};

TEST(RuntimeEventSkipping, EveryClassThatHandlesAnEventHearsItThroughDestroysAndReclaims) {
  tc::test::TestGame game;
  game.add_room("rm_a", 0);
  game.start(0);
  auto a = tc::create<Stepper>(0, 0);
  a->tag = "a";
  tc::create<Quiet>(0, 0);
  auto b = tc::create<StepperChild>(0, 0);
  b->tag = "b";
  tc::create<LoudQuiet>(0, 0);
  g_steps.clear();
  game.step();
  // Step entries follow creation order and precede the end-step ones. Quiet adds nothing to the
  // step part, and "quiet:end" appears twice because LoudQuiet inherits that handler.
  EXPECT_EQ(g_steps, (std::vector<std::string>{"a", "b", "loud", "quiet:end", "quiet:end"}));
  tc::destroy(a);
  game.step();  // reclaims a: the instances behind it move up
  // Created after the reclaim, so c must be heard after the older instances, even if it takes over
  // the place that a left.
  auto c = tc::create<Stepper>(0, 0);
  c->tag = "c";
  g_steps.clear();
  game.step();
  EXPECT_EQ(g_steps, (std::vector<std::string>{"b", "loud", "c", "quiet:end", "quiet:end"}));
}
}  // namespace
