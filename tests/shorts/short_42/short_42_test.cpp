// Short 42, marshmallow and seal, played as a child plays it: the four chutes, buttons and seal
// positions, the colours handed out six at a time, catches and bounces at the stick's tip on
// every chute, the fourth catch, the stack following the seal, the idle hint, buttons kept out
// of play, and lost pictures.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_bear.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
#include "platform/gfx/renderer.h"
#include "shell/sprites.h"
#include "shorts/short_42/short_42.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Mrmelo = obj_short_42_mrmelo;

// The constructor fixes green as the colour to catch before any test enters the room. The restart
// flag and the sprite loader are global and outlive the fixture, so the destructor resets both and
// a test that replaces the loader does not affect the next one. c and seal stay null until enter()
// has run.
class Seal : public ::testing::Test {
 protected:
  Seal() {
    add_short_rooms(g.world());
    global.short_color = kGreen;
    global.short_color_name = "green";
  }
  ~Seal() override {
    global.is_game_restart = 0;
    set_sprite_file_loader({});
  }

  // A failed ASSERT here returns from enter() only, not from the test that called it.
  void enter() {
    g.start(rm_short(42));
    c = g.controller<obj_short_42_contr>();
    ASSERT_NE(c, nullptr);
    seal = c->seal.get();
    ASSERT_NE(seal, nullptr);
  }
  // Waits at most 1800 steps, which is 30 seconds at 60 steps a second.
  bool step_until_playable() {
    return g.step_until([&] { return c->buttons_live == 1; }, 60 * 30);
  }
  // In play, with no marshmallow coming by itself.
  void enter_quiet() {
    // The spawn alarm is already running when play opens, so it can only be switched off, with -1,
    // after the wait.
    enter();
    ASSERT_TRUE(step_until_playable());
    c->alarm[kAlarmSpawn] = -1;
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  double s() const { return global.g_scale; }
  // Presses position button v with `device` and waits for its dip to end.
  void press_button(int v, int device = 0) {
    // Positions count from 1 and the array from 0, so position 4 is btns[3].
    obj_short_42_btn& b = *c->btns[v - 1];
    g.press(device, b.x, b.y);
    // The step between press and release lets the game see the finger down. The 12 steps after it
    // outlast the dip, during which another button would take no touch.
    g.step();
    g.release(device, b.x, b.y);
    g.step(12);
  }
  Mrmelo* spawn(int v, bool target) {
    // Whatever colour the spawn gave is overwritten: kGreen matches the colour set in the
    // constructor, kRed does not.
    Mrmelo* m = c->spawn(v);
    m->col = target ? kGreen : kRed;
    return m;
  }
  // Steps until the marshmallow is on the stick, bounced or gone.
  void step_until_decided(const tc::Ref<Mrmelo>& m) {
    // Takes a Ref, not a raw pointer, because the marshmallow may be destroyed while stepping;
    // get() then returns null and that also ends the wait.
    ASSERT_TRUE(g.step_until([&] {
      const Mrmelo* p = m.get();
      return !p || p->on_palka == 1 || p->otskok == 1 || p->to_palka == 1;
    }, 600));
  }

  FrameworkGame g;
  obj_short_42_contr* c = nullptr;
  obj_short_42_seal* seal = nullptr;
};

TEST_F(Seal, TheSceneTheButtonsAndTheSixColours) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts",
                              R"({"game_dumps":{"colored_marshmallow_and_seal":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 0.7);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  EXPECT_EQ(c->gauge_total, 4);
  EXPECT_FALSE(c->stop_game_sounds_at_end);
  EXPECT_NEAR(seal->x, gx(), 1e-9);
  EXPECT_NEAR(seal->y, gy() + 175 * s(), 1e-9);
  EXPECT_EQ(seal->depth, -100);
  EXPECT_EQ(seal->last_ver, 1);
  EXPECT_NEAR(seal->x1, -125 * s(), 1e-9);
  EXPECT_NEAR(seal->x2, -150 * s(), 1e-9);
  EXPECT_GT(seal->image_xscale, 0);
  for (int v = 1; v <= 4; ++v) {
    const obj_short_42_btn& b = *c->btns[v - 1];
    EXPECT_EQ(b.ver, v);
    EXPECT_EQ(b.depth, -104);
    EXPECT_EQ(b.mt_enable, 0) << "out of play until the task start";
    EXPECT_NEAR(b.x, gx() + kSealPlaces[v - 1].btn_x * s(), 1e-9);
    EXPECT_NEAR(b.y, gy() + kSealPlaces[v - 1].btn_y * s(), 1e-9);
    EXPECT_NEAR(b.image_xscale, 0.5 * s(), 1e-9);
  }
  ASSERT_EQ(c->colors_list.size(), 6u);
  std::map<int, int> n;
  for (int col : c->colors_list) ++n[col];
  // Six entries with five distinct colours and green twice leave the other four colours one entry
  // each.
  EXPECT_EQ(n.size(), 5u);
  EXPECT_EQ(n[kGreen], 2);
  obj_shorts_bear* bear = g.bear();
  ASSERT_NE(bear, nullptr);
  EXPECT_NEAR(bear->x, global.view_x, 1e-9);
  EXPECT_NEAR(bear->y, global.view_y, 1e-9);
  EXPECT_EQ(g.first<obj_short_42_zeloba_front>()->depth, -102);

  ASSERT_TRUE(step_until_playable());
  for (auto& b : c->btns) EXPECT_EQ(b->mt_enable, 1);
  EXPECT_EQ(c->is_bar_show, 1);
  EXPECT_EQ(g.first<Mrmelo>(), nullptr);
  EXPECT_NEAR(c->alarm[kAlarmSpawn], 0.9 * 60, 1);
}

TEST_F(Seal, MarshmallowsComeEveryOnePointSixSecondsTwoOfEverySixInTheTargetColour) {
  enter();
  ASSERT_TRUE(step_until_playable());
  int spawned = 0, targets = 0;
  // Keyed by slot and generation together, so a marshmallow that reuses the slot of one already
  // gone still counts as new.
  std::map<std::pair<uint32_t, uint32_t>, bool> seen;
  int last_frame = -1, gaps_ok = 0;
  // Twelve spawns need about 54 + 11 * 96 = 1110 steps, well under the cap of 2400. The catch
  // count is put back to 0 after each step, so catches cannot add up to four and end the game
  // early.
  for (int f = 0; f < 60 * 40 && spawned < 12; ++f) {
    g.step();
    g.world().for_each<Mrmelo>([&](Mrmelo& m) {
      const std::pair<uint32_t, uint32_t> key{m.self().slot(), m.self().generation()};
      if (seen[key]) return;
      seen[key] = true;
      ++spawned;
      if (m.is_target()) ++targets;
      // 1.6 seconds is 96 steps. The first marshmallow has none before it, so twelve spawns give
      // eleven gaps.
      if (last_frame >= 0 && f - last_frame == 96) ++gaps_ok;
      last_frame = f;
      const bool left = left_position(m.ver);
      EXPECT_EQ(m.depth, -101);
      EXPECT_NEAR(m.speed, 4, 1e-9);
      EXPECT_NEAR(m.direction, left ? 330 : 210, 1e-9);
      // The picture is turned 90 degrees back from the direction of travel: 330 gives 240 and 210
      // gives 120.
      EXPECT_NEAR(m.image_angle, left ? 240 : 120, 1e-9);
      EXPECT_EQ(m.image_xscale < 0, !left) << "mirrored on the right";
      EXPECT_LT(m.image_alpha, 0.2) << "fading in";
    });
    // Two targets after six and four after twelve show that each batch of six has its own two, not
    // just the right total.
    if (spawned == 6) {
      EXPECT_EQ(targets, 2);
    }
    // Keep the seal from catching anything.
    c->cnt = 0;
  }
  EXPECT_EQ(spawned, 12);
  EXPECT_EQ(targets, 4);
  EXPECT_EQ(gaps_ok, 11);
}

// Every chute's target marshmallow lands on the tip with the seal under it: even the upper
// right chute, whose marshmallows pass the tip between two frames' positions.
class SealChute : public Seal, public ::testing::WithParamInterface<int> {};

TEST_P(SealChute, UnderTheChuteATargetIsCaughtElsewhereItFallsOutFreely) {
  const int v = GetParam();
  enter_quiet();
  // The seal starts at position 1, so chute 1 needs no press.
  if (v != 1) press_button(v);
  ASSERT_EQ(seal->last_ver, v);
  tc::Ref<Mrmelo> caught = tc::ref_cast<Mrmelo>(spawn(v, true)->self());
  step_until_decided(caught);
  ASSERT_NE(caught.get(), nullptr);
  EXPECT_EQ(caught->to_palka, 1);
  EXPECT_EQ(c->cnt, 1);
  // The first marshmallow sits at offset 0 in the stack, and the seal's zefir_y then equals its
  // drawn height.
  EXPECT_NEAR(caught->palka_y, 0, 1e-9);
  EXPECT_NEAR(seal->zefir_y, caught->drawn_height(), 1e-9);
  ASSERT_EQ(seal->my_zefir.size(), 1u);
  ASSERT_TRUE(g.step_until([&] { return caught->on_palka == 1; }, 120));
  EXPECT_NEAR(caught->y, seal->y + 45 * s(), 1e-6) << "rests at the stick's lower end";
  // rest_y is measured from start_y, not from the seal's present height, so for chutes 2 and 3 it
  // differs from y by the 100 units the seal has risen.
  EXPECT_NEAR(caught->rest_y, seal->start_y + 45 * s(), 1e-6);

  // The next chute round: the seal is elsewhere, the target passes by.
  const int other = v % 4 + 1;
  // v % 4 + 1 wraps round: chute 1 is followed by 2, and 4 by 1.
  tc::Ref<Mrmelo> missed = tc::ref_cast<Mrmelo>(spawn(other, true)->self());
  ASSERT_TRUE(g.step_until([&] { return !missed.get(); }, 600)) << "falls out of the scene";
  EXPECT_EQ(c->cnt, 1) << "no catch and no penalty";
}

INSTANTIATE_TEST_SUITE_P(Chutes, SealChute, ::testing::Values(1, 2, 3, 4));

TEST_F(Seal, AnotherColourAtTheTipBouncesOutwardAndCostsNothing) {
  enter_quiet();
  // One chute on each side, so both bounce directions are covered.
  for (int v : {1, 4}) {
    if (v != seal->last_ver) press_button(v);
    tc::Ref<Mrmelo> m = tc::ref_cast<Mrmelo>(spawn(v, false)->self());
    step_until_decided(m);
    ASSERT_NE(m.get(), nullptr);
    EXPECT_EQ(m->otskok, 1);
    // The depth moves from the -101 of a falling marshmallow past the -102 of
    // obj_short_42_zeloba_front, but stays short of the buttons' -104.
    EXPECT_EQ(m->depth, -103);
    EXPECT_NEAR(m->speed, 15, 1e-9);
    EXPECT_NEAR(m->direction, m->x > gx() ? 300 : 230, 1e-9);
    const double a = m->image_angle;
    g.step();
    EXPECT_NEAR(m->image_angle, a + 15, 1e-9) << "it spins";
    ASSERT_TRUE(g.step_until([&] { return !m.get(); }, 300));
  }
  EXPECT_EQ(c->cnt, 0);
  EXPECT_TRUE(seal->my_zefir.empty());
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
}

TEST_F(Seal, TheFourthCatchEndsTheGameAtOnceAndALaterTargetFallsThrough) {
  enter_quiet();
  // With three catches already counted, the next one reaches gauge_total.
  c->cnt = 3;
  tc::Ref<Mrmelo> m = tc::ref_cast<Mrmelo>(spawn(1, true)->self());
  step_until_decided(m);
  EXPECT_EQ(c->cnt, 4);
  EXPECT_EQ(m->to_palka, 1) << "still sliding down the stick";
  EXPECT_EQ(c->finish_g, 1) << "decided at once";
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  for (auto& b : c->btns) EXPECT_EQ(b->mt_enable, 0);
  EXPECT_EQ(c->buttons_live, 0);
  EXPECT_EQ(c->alarm[kAlarmSpawn], -1);

  tc::Ref<Mrmelo> late = tc::ref_cast<Mrmelo>(spawn(1, true)->self());
  ASSERT_TRUE(g.step_until([&] { return !late.get(); }, 600));
  EXPECT_EQ(c->cnt, 4);
  // Only one marshmallow was really caught; the other three were just counted, so the stack holds
  // one.
  EXPECT_EQ(seal->my_zefir.size(), 1u);
  EXPECT_TRUE(g.step_until([&] { return m->on_palka == 1; }, 120)) << "the last one goes on";
}

TEST_F(Seal, TheSealsPositionsAndTheStackThatFollowsIt) {
  enter_quiet();
  tc::Ref<Mrmelo> m = tc::ref_cast<Mrmelo>(spawn(1, true)->self());
  ASSERT_TRUE(g.step_until([&] { return m->on_palka == 1; }, 600));
  const double x0 = m->x, rest = m->rest_y;
  // Up and down one side: 100 units, no sideways shift.
  press_button(2, 1);
  // The 100 units are not multiplied by g_scale, unlike the 45, 125 and 150 used elsewhere.
  EXPECT_NEAR(seal->y, seal->start_y - 100, 1e-9);
  EXPECT_GT(seal->image_xscale, 0);
  EXPECT_NEAR(m->y, rest - 100, 1e-9);
  EXPECT_NEAR(m->x, x0, 1e-9);
  EXPECT_EQ(m->ver, 2);
  // The alarm restarts at 14 * 60 = 840 when the seal moves; the tolerance allows for the steps
  // press_button waits afterwards.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 14 * 60, 12);
  // Across: mirrored, the stick on the right, the stack carried over.
  press_button(3, 2);
  EXPECT_NEAR(seal->y, seal->start_y - 100, 1e-9);
  EXPECT_LT(seal->image_xscale, 0);
  EXPECT_NEAR(seal->x1, 125 * s(), 1e-9);
  EXPECT_NEAR(seal->x2, 150 * s(), 1e-9);
  // The shift across is the seal's drawn width plus a third or so of the height in the stack. This
  // marshmallow is the lowest, with palka_y 0, so the second term adds nothing here.
  EXPECT_NEAR(m->x, x0 + seal->drawn_width() + 0.33 * m->palka_y, 1e-9);
  EXPECT_NEAR(m->direction, 260, 1e-9);
  EXPECT_NEAR(m->image_angle, 170, 1e-9);
  EXPECT_LT(m->image_xscale, 0);
  press_button(4, 0);
  EXPECT_NEAR(seal->y, seal->start_y, 1e-9);
  EXPECT_NEAR(m->y, rest, 1e-9);
  EXPECT_EQ(seal->prev_ver, 3);
  EXPECT_EQ(seal->last_ver, 4);
}

TEST_F(Seal, PressingTheCurrentPositionOnlyCancelsTheHint) {
  enter_quiet();
  EXPECT_GT(c->alarm[kAlarmIdleHint], 0);
  const double y0 = seal->y;
  press_button(1);
  EXPECT_EQ(seal->last_ver, 1);
  // A press that moves nothing must leave prev_ver alone too.
  EXPECT_EQ(seal->prev_ver, 1);
  EXPECT_NEAR(seal->y, y0, 1e-9);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "stays cancelled until the seal next moves";
  press_button(2);
  EXPECT_GT(c->alarm[kAlarmIdleHint], 0);
}

TEST_F(Seal, OneButtonAtATimeAndNoneBeforeTheTaskStartOrAfterTheEnd) {
  enter();
  // Before the task start, even once another button's press has unlocked every button.
  ASSERT_TRUE(g.step_until_open());
  // Forcing every button on shows that the press is refused because play has not started, not
  // because the button is disabled.
  for (auto& b : c->btns) b->mt_enable = 1;
  press_button(2);
  EXPECT_EQ(seal->last_ver, 1);
  ASSERT_TRUE(step_until_playable());
  c->alarm[kAlarmSpawn] = -1;
  // Two fingers in one dip: the second button takes no touch.
  obj_short_42_btn& b3 = *c->btns[2];
  obj_short_42_btn& b4 = *c->btns[3];
  // The second finger lands one step after the first, while button 3 is still dipping, so the seal
  // must end at 3 and not 4.
  g.press(0, b3.x, b3.y);
  g.step();
  g.press(1, b4.x, b4.y);
  g.step(12);
  g.release(0, b3.x, b3.y);
  g.release(1, b4.x, b4.y);
  g.step();
  EXPECT_EQ(seal->last_ver, 3);
  // After the end, nothing moves the seal.
  c->cnt = 3;
  tc::Ref<Mrmelo> m = tc::ref_cast<Mrmelo>(spawn(3, true)->self());
  step_until_decided(m);
  ASSERT_EQ(c->finish_g, 1);
  press_button(1);
  EXPECT_EQ(seal->last_ver, 3);
}

TEST_F(Seal, TheIdleHintPointsAtATargetStillInItsChute) {
  enter_quiet();
  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  // A red marshmallow is in chute 2 as well, so the hand has to pick by colour and not simply take
  // the first one.
  spawn(2, false);
  Mrmelo* right = spawn(4, true);
  g.step(5);
  // An alarm of 1 runs out on the next step, which saves waiting for the full delay.
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_TRUE(h->shown());
  // A falling marshmallow moves 4 units a step, so a tolerance of 5 covers one step between
  // placing the hand and this check.
  EXPECT_NEAR(h->x, right->x, 5);
  EXPECT_NEAR(h->y, right->y - 20, 5);
  EXPECT_NEAR(h->image_xscale, -s(), 1e-9) << "mirrored for a marshmallow right of centre";
  EXPECT_EQ(h->help_snd, "shorts_g33_p1_green");
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
}

TEST_F(Seal, LostPicturesGiveTheFallbackAndTheGameStillPlaysToItsEnd) {
  // Must be set before entering the room, so that the game's own pictures fail with -1 while
  // shared ones still load.
  set_sprite_file_loader([](const std::string& file, int) {
    if (file.find("short_42") != std::string::npos) return -1;
    return tc::renderer().load_picture(file, 1);
  });
  enter_quiet();
  EXPECT_EQ(seal->sprite_index, fallback_picture());
  // Chute 1 is where the seal starts, so four targets are caught there without a button press.
  for (int k = 0; k < 4; ++k) {
    tc::Ref<Mrmelo> m = tc::ref_cast<Mrmelo>(spawn(1, true)->self());
    step_until_decided(m);
  }
  EXPECT_EQ(c->cnt, 4);
  EXPECT_EQ(c->finish_g, 1);
  // Drawing is turned on for the last 30 steps so that the fallback picture goes through the
  // drawing code as well.
  g.set_draw(true);
  g.step(30);
}

}  // namespace
}  // namespace game::test
