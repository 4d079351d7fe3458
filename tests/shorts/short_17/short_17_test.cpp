// Short 17, ice cream for the tongue, played as a child plays it: the three ice creams, the
// tongue held, pulled and aimed with a finger, the licks that add up stage by stage, the first
// ice cream licked away deciding the game once, and what the tongue leaves at room end.
#include <cmath>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"
#include "shorts/short_17/short_17.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Ice = obj_short_17_ice;
using Tongue = obj_short_17_tongue;

// The fixture plays the tongue game through simulated presses, moves and releases, stepping the
// world after each so that the game has reacted before a check reads it. enter() must run first,
// because it starts the room and fills the controller and tongue pointers that the other helpers
// use. A test then waits for playable(), holds the tongue, aims it and steps until a condition
// holds. hold() records the press point in hx and hy, and later moves and releases are measured
// from it. Some tests skip the finger and call an ice cream's lick() directly to reach a late
// stage quickly.
class IceCream : public ::testing::Test {
 protected:
  IceCream() { add_short_rooms(g.world()); }
  // The sprite loader is shared beyond this fixture and one test replaces it. Clearing it here
  // also covers a test that returns early from a failed assertion.
  ~IceCream() override { set_sprite_file_loader({}); }

  void enter() {
    g.start(rm_short(17));
    c = g.controller<obj_short_17_contr>();
    ASSERT_NE(c, nullptr);
    t = c->tongue.get();
    ASSERT_NE(t, nullptr);
  }
  // The tongue is disabled when the room opens, so a test that needs the finger waits here for at
  // most 1800 steps, which is 30 seconds at 60 steps a second.
  bool playable() { return g.step_until([&] { return t->mt_enable == 1; }, 60 * 30); }
  Ice& ice(size_t i) { return *c->ices[i]; }
  Ice& target() { return *c->target_ice(); }
  // Gives the first ice cream in the list that is not the target, compared by address and not by
  // colour. The return after the loop serves the case where no such ice cream is found.
  Ice& distractor() {
    for (auto& r : c->ices)
      if (r.get() != c->target_ice()) return *r;
    return *c->ices[0];
  }
  double s() const { return global.g_scale; }
  // A finger on the tongue a little above its root.
  void hold(int device = 0) {
    // The press point is kept because the pull is the height of the finger above this press, not
    // above the tongue's root. The step lets the tongue take the press before the finger moves.
    hx = t->x;
    hy = t->y - 80 * s();
    g.press(device, hx, hy);
    g.step();
  }
  // Moves the finger so that the tip comes just above the ice cream's base, leaning to it.
  void aim_at(const Ice& i, int device = 0) {
    const FrameworkGlobals& fw = framework_global();
    // Inverts the tip formula t_y = g_y - 0.65 * dist + 180 * scale. With a scale of 1 and a base
    // at g_y + 70, the wanted tip is g_y + 60, so dist is 120 / 0.65, about 184.6.
    const double dist = (fw.g_y + 180 * s() - (i.y - 10 * s())) / 0.65;
    // A sideways offset of 400 exceeds what the lean can follow, so the tongue leans to its limit
    // of 25 and the tip shifts by 7 * 25 = 175 units. The margin of 1 lets the middle ice cream
    // count as straight ahead despite rounding.
    const double side = i.x < fw.g_x - 1 ? -400 : i.x > fw.g_x + 1 ? 400 : 0;
    g.move(device, t->x + side, hy - dist);
    g.step();
  }
  // Holds the tongue on the ice cream until `done` holds.
  bool lick_until(const Ice& i, const std::function<bool()>& done, int limit = 60 * 10) {
    // The order matters: aim_at() measures from the hy that hold() sets. The finger stays down
    // afterwards, so the caller must let go before holding again.
    hold();
    aim_at(i);
    return g.step_until(done, limit);
  }
  // The release is reported at the press point, even if the finger has moved since. The retraction
  // test shows that this does not change the lean.
  void let_go(int device = 0) {
    g.release(device, hx, hy);
    g.step();
  }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().lookup(sound)); }
  // Counts the sound objects now in the world whose whole name matches the pattern. A partial
  // match does not count, so the number also shows whether a line was started twice.
  int lines(const std::string& pattern) {
    const std::regex re(pattern);
    int n = 0;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { n += std::regex_match(f.name, re); });
    return n;
  }

  FrameworkGame g;
  obj_short_17_contr* c = nullptr;
  Tongue* t = nullptr;
  double hx = 0, hy = 0;
};

TEST_F(IceCream, ThreeIceCreamsOneOfTheTargetColourAndAFrozenTongueBelowThem) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"ice_cream_for_tongue":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  const double gx = framework_global().g_x, gy = framework_global().g_y;
  int targets = 0;
  std::set<int> colours;
  for (size_t i = 0; i < kIceCount; ++i) {
    Ice& k = ice(i);
    EXPECT_EQ(k.num, static_cast<int>(i));
    EXPECT_NEAR(k.x, gx - 200 * s() + 200 * s() * i, 1e-9);
    EXPECT_NEAR(k.y, gy + 70 * s(), 1e-9);
    EXPECT_EQ(k.depth, -2);
    EXPECT_EQ(k.col, c->colors_list[i]);
    // The target and the distractors alike must differ from these three colours, compared with
    // same_colour and not by plain equality.
    for (int banned : {16774895, 16710511, 16701551}) EXPECT_FALSE(same_colour(k.col, banned));
    targets += same_colour(k.col, global.short_color);
    colours.insert(k.col);
    const std::string n = std::to_string(i);
    EXPECT_EQ(k.sprite_index, named_picture("spr_short_17_ice_" + n));
    EXPECT_EQ(k.spr_stages[9], named_picture("spr_short_17_ice9_" + n));
    EXPECT_EQ(k.spr_stick, named_picture("spr_short_17_ice_stick_" + n));
    EXPECT_EQ(k.spr_light, named_picture("spr_short_17_ice_light_" + n));
    // A lost picture gives the fallback on both sides of the comparisons above, which would then
    // pass. This line proves that the last stage found a real picture.
    EXPECT_NE(k.spr_stages[9], fallback_picture());
  }
  EXPECT_EQ(targets, 1);
  EXPECT_EQ(colours.size(), 3u);
  EXPECT_NEAR(t->x, gx, 1e-9);
  EXPECT_NEAR(t->y, gy + 360 * s(), 1e-9);
  EXPECT_EQ(t->depth, -3);
  // Before play starts the tongue neither accepts a finger nor animates. Both values change
  // together once playable() succeeds.
  EXPECT_EQ(t->mt_enable, 0);
  EXPECT_DOUBLE_EQ(t->image_speed, 0);
  EXPECT_EQ(t->col, 16777215);
  EXPECT_TRUE(playing("snd_short_17_idle"));
  obj_short_hand_help* h = g.hand();
  EXPECT_DOUBLE_EQ(h->image_xscale, -s());
  EXPECT_DOUBLE_EQ(h->image_yscale, -s());
  EXPECT_DOUBLE_EQ(h->image_angle, -38);

  ASSERT_TRUE(playable());
  EXPECT_DOUBLE_EQ(t->image_speed, 1);
  EXPECT_EQ(c->is_bar_show, 1);
  EXPECT_EQ(lines("shorts_g17_p2_blue"), 1) << "the task line";
}

// Where the finger goes after pressing the tongue, and what lean, pull and stretch it gives.
struct AimCase {
  const char* what;
  double dx, dy;  // from the press, room units
  double dir, dist;
};

// The base fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class IceCreamAim : public IceCream, public ::testing::WithParamInterface<AimCase> {};

TEST_P(IceCreamAim, TheFingerLeansAndPullsTheTongueWithinItsLimits) {
  const AimCase k = GetParam();
  enter();
  ASSERT_TRUE(playable());
  hold();
  g.move(0, hx + k.dx, hy + k.dy);
  g.step();
  EXPECT_EQ(t->press, 1);
  EXPECT_NEAR(t->dir, k.dir, 1e-6) << k.what;
  EXPECT_NEAR(t->image_angle, k.dir, 1e-6);
  EXPECT_NEAR(t->dist, k.dist, 1e-6) << k.what;
  // The stretch adds the lean to the pull. Far right and high gives (200 + 25) / 290, about 0.776.
  EXPECT_NEAR(t->y_s, (k.dist + std::fabs(k.dir)) / 290, 1e-9) << k.what;
  const FrameworkGlobals& fw = framework_global();
  // A positive lean points left, hence the minus sign: a lean of -25 puts the tip 175 units right
  // of g_x. The pull moves the tip up by only 0.65 of its length.
  EXPECT_NEAR(t->t_x, fw.g_x - 7 * k.dir, 1e-6);
  EXPECT_NEAR(t->t_y, fw.g_y - 0.65 * k.dist + 180 * s(), 1e-6);
}

// The cases pin the limits. The lean stays within 25 either way, and a finger below the press
// point gives a pull of 0, not a negative one. The longest pull is 280 plus the size of the lean,
// so it is 280 straight up but 305 at full lean.
INSTANTIATE_TEST_SUITE_P(
    Fingers, IceCreamAim,
    ::testing::Values(AimCase{"straight up", 0, -100, 0, 100},
                      AimCase{"sideways without pulling", -300, 0, 25, 0},
                      AimCase{"far right and high", 400, -200, -25, 200},
                      AimCase{"below the root, left", -60, 300, 25, 0},
                      AimCase{"below the root, right", 60, 300, -25, 0},
                      AimCase{"pulled past the limit", 0, -500, 0, 280},
                      AimCase{"pulled past the limit, leaning", -900, -700, 25, 305}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST_F(IceCream, AfterTheReleaseTheTongueIsBackInTenStepsButKeepsItsLean) {
  enter();
  ASSERT_TRUE(playable());
  hold();
  g.move(0, hx - 50, hy - 200);
  g.step();
  const double dir = t->dir;
  ASSERT_GT(dir, 0);
  let_go();
  EXPECT_EQ(t->press, 0);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 1);
  // The step inside let_go() is the first of the ten, so nine more complete the retraction.
  g.step(9);
  EXPECT_DOUBLE_EQ(t->dist, 0) << "ten steps of retraction";
  EXPECT_DOUBLE_EQ(t->y_s, 0);
  EXPECT_DOUBLE_EQ(t->cnt, 1);
  // Only the pull returns to zero. The lean stays, so the resting tip is still shifted sideways by
  // 7 units for each unit of lean.
  EXPECT_DOUBLE_EQ(t->dir, dir);
  EXPECT_NEAR(t->t_x, framework_global().g_x - 7 * dir, 1e-9);
}

// With no pull the tip rests at g_y + 180 * scale while the bases are at g_y + 70 * scale. The gap
// of 110 * scale must stay larger than the lick radius, or an untouched tongue would lick.
TEST_F(IceCream, TheTongueAtRestReachesNoIceCream) {
  enter();
  ASSERT_TRUE(playable());
  g.step(60);
  EXPECT_NEAR(t->t_y, framework_global().g_y + 180 * s(), 1e-9);
  for (auto& r : c->ices) {
    EXPECT_EQ(r->cnt, 0);
    EXPECT_GT(t->t_y - kLickRadius, r->y) << "the tip's circle lies below the bases";
  }
  EXPECT_EQ(t->anim, "idle2");
}

TEST_F(IceCream, LicksAddUpPerIceCreamAndOnlyTheTargetMovesTheGauge) {
  enter();
  ASSERT_TRUE(playable());
  Ice& d = distractor();
  // Five licks stop short of a full stage, which lets the test leave in the middle of one and
  // check that the count survives.
  ASSERT_TRUE(lick_until(d, [&] { return d.cnt == 5; }));
  EXPECT_EQ(t->anim, "action");
  EXPECT_EQ(t->col, d.col);
  EXPECT_EQ(tc::skeleton_of(*t)->slot_colour("slot_3_0"), d.col);
  EXPECT_TRUE(playing("snd_short_17_lick"));
  EXPECT_FALSE(playing("snd_short_17_idle"));
  let_go();
  // Twenty steps outlast the ten-step retraction, so the tip has left the ice cream and the idle
  // animation and sound are back.
  g.step(20);
  // The count may pass 5 while the tongue draws back, so the test checks a lower bound and not an
  // exact value.
  const int kept = d.cnt;
  EXPECT_GE(kept, 5) << "leaving does not reset the count";
  EXPECT_EQ(d.stage, 0);
  EXPECT_EQ(t->anim, "idle");
  EXPECT_TRUE(playing("snd_short_17_idle"));
  EXPECT_FALSE(playing("snd_short_17_lick"));
  ASSERT_TRUE(lick_until(d, [&] { return d.stage == 1; }));
  // Completing a stage starts the count again from 0; licks are carried over between visits but
  // not between stages.
  EXPECT_EQ(d.cnt, 0);
  EXPECT_EQ(d.sprite_index, d.spr_stages[1]);
  EXPECT_EQ(c->correct_answ_cnt, 0) << "a distractor leaves the gauge";
  let_go();
  g.step(20);

  Ice& k = target();
  ASSERT_TRUE(lick_until(k, [&] { return k.stage == 2; }));
  // The gauge counts completed stages of the target, not single licks: two stages give 2, and the
  // distractor's earlier stage adds nothing.
  EXPECT_EQ(c->correct_answ_cnt, 2);
  EXPECT_EQ(c->gauge_count(), 2);
  EXPECT_EQ(tc::skeleton_of(*t)->slot_colour("slot_3_0"), k.col) << "it takes the new colour";
}

TEST_F(IceCream, TheHighlightFollowsTheStageTable) {
  enter();
  for (size_t i = 0; i < kIceCount; ++i) {
    Ice& k = ice(i);
    const int last = Ice::last_light(k.num);
    // The last stage that has its own highlight, by ice cream. The middle one, number 1, has a
    // highlight up to stage 4 and none from stage 5 on; number 0 has none after its first stage.
    const int lasts[kIceCount] = {0, 4, 5};
    EXPECT_EQ(last, lasts[i]);
    for (int stage = 1; stage <= kIceStages; ++stage) {
      // One lick short of a full stage, so the single call below completes it. No world step runs
      // in this loop, so the end countdown cannot fire at the ninth stage.
      k.cnt = kLicksPerStage - 1;
      k.lick();
      ASSERT_EQ(k.stage, stage);
      const int light = stage > last ? tc::kNoPicture
                                     : named_picture("spr_short_17_ice_light" +
                                                     std::to_string(stage) + "_" + std::to_string(i));
      EXPECT_EQ(k.spr_light, light) << "ice " << i << " stage " << stage;
    }
  }
}

// The first ice cream licked away, and the score, the line and the progress it gives.
struct EndCase {
  bool target_first;
  int target_stage_before;  // the target's stage when the end starts
  double score;
  const char* line;
  const char* report;
};

class IceCreamEnd : public IceCream, public ::testing::WithParamInterface<EndCase> {};

// Checks the whole end: the last lick starts a five-step countdown, and only when it runs out are
// the score, the line and the progress settled. Until then the tongue keeps working.
TEST_P(IceCreamEnd, TheFirstIceCreamLickedAwayDecidesTheGameFiveStepsLater) {
  const EndCase k = GetParam();
  enter();
  ASSERT_TRUE(playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  Ice& target_ice = target();
  Ice& last = k.target_first ? target_ice : distractor();
  for (int st = 0; st < k.target_stage_before; ++st) {
    target_ice.cnt = kLicksPerStage - 1;
    target_ice.lick();
  }
  last.stage = 8;
  last.cnt = 0;
  // Setting the stage by hand bypasses the gauge, so the eight finished stages are entered here
  // too. The ninth, licked with the finger, then completes the count.
  if (k.target_first) c->correct_answ_cnt = 8;
  ASSERT_TRUE(lick_until(last, [&] { return last.stage == 9; }));
  EXPECT_EQ(last.alarm[kIceAlarmEnd], 5);
  g.step(3);
  EXPECT_EQ(c->finish_g, 0);
  EXPECT_EQ(t->mt_enable, 1) << "the tongue still works until the end";
  EXPECT_EQ(t->anim, "action");
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 5));
  EXPECT_DOUBLE_EQ(c->f_koef, k.score);
  EXPECT_EQ(lines(k.line), 1);
  EXPECT_EQ(t->mt_enable, 0);
  EXPECT_DOUBLE_EQ(t->dist, 0);
  EXPECT_DOUBLE_EQ(t->y_s, 0);
  EXPECT_EQ(t->press, 0);
  EXPECT_TRUE(playing("snd_short_17_idle"));
  EXPECT_FALSE(playing("snd_short_17_lick"));
  EXPECT_EQ(g.hand(), nullptr) << "the last decision retires the hand";
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, k.score, 1),
              1e-9);
  // The finger still down moves nothing now.
  const double dist = t->dist;
  // A pull of 300 would be plainly visible if the tongue still followed the finger, so an
  // unchanged dist proves that the end has cut it off.
  g.move(0, hx, hy - 300);
  g.step(3);
  EXPECT_DOUBLE_EQ(t->dist, dist);
  let_go();

  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", std::string(R"({"game_progress":{"ice_cream_for_tongue":")") +
                                            k.report + "\"}}"),
            1);
  EXPECT_FALSE(playing("snd_short_17_idle")) << "the room end stops the loops";
}

// The last case has the target one stage from gone when the distractor disappears. It still scores
// 0, since nearly finishing the target earns no part of the score.
INSTANTIATE_TEST_SUITE_P(
    Ends, IceCreamEnd,
    ::testing::Values(EndCase{true, 0, 1, "shorts_inspiration_[1-4]", "1"},
                      EndCase{false, 0, 0, "shorts_inspiration_5", "0"},
                      EndCase{false, 8, 0, "shorts_inspiration_5", "0"}),
    [](const auto& info) {
      return std::string(info.param.target_first ? "target" : "distractor") + "_first_target_at_" +
             std::to_string(info.param.target_stage_before);
    });

TEST_F(IceCream, ASecondIceCreamLickedAwayInTheLastStepsChangesNothingAndTheEndRunsOnce) {
  enter();
  ASSERT_TRUE(playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  Ice& d = distractor();
  Ice& k = target();
  for (int st = 0; st < 8; ++st) {
    k.cnt = kLicksPerStage - 1;
    k.lick();
  }
  ASSERT_EQ(c->correct_answ_cnt, 8);
  d.stage = 8;
  d.cnt = kLicksPerStage - 1;
  d.lick();
  ASSERT_EQ(d.stage, 9);
  // One step separates the two endings, so the second ice cream goes while the first one's
  // five-step countdown is still running.
  g.step();
  k.cnt = kLicksPerStage - 1;
  k.lick();
  ASSERT_EQ(k.stage, 9);
  EXPECT_EQ(c->correct_answ_cnt, 8) << "the lost game never reads as all nine";
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 10));
  // Ten more steps outlast any five-step countdown the second ice cream could have started. A
  // second end would show up as another line or another change of progress.
  g.step(10);
  EXPECT_DOUBLE_EQ(c->f_koef, 0);
  EXPECT_EQ(lines("shorts_inspiration_5"), 1);
  EXPECT_EQ(lines("shorts_inspiration_[1-4]"), 0) << "no praise for a score of 0";
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 0, 1), 1e-9)
      << "the progress moved once";
}

TEST_F(IceCream, TheTongueFollowsTheFingerThatHoldsItNotTheFirstDevice) {
  enter();
  ASSERT_TRUE(playable());
  // Finger 0 rests on the counter beside the tongue; finger 1 takes the tongue.
  g.press(0, t->x + 250, t->y - 60 * s());
  g.step();
  hold(1);
  EXPECT_EQ(t->press, 1);
  EXPECT_DOUBLE_EQ(t->press_y, hy);
  g.move(1, hx, hy - 150);
  g.move(0, t->x + 250, t->y - 400);
  g.step();
  // Finger 1 went straight up by 150, giving that pull and no lean. Finger 0 is 250 to the right,
  // so following it would have leaned the tongue.
  EXPECT_NEAR(t->dist, 150, 1e-9);
  EXPECT_NEAR(t->dir, 0, 1e-9);
  // Lifting the other finger lets nothing go.
  g.release(0, t->x + 250, t->y - 400);
  g.step();
  EXPECT_EQ(t->press, 1);
  let_go(1);
  EXPECT_EQ(t->press, 0);
}

TEST_F(IceCream, TheIdleHintDragsFromAboveTheTongueToTheTargetIceCream) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(playable());
  // The hint is due after 12 seconds, so a limit of 13 leaves a second to spare. The next one is
  // then armed for 14 seconds.
  ASSERT_TRUE(g.step_until([&] { return g.hand()->state == 2; }, 13 * 60));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 14 * 60, 1);
  obj_short_hand_help* h = g.hand();
  EXPECT_EQ(h->help_snd, "shorts_g17_p2_blue");
  EXPECT_NEAR(h->x, t->x, 1e-6);
  EXPECT_NEAR(h->y, t->y - 200 * s(), 1e-6);
  EXPECT_NEAR(h->x_dest, target().x, 1e-9);
  EXPECT_NEAR(h->y_dest, target().y - 100 * s(), 1e-9);
  EXPECT_DOUBLE_EQ(h->image_angle, -38);
  // Holding the tongue hides the hand and cancels the hint.
  hold();
  // An alarm of -1 is not running. Letting the tongue go is what starts the wait again.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
}

TEST_F(IceCream, TheSurfaceHoldsTheWholeTongueAtItsLongestAndIsMadeOnce) {
  enter();
  ASSERT_TRUE(playable());
  tc::Renderer& r = tc::renderer();
  ASSERT_TRUE(r.surface_exists(t->surf));
  const tc::SurfaceId first = t->surf;
  const int w = r.surface_width(first), h = r.surface_height(first);
  EXPECT_EQ(w, static_cast<int>(std::ceil(t->spr_w)));
  // At the longest stretch, every frame of every animation lies inside the surface as drawn.
  hold();
  // This is the farthest aim, with a lean of 25 and a pull of 305, giving the largest stretch of
  // 330 / 290.
  g.move(0, hx - 900, hy - 700);
  g.step();
  ASSERT_NEAR(t->y_s, 330.0 / 290, 1e-9);
  tc::Skeleton* sk = tc::skeleton_of(*t);
  const double most = 0.95 * s() + 330.0 / 290;
  for (const char* a : {"idle2", "idle", "action"}) {
    sk->set_animation(0, a);
    for (double f = 0; f < sk->frame_count(0); f += 1) {
      sk->set_frame(0, f);
      tc::Placement at;
      at.x = w / 2.0;
      // The root stands above the bottom edge by the part of the tongue below it, scaled by the
      // largest stretch. A shorter offset would cut that part off at the bottom, a longer one
      // would cost room at the top.
      at.y = h - 1 - kTongueBelow * most;
      at.xscale = s();
      at.yscale = t->skeleton_yscale();
      std::optional<tc::Box> b = sk->bounds(at);
      ASSERT_TRUE(b.has_value());
      EXPECT_GE(b->top, 0) << a << " frame " << f;
      EXPECT_LE(b->bottom, h) << a << " frame " << f;
      EXPECT_GE(b->left, 0) << a << " frame " << f;
      EXPECT_LE(b->right, w) << a << " frame " << f;
    }
  }
  // One picture of the tongue at a time; the surface stays until it is lost.
  const int pictures = r.picture_count();
  // The picture is remade as the tongue is drawn, so a count that stays level over five steps
  // shows that old pictures are released.
  g.step(5);
  EXPECT_EQ(r.picture_count(), pictures);
  EXPECT_EQ(t->surf, first);
  r.lose_surfaces();
  g.step();
  EXPECT_TRUE(r.surface_exists(t->surf)) << "made again once lost";
  EXPECT_TRUE(r.picture_exists(t->spr_1));
  // The mask must follow the new picture, because touches are tested against it and the old one is
  // gone.
  EXPECT_EQ(t->mask_index, t->spr_1);
  // Room end frees both.
  let_go();
  // Both handles are copied first, so the checks after the room change need not read the tongue.
  const tc::SurfaceId surf = t->surf;
  const int pic = t->spr_1;
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_FALSE(r.surface_exists(surf));
  EXPECT_FALSE(r.picture_exists(pic));
}

TEST_F(IceCream, WithoutItsPicturesTheGameStillPlaysToItsEnd) {
  // The loader must be in place before enter(), which is when the room asks for its pictures.
  // Returning -1 reports each file as not loaded.
  set_sprite_file_loader([](const std::string&, int) { return -1; });
  enter();
  EXPECT_EQ(target().sprite_index, fallback_picture());
  EXPECT_TRUE(tc::skeleton_of(*t)->is_fallback());
  ASSERT_TRUE(playable());
  Ice& k = target();
  // The target is licked from its first stage to its last with the finger held, hence the longer
  // limit. It shows that touch and scoring work on the fallback picture too.
  ASSERT_TRUE(lick_until(k, [&] { return c->finish_g == 1; }, 60 * 30));
  EXPECT_EQ(k.stage, 9);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
}

}  // namespace
}  // namespace game::test
