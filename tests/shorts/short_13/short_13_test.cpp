// Short 13, sheep and wolves, played as a child plays it: the flock, taps on lambs and
// wolves, which finish ends the game, the score, the idle hint and a replay.
#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/null_renderer.h"
#include "platform/motion/path.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"
#include "shorts/short_13/short_13.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Lamb = obj_short_13_lamb;

// Fixture that runs the game through the framework. The controller pointer c stays null until
// enter has started the room, so each test calls enter before using the helpers, which read
// c->animals.
class Flock : public ::testing::Test {
 protected:
  Flock() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(13));
    c = g.controller<obj_short_13_contr>();
    ASSERT_NE(c, nullptr);
  }
  // The first animal stands for the whole flock here: its mt_enable turning 1 is taken as the
  // start of play. Gives up with false after 1800 steps.
  bool step_until_playable() {
    return g.step_until([&] { return c->animals[0]->mt_enable == 1; }, 60 * 30);
  }
  // Picks wolves by correct == 1 and lambs otherwise, keeping the order of c->animals; the tests
  // on the hint and on the first finished run rely on that order. The pointers are borrowed from
  // c->animals.
  std::vector<Lamb*> animals(bool wolves) {
    std::vector<Lamb*> out;
    for (auto& a : c->animals)
      if ((a->correct == 1) == wolves) out.push_back(a.get());
    return out;
  }
  // Taps a point of the animal that no animal in front of it covers.
  void tap(Lamb& a) {
    const tc::HitRect r = a.mt_bbox();
    // Tries 25 points of the box as fractions of its size, the centre first and the points near
    // the edges last.
    for (double fy : {0.5, 0.25, 0.75, 0.1, 0.9}) {
      for (double fx : {0.5, 0.25, 0.75, 0.1, 0.9}) {
        const double px = r.left + (r.right - r.left) * fx, py = r.top + (r.bottom - r.top) * fy;
        bool covered = false;
        // An animal covers the point when it still takes taps and has a smaller depth, since
        // smaller depths lie in front. Found wolves have mt_enable 0 and so do not block.
        for (auto& o : c->animals)
          covered = covered || (o.get() != &a && o->mt_enable == 1 && o->depth < a.depth &&
                                o->mt_bbox().contains(px, py));
        if (!covered) {
          g.tap(0, px, py);
          return;
        }
      }
    }
    ADD_FAILURE() << "no free point on the animal";
  }
  // Counts the obj_fsnd instances in the world by name. The whole name has to match, so a longer
  // name that merely contains a praise is not counted.
  int praises() {
    static const std::regex praise("shorts_inspiration_[1-4]");
    int n = 0;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { n += std::regex_match(f.name, praise); });
    return n;
  }

  FrameworkGame g;
  obj_short_13_contr* c = nullptr;
};

TEST_F(Flock, TenAnimalsStandAtTheirPlacesFiveLambsAndFiveWolvesOfDistinctColours) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"suspicious_colored_sheep":"enter"}})"),
            1);
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  std::set<int> wolf_colours;
  int lambs = 0;
  for (size_t l = 0; l < kFlockSize; ++l) {
    Lamb& a = *c->animals[l];
    const FlockPlace& p = coord_sheeps[l];
    EXPECT_NEAR(a.x, gx + p.x * s, 1e-6) << "place " << l;
    EXPECT_NEAR(a.y, gy + p.y * s, 1e-6) << "place " << l;
    // Depth is the negated, rounded y: an animal at y 400.4 gets depth -400 and is in front of one
    // at y 300.
    EXPECT_EQ(a.depth, -static_cast<int>(std::lround(a.y))) << "lower stands in front";
    EXPECT_EQ(a.col, c->colors_list[l]);
    EXPECT_EQ(a.mt_enable, 0);
    EXPECT_DOUBLE_EQ(a.image_speed, 0) << "paused under the canvas";
    // Wolves are drawn at nine tenths of the lambs' scale. Facing goes into the horizontal scale
    // alone, so the sign of image_xscale tells which way an animal looks; later tests read it that
    // way.
    const double scale = a.correct == 1 ? 0.9 * s : s;
    EXPECT_NEAR(a.image_xscale, p.facing * scale, 1e-9) << "place " << l;
    EXPECT_NEAR(a.image_yscale, scale, 1e-9);
    tc::Skeleton* sk = tc::skeleton_of(a);
    ASSERT_NE(sk, nullptr);
    if (a.correct == 1) {
      EXPECT_FALSE(same_colour(a.col, global.short_color));
      EXPECT_FALSE(same_colour(a.col, kGreen));
      wolf_colours.insert(a.col);
      EXPECT_EQ(a.sprite_index, named_picture("spr_short_13_wolf"));
      EXPECT_EQ(sk->slot_colour("slot_1_body"), a.col);
      EXPECT_EQ(sk->slot_colour("slot_1_tail"), a.col);
      EXPECT_EQ(animation_of(a), "idle");
    } else {
      ++lambs;
      EXPECT_EQ(a.col, global.short_color);
      // The lamb's picture is numbered by its place in the flock, not by a count of lambs: a lamb
      // at place 7 uses the picture ending in 7.
      EXPECT_EQ(a.sprite_index, named_picture("spr_short_13_lamb_" + std::to_string(l)));
      EXPECT_EQ(sk->slot_colour("slot_0_wool"), a.col);
      EXPECT_TRUE(animation_of(a) == "idle" || animation_of(a) == "idle_2");
    }
  }
  EXPECT_EQ(lambs, 5);
  // The set drops repeats, so two wolves sharing a colour would leave fewer than five entries.
  EXPECT_EQ(wolf_colours.size(), 5u) << "every wolf has its own colour";

  ASSERT_TRUE(step_until_playable());
  for (auto& a : c->animals) EXPECT_DOUBLE_EQ(a->image_speed, 1);
  EXPECT_EQ(c->is_bar_show, 1);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
}

TEST_F(Flock, WhereAnimalsOverlapTheTapGoesToTheOneLowerOnTheScreen) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Any overlapping pair will do: tap the shared part of their boxes.
  for (auto& ra : c->animals) {
    for (auto& rb : c->animals) {
      Lamb& front = *ra;
      Lamb& back = *rb;
      // The pair is ordered, so each overlap is met once with the lower animal as front; animals
      // at equal y are skipped.
      if (&front == &back || front.y <= back.y) continue;
      const tc::HitRect f = front.mt_bbox(), b = back.mt_bbox();
      const tc::HitRect both{std::max(f.left, b.left), std::max(f.top, b.top),
                             std::min(f.right, b.right), std::min(f.bottom, b.bottom)};
      if (both.empty()) continue;
      const double koef = c->f_koef;
      g.tap(0, (both.left + both.right) / 2, (both.top + both.bottom) / 2);
      // The sign tells what kind of animal took the tap: a wolf adds 0.26 and a lamb takes 0.26
      // away. When both are of one kind the score cannot tell them apart, hence the checks on the
      // back animal below.
      const double moved = front.correct == 1 ? 1.3 / 5 : -1.3 / 5;
      EXPECT_NEAR(c->f_koef, koef + moved, 1e-9) << "the front animal took the tap";
      EXPECT_EQ(back.run, 0);
      EXPECT_NE(animation_of(back).substr(0, 4), "jump");
      return;
    }
  }
  FAIL() << "the flock has no overlapping animals";
}

TEST_F(Flock, ALambCanBeTappedAgainAndAgainEachTapCostingAFifthAndDelayingTheHint) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Lamb& lamb = *animals(false)[0];
  for (int k = 1; k <= 3; ++k) {
    // Lets the hint timer run down by about 180 steps, so that finding it near 720 after the tap
    // proves a restart.
    g.step(60 * 3);
    // Read before the tap, because the jump depends on the idle being played: idle leads to jump,
    // idle_2 to jump_2.
    const std::string idle = animation_of(lamb);
    tap(lamb);
    // The score has no floor at zero during play: three taps bring it to -0.26, -0.52 and -0.78.
    EXPECT_NEAR(c->f_koef, -k * 1.3 / 5, 1e-9);
    EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "tap " << k;
    EXPECT_EQ(lamb.mt_enable, 1);
    EXPECT_EQ(animation_of(lamb), idle == "idle" ? "jump" : "jump_2");
    EXPECT_TRUE(g.audio().is_playing(g.audio().find("snd_short_13_jump")));
    ASSERT_TRUE(g.step_until([&] { return animation_of(lamb).substr(0, 4) == "idle"; }, 120));
  }
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->cnt, 0);
  EXPECT_EQ(c->finish_g, 0);
}

TEST_F(Flock, AFoundWolfIsUnmaskedOnceAndRunsDownTheScreenAwayFromItsFacing) {
  enter();
  ASSERT_TRUE(step_until_playable());
  for (Lamb* w : animals(true)) {
    // The start point and facing are kept now, as the run moves the wolf and its end is measured
    // from here.
    const double x0 = w->x, y0 = w->y;
    const bool faces_right = w->image_xscale > 0;
    const int cnt = c->cnt;
    tap(*w);
    EXPECT_EQ(c->cnt, cnt + 1);
    EXPECT_EQ(w->run, 1);
    EXPECT_EQ(w->mt_enable, 0);
    EXPECT_EQ(animation_of(*w), "action_2");
    EXPECT_TRUE(g.audio().is_playing(g.audio().find("snd_short_13_wolf")));
    // The fifth find is followed no further here; the score tests cover the runs after it.
    if (c->cnt == kWolfCount) break;
    g.tap(0, w->x, w->y);
    EXPECT_EQ(c->cnt, cnt + 1) << "a found wolf cannot be found again";

    ASSERT_TRUE(g.step_until([&] { return animation_of(*w) == "run"; }, 120));
    EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "the reveal delays the hint";
    g.step(3);
    // The step sets it, before the frame's path motion.
    EXPECT_EQ(w->depth, -static_cast<int>(std::lround(w->yprevious))) << "depth follows the run";
    ASSERT_TRUE(g.step_until([&] { return w->done == 1; }, 60));
    // The run ends 600 away along a diagonal, which is about 424.26 down and as much to the side,
    // opposite to the facing.
    const double d = 600 * std::sqrt(0.5);
    EXPECT_NEAR(w->x, faces_right ? x0 - d : x0 + d, 1e-6);
    EXPECT_NEAR(w->y, y0 + d, 1e-6);
  }
}

// m taps on lambs, then the five wolves: the score, the progress and the report.
struct ScoreCase {
  int misses;
  // The value as it stands in the progress event. It is coarser than the score: two misses leave
  // three fifths of the full score but report 0.5.
  const char* report;
};

class FlockScore : public Flock, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(FlockScore, TheGameEndsOnceAtTheFirstRunToFinishAfterTheFifthWolf) {
  const ScoreCase k = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  // Read before play because finishing the game changes it, and the expected new progress is
  // computed from the old one.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  Lamb& lamb = *animals(false)[0];
  for (int i = 0; i < k.misses; ++i) {
    tap(lamb);
    ASSERT_TRUE(g.step_until([&] { return animation_of(lamb).substr(0, 4) == "idle"; }, 120));
  }
  std::vector<Lamb*> wolves = animals(true);
  // The wolves are tapped in list order without waiting for their runs, so wolves[0] is ahead and
  // must finish while wolves[4] is still under way.
  for (Lamb* w : wolves) tap(*w);
  EXPECT_EQ(c->cnt, 5);
  EXPECT_EQ(c->finish_g, 0) << "the game waits for a run to finish";
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  for (auto& a : c->animals) EXPECT_EQ(a->mt_enable, 0);

  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  EXPECT_EQ(wolves[0]->done, 1) << "the first wolf's run ended it";
  EXPECT_EQ(wolves[4]->done, 0);
  EXPECT_EQ(c->game_task_done, 1);
  // Five wolves give 1.3 and each miss takes 0.26: two misses leave 0.78, and six end below zero
  // at -0.26.
  const double score = 1.3 * (5 - k.misses) / 5;
  EXPECT_NEAR(c->f_koef, score, 1e-9);
  const double after = learned_progress(before, score, 1.3);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, after, 1e-9);
  EXPECT_EQ(praises(), 1);
  // The last wolf's run ends after the game is already finished, which is the moment a second
  // finish would change the progress or add another praise.
  ASSERT_TRUE(g.step_until([&] { return wolves[4]->done == 1; }, 60));
  g.step(2);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, after, 1e-9) << "it ends only once";
  EXPECT_EQ(praises(), 1);

  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", std::string(R"({"game_progress":{"suspicious_colored_sheep":")") +
                                            k.report + "\"}}"),
            1);
}

// The cases are a clean game, a partial score, misses that cancel the wolves exactly, and a
// negative score, which is still reported as 0.
INSTANTIATE_TEST_SUITE_P(Misses, FlockScore,
                         ::testing::Values(ScoreCase{0, "1"}, ScoreCase{2, "0.5"},
                                           ScoreCase{5, "0"}, ScoreCase{6, "0"}),
                         [](const auto& info) { return "misses_" + std::to_string(info.param.misses); });

// The lamb is tapped first, so its jump is still playing when the fifth wolf is found. Its landing
// then finishes the game, with no wolf's run done. One miss leaves 1.3 - 0.26 = 1.04.
TEST_F(Flock, AJumpStillUnderWayAtTheFifthWolfEndsTheGameBeforeAnyRun) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Lamb& lamb = *animals(false)[0];
  tap(lamb);
  for (Lamb* w : animals(true)) tap(*w);
  ASSERT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 120));
  EXPECT_EQ(animation_of(lamb).substr(0, 4), "idle");
  for (Lamb* w : animals(true)) EXPECT_EQ(w->done, 0);
  EXPECT_NEAR(c->f_koef, 1.3 * 4 / 5, 1e-9);
  EXPECT_EQ(lamb.mt_enable, 0) << "the lambs are out of play after the fifth wolf";
}

TEST_F(Flock, TheIdleHintPointsBesideTheFirstWolfStillInTheFlock) {
  enter();
  global.sound = 0;
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  std::vector<Lamb*> wolves = animals(true);
  for (size_t hint = 0; hint < 2; ++hint) {
    Lamb& w = *wolves[hint];
    // The limit of 900 steps leaves room for the 720-step delay before a hint.
    ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 15 * 60)) << "hint " << hint;
    // Showing the hand sets the timer again, this time to 840 steps rather than 720.
    EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
    obj_short_hand_help* h = g.hand();
    EXPECT_EQ(h->help_snd, "shorts_g13_p2_blue");
    // The hand stands behind the wolf: 20 scaled units to the left of one that faces right, to the
    // right of one that faces left.
    EXPECT_NEAR(h->x, w.x + (w.image_xscale > 0 ? -20 * s : 20 * s), 1e-6);
    EXPECT_NEAR(h->y, w.y - 30 * s, 1e-6);
    // The hand is mirrored by where the wolf stands, horizontally from g_x onwards and vertically
    // from 100 below g_y. The small tolerance keeps a wolf standing right on the border on the
    // mirrored side despite rounding.
    EXPECT_DOUBLE_EQ(h->image_xscale, w.x >= fw.g_x - 1e-6 ? -s : s);
    EXPECT_DOUBLE_EQ(h->image_yscale, w.y >= fw.g_y + 100 - 1e-6 ? -s : s);
    // Finding it hides the hand until its reveal ends; the next hint takes the next wolf.
    tap(w);
    // An alarm at -1 is off, so no new hint can come due while the wolf is being revealed.
    EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
    ASSERT_TRUE(g.step_until([&] { return !g.hand()->shown(); }, 120));
  }
}

TEST_F(Flock, AReplaySendsNoEnterAndTakesTapsOnceTheCanvasIsOpen) {
  // Has to be set before enter, since the checks that follow concern what the room does as it
  // starts.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"suspicious_colored_sheep":"enter"}})"),
            0);
  for (auto& a : c->animals) {
    EXPECT_EQ(a->mt_enable, 1);
    EXPECT_DOUBLE_EQ(a->image_speed, 0);
  }
  // The animals are enabled from the start on a replay, but the tap has to wait until the canvas
  // is open.
  ASSERT_TRUE(g.step_until_open());
  tap(*animals(true)[0]);
  EXPECT_EQ(c->cnt, 1);
}

TEST_F(Flock, TheCloudsDriftAndWrapAndKeepDriftingAfterTheGameIsOver) {
  enter();
  ASSERT_TRUE(step_until_playable());
  for (Lamb* w : animals(true)) tap(*w);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  // Places the first and third clouds just short of their limits. The first moves 0.175 a step, to
  // 429.975 and then past its limit, where it jumps to -270; the third moves 0.18 and returns to
  // -560. The second, far from a limit, shows plain drift.
  c->cloud_offsets = {429.8, 0, 149.8};
  g.step();
  EXPECT_NEAR(c->cloud_offsets[0], 429.975, 1e-9) << "not yet above its limit";
  EXPECT_NEAR(c->cloud_offsets[1], 0.175, 1e-9);
  EXPECT_NEAR(c->cloud_offsets[2], 149.98, 1e-9);
  g.step();
  EXPECT_DOUBLE_EQ(c->cloud_offsets[0], -270);
  EXPECT_NEAR(c->cloud_offsets[1], 0.35, 1e-9);
  EXPECT_NEAR(c->cloud_offsets[2], -560, 1e-9);
}

TEST_F(Flock, TheBackdropLiesUnderTheAnimalsAndTheCloudsBetweenItsTwoPictures) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  g.renderer().set_recording(true);
  // Earlier calls are dropped so that the positions found below come from a single step.
  g.renderer().clear_calls();
  g.step();
  const int back = named_picture("spr_short_13_bg_back");
  const int front = named_picture("spr_short_13_bg_front");
  const int cloud = named_picture("spr_short_13_bg_cloud1");
  // Each position is the index of the picture's first draw call, or -1 if it was not drawn.
  int back_at = -1, cloud_at = -1, front_at = -1, i = 0;
  for (const tc::DrawCall& d : g.renderer().calls()) {
    if (d.picture == back && back_at < 0) back_at = i;
    if (d.picture == cloud && cloud_at < 0) cloud_at = i;
    if (d.picture == front && front_at < 0) front_at = i;
    ++i;
  }
  // Checking the back picture is enough: once back_at is at least 0, a cloud or front picture left
  // at -1 fails the comparisons that follow.
  ASSERT_GE(back_at, 0);
  EXPECT_LT(back_at, cloud_at);
  EXPECT_LT(cloud_at, front_at);
  // Here i equals the number of calls, so i - 1 is the last one, and something must be drawn after
  // the front picture.
  EXPECT_LT(front_at, i - 1) << "the animals come after the front picture";
}

}  // namespace
}  // namespace game::test
