// Short 5, the plumber, played headless: the row of pipe pieces, drops near and far from home,
// the foot of a piece deciding the fit, both reactions of the water, and a replay.
#include "shorts/short_5/short_5.h"

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "platform/motion/path.h"
#include "platform/skeleton/skeleton_instance.h"
#include "tests/shorts/common/piece_fixture.h"

namespace game::test {
namespace {

// Plays the plumber round without a screen: a case enters the room, waits for the task where a
// first play needs it, then carries a pipe piece with a simulated finger and checks the row, the
// water, the hint alarm and the score. enter() has to come first, because it gives the cases their
// controller and pieces. On a first play the pieces refuse touches until to_task(); on a replay
// they accept them from the start. A release then either sends the piece home or fits it into the
// gap, and a fit ends the round.
class Plumber : public PieceGame {
 protected:
  Plumber() : PieceGame(5) {}
  obj_short_5_water* water() { return g.first<obj_short_5_water>(); }
  // The cast gives null for a piece of another type, so the row case asserts the pointer before it
  // reads any field.
  obj_short_5_toobe* toobe(int i) { return dynamic_cast<obj_short_5_toobe*>(piece(i)); }
};

TEST_F(Plumber, ThreePiecesInARowUnderTheWaterTintedFromTheColourList) {
  // A first play and a replay must lay out the same row. Only mt_enable differs, which is why the
  // loop value also serves as its expected value below.
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    enter(restart);
    EXPECT_EQ(c->name, "colored_plumber");
    EXPECT_DOUBLE_EQ(c->koef, 0.7);
    EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
    EXPECT_EQ(c->gauge_total, 0);
    ASSERT_EQ(c->colors_list.size(), 3u);
    // Exactly one piece may wear the target colour, or the round would have no answer or several.
    EXPECT_EQ(std::count(c->colors_list.begin(), c->colors_list.end(), global.short_color), 1);
    for (int i = 0; i < 3; ++i) {
      obj_short_5_toobe* t = toobe(i);
      ASSERT_NE(t, nullptr);
      // In scaled units from the scene centre the pieces stand at x -200, 0 and 200, and at y 230,
      // 265 and 230.
      EXPECT_NEAR(t->x, gx() - 200 * s() + 200 * s() * i, 1e-9);
      EXPECT_NEAR(t->y, gy() + 230 * s() + (i == 1 ? 35 * s() : 0), 1e-9) << "middle lower";
      EXPECT_DOUBLE_EQ(t->home_x, t->x);
      EXPECT_DOUBLE_EQ(t->home_y, t->y);
      EXPECT_EQ(t->num, i + 1);
      EXPECT_EQ(t->col, c->colors_list[static_cast<size_t>(i)]);
      EXPECT_EQ(t->depth, -3);
      EXPECT_DOUBLE_EQ(t->image_xscale, s());
      EXPECT_EQ(t->mt_enable, restart);
      // Standing on its foot: the touch box ends at the piece's point.
      EXPECT_NEAR(t->mt_bbox().bottom, t->y, 1);
    }
    obj_short_5_water* w = water();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->depth, -1);
    EXPECT_EQ(w->animation(), "idle");
    const tc::Skeleton* sk = tc::skeleton_of(*w);
    ASSERT_NE(sk, nullptr);
    EXPECT_EQ(sk->slot_colour("slot_3_water"), global.short_color);
    EXPECT_EQ(sk->slot_colour("slot_3_drops"), global.short_color);
    // The skeleton's slots do not follow the row's order: slot_0 wears the middle piece's colour,
    // slot_1 the left one's and slot_2 the right one's.
    EXPECT_EQ(sk->slot_colour("slot_0"), c->colors_list[1]);
    EXPECT_EQ(sk->slot_colour("slot_1"), c->colors_list[0]);
    EXPECT_EQ(sk->slot_colour("slot_2"), c->colors_list[2]);
    EXPECT_DOUBLE_EQ(g.hand()->image_xscale, -s());
    EXPECT_DOUBLE_EQ(g.hand()->image_yscale, -s());
    EXPECT_DOUBLE_EQ(g.hand()->image_angle, -50);
    tc::SoundAsset amb = g.audio().lookup(snd_short_5_ambience);
    // A failed lookup must count as silence, so the asset is tested before it is asked whether it
    // plays.
    EXPECT_TRUE(amb && g.audio().is_playing(amb));
  }
}

TEST_F(Plumber, TheTaskStartsDirectlyAndTheHintDragsTheTargetPieceToTheGap) {
  enter();
  to_task();
  EXPECT_TRUE(g.first<obj_shorts_repeat_task_btn>()->visible);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 1);
  // The limit is one second longer than the ten second alarm. The wait stops on the frame the hand
  // reaches state 2, so the new 14 second alarm is read before it has counted down.
  ASSERT_TRUE(g.step_until([&] { return g.hand()->state == 2; }, 11 * 60));
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  EXPECT_EQ(g.hand()->help_snd, "shorts_g5_p2_blue");
  EXPECT_DOUBLE_EQ(g.hand()->x_dest, gx() + 150 * s());
  EXPECT_DOUBLE_EQ(g.hand()->y_dest, gy() - 40 * s());
}

// Releases outside the gap, by how far from home: put back at once, or flown home.
struct HomeCase {
  const char* name;
  double dx, dy;  // room units from home
  // Whether the return sound and flight are expected. A drop at (6, -7) is about 9.2 units from
  // home and goes back at once; one at 10.5 units flies.
  bool flies;
};
class PlumberHome : public Plumber, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(PlumberHome, APieceLetGoOutsideTheGapGoesHome) {
  const HomeCase k = GetParam();
  enter();
  to_task();
  obj_short_piece* p = piece(0);
  carry(*p, p->home_x + k.dx, p->home_y + k.dy);
  EXPECT_EQ(p->depth, -4);
  EXPECT_EQ(c->first_press, 1);
  // Forgets the sounds made while picking up, so a return sound found below can only come from the
  // release.
  g.audio().clear_played();
  let_go();
  EXPECT_FALSE(p->held());
  EXPECT_EQ(played(snd_short_piece_return), k.flies);
  EXPECT_GE(c->alarm[kAlarmIdleHint], 12 * 60 - 1);
  const double dist = std::hypot(k.dx, k.dy);
  // A drop 10.5 units away is already home after the first leg, so only a longer flight can be
  // seen under way.
  if (dist > 35) {
    // One leg of 35 units went by in the frame of the release.
    EXPECT_EQ(p->mt_enable, 0);
    EXPECT_TRUE(tc::path_active(*p));
    EXPECT_NEAR(std::hypot(p->x - p->xprevious, p->y - p->yprevious), 35, 1e-6);
    // The far drop is hypot(120, 300), about 323 units away. That takes 10 legs of 35, and the
    // release frame has already flown one, which leaves 9 frames.
    const int frames = static_cast<int>(std::ceil(dist / 35)) - 1;
    ASSERT_TRUE(g.step_until([&] { return p->mt_enable == 1; }, frames));
  }
  EXPECT_DOUBLE_EQ(p->x, p->home_x);
  EXPECT_DOUBLE_EQ(p->y, p->home_y);
  EXPECT_EQ(p->depth, -3);
  EXPECT_EQ(p->mt_enable, 1);
  EXPECT_EQ(water()->animation(), "idle");
  EXPECT_EQ(c->finish_g, 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, PlumberHome,
                         ::testing::Values(HomeCase{"near", 6, -7, false},
                                           HomeCase{"just_over_ten", 0, -10.5, true},
                                           HomeCase{"far", 120, -300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Plumber, APieceIsJudgedByItsFootNotByItsTop) {
  enter();
  to_task();
  obj_short_piece* p = piece_of(true);
  // Foot a little under the gap's lower edge: most of the piece is over the gap.
  carry(*p, gx() + 140 * s(), gy() + 20 * s() + 30);
  // The premise of the case: a piece judged by its top would fit here. Without this check the
  // refusal below would say nothing about the foot.
  ASSERT_TRUE(c->in_zone(p->x, p->mt_bbox().top));
  let_go();
  EXPECT_TRUE(p->visible);
  EXPECT_TRUE(tc::path_active(*p)) << "on its way home";
  EXPECT_EQ(water()->animation(), "idle");
  // A fit takes the hand away, so a hand that is still there confirms that nothing was fitted.
  ASSERT_NE(g.hand(), nullptr);
}

TEST_F(Plumber, AnotherPieceCannotBeTakenWhileOneIsHeld) {
  enter();
  to_task();
  obj_short_piece* a = piece(0);
  obj_short_piece* b = piece(2);
  carry(*a, a->x, a->y - 100);
  const tc::HitRect r = b->mt_bbox();
  // Device 1 presses the very middle of the other piece's touch box, so a refusal cannot be put
  // down to a near miss.
  g.press(1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  g.step();
  EXPECT_FALSE(b->held());
  EXPECT_EQ(b->depth, -3);
}

// The piece fitted into the gap decides: the water's reaction, the score and the last line.
class PlumberVerdict : public Plumber, public ::testing::WithParamInterface<bool> {};

TEST_P(PlumberVerdict, TheFittedPieceDecidesTheGame) {
  const bool target = GetParam();
  enter();
  to_task();
  // Read before the fit, because the ending changes the stored progress and the expected value is
  // worked out from the old one.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  obj_short_piece* p = piece_of(target);
  carry(*p, gx() + 140 * s(), gy() - 10 * s());
  let_go();
  EXPECT_TRUE(played(snd_short_5_fit));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(piece(i)->visible);
    EXPECT_EQ(piece(i)->mt_enable, 0);
  }
  const std::string n = std::to_string(p->num);
  // The number is that of the fitted piece, not of the target: piece 2 gives "action2" when right
  // and "action2_2" when wrong.
  EXPECT_EQ(water()->animation(), target ? "action" + n : "action" + n + "_2");
  EXPECT_TRUE(played(target ? snd_short_5_water_yes : snd_short_5_water_no));
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "a fitted piece arms no hint";
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 120));
  EXPECT_DOUBLE_EQ(water()->image_speed, 0) << "the water stops where its reaction ends";
  // f_koef starts at the full weight of 0.7. A right piece leaves it there and a wrong one drops
  // it to 0.
  const double score = target ? 0.7 : 0;
  EXPECT_DOUBLE_EQ(c->f_koef, score);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, score, 0.7),
              1e-9);
  g.step(2);
  EXPECT_EQ(heard_praise(), target);
  EXPECT_EQ(heard_count("shorts_inspiration_5"), target ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PlumberVerdict, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "right" : "wrong"; });

TEST_F(Plumber, AReplaysPiecesTakeTouchesAsSoonAsTheCanvasHasOpened) {
  enter(1);
  ASSERT_TRUE(g.step_until_open());
  g.step();
  obj_short_piece* p = piece(1);
  // The piece is let go about 126 units from home, more than one leg of 35, so it is still flying
  // when the path is checked.
  carry(*p, p->x + 40, p->y - 120);
  EXPECT_TRUE(p->held());
  let_go();
  EXPECT_TRUE(tc::path_active(*p));
}

}  // namespace
}  // namespace game::test
