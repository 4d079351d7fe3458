// Short 58, the claw machine, played as a child plays it: the machine's toys and panel, the
// side buttons and the claw's lean, the grab on every screen width, an empty grab, the catch
// carried to the chute and its verdict, the idle hint and lost files.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_58/short_58.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Toy = obj_short_58_toy;
using Claw = obj_short_58_hvatalka;
using Panel = obj_short_58_mask;

// Runs the real game frame by frame and reads its state through the controller c. enter() has to
// come first in a test, because claw() and panel() follow pointers held by c, which is null until
// then.
class ClawMachine : public ::testing::Test {
 protected:
  ClawMachine() { add_short_rooms(g.world()); }
  // The loader set by the lost-files test is global, so it is put back here; otherwise later tests
  // would miss their pictures too.
  ~ClawMachine() override { set_sprite_file_loader({}); }

  // The first time starts the room; later times change to it again, the old scene gone.
  void enter() {
    // A c left from an earlier call means a room is already running, so the change needs a step to
    // take place. The old pointer is dead afterwards, hence the fresh lookup below.
    if (c) {
      g.world().goto_room(rm_short(58));
      g.step();
    } else {
      g.start(rm_short(58));
    }
    c = g.controller<obj_short_58_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Allows 1800 frames, 30 seconds at 60 frames a second. The pointer is tested before the flag,
  // so a panel not yet created counts as not playable.
  bool step_until_playable() {
    return g.step_until([&] { return c->panel && c->panel->mt_enable == 1; }, 60 * 30);
  }
  // Tests index this list, so its order has to match toys and colors_list in the controller. The
  // pointers belong to the current scene and must be fetched again after each enter().
  std::vector<Toy*> toys() {
    std::vector<Toy*> out;
    g.world().for_each<Toy>([&](Toy& t) { out.push_back(&t); });
    return out;
  }
  Claw& claw() { return *c->claw; }
  Panel& panel() { return *c->panel; }
  double s() const { return global.g_scale; }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  // Button positions are offsets at scale 1 from the point g_x, g_y. At a scale of 0.9 an offset
  // of 100 lands 90 away from it.
  double bx(const Short58Button& b) const { return gx() + b.x * s(); }
  double by(const Short58Button& b) const { return gy() + b.y * s(); }
  // One step follows the touch, so a check after press() sees the state one frame later. dev tells
  // the fingers apart.
  void press(const Short58Button& b, int dev = 0) {
    g.press(dev, bx(b), by(b));
    g.step();
  }
  void release(const Short58Button& b, int dev = 0) {
    g.release(dev, bx(b), by(b));
    g.step();
  }
  void tap(const Short58Button& b) {
    press(b);
    release(b);
  }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }
  // Plays a grab with the claw standing at `x` until the game is decided.
  void grab_at(double x) {
    // Setting x skips the steering. It has to be over a toy: an empty grab leaves finish_g at 0,
    // and the wait below would run out after 1200 frames.
    claw().x = x;
    tap(kShort58Grab);
    ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 20)) << "no verdict";
  }

  FrameworkGame g;
  obj_short_58_contr* c = nullptr;
};

TEST_F(ClawMachine, FourToysOneInTheTargetColourStandApartAndTheMachineWaitsForTheTaskStart) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"hvatalka":"enter"}})"), 1);
  EXPECT_EQ(c->name, "hvatalka");
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_EQ(c->win, -1);

  ASSERT_EQ(c->colors_list.size(), 4u);
  std::vector<Toy*> t = toys();
  ASSERT_EQ(t.size(), 4u);
  std::set<std::string> names;
  std::set<int> colours;
  int targets = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(t[i]->toy_name);
    EXPECT_EQ(t[i]->toy_name, c->toys[i]) << "toy i takes name i";
    EXPECT_EQ(t[i]->color, c->colors_list[i]) << "toy i takes colour i";
    names.insert(t[i]->toy_name);
    colours.insert(t[i]->color);
    targets += t[i]->cur_color;
    EXPECT_EQ(t[i]->cur_color, same_colour(t[i]->color, global.short_color) ? 1 : 0);
    EXPECT_DOUBLE_EQ(t[i]->x, gx() + kShort58ToyX[i] * s());
    EXPECT_DOUBLE_EQ(t[i]->y, gy() + 90 * s());
    EXPECT_EQ(t[i]->depth, -100);
    // A negative horizontal scale flips the picture; croco is the one animal left unflipped, so
    // its expected sign differs.
    EXPECT_DOUBLE_EQ(t[i]->image_xscale, t[i]->toy_name == "croco" ? s() : -s()) << "mirrored";
    EXPECT_DOUBLE_EQ(t[i]->image_yscale, s());
    EXPECT_EQ(t[i]->sprite_index, named_picture("spr_short_58_" + t[i]->toy_name));
    tc::Skeleton* sk = tc::skeleton_of(*t[i]);
    ASSERT_NE(sk, nullptr);
    EXPECT_FALSE(sk->is_fallback());
    EXPECT_EQ(sk->animation(0), "idle");
    // Counted so that the loop cannot pass merely because no slot name matched.
    int tinted = 0;
    for (const std::string& slot : sk->slot_names()) {
      if (slot.find("slot") == std::string::npos) continue;
      ++tinted;
      EXPECT_EQ(sk->slot_colour(slot), t[i]->color) << slot;
    }
    EXPECT_GT(tinted, 0);
    // Comparing with the earlier toys covers each pair once. The 1e-9 absorbs rounding when two
    // toys stand exactly 130 scaled units apart.
    for (size_t j = 0; j < i; ++j) EXPECT_GE(std::abs(t[i]->x - t[j]->x), 130 * s() - 1e-9);
  }
  EXPECT_EQ(targets, 1);
  EXPECT_EQ(names.size(), 4u) << "four of the five animals, none twice";
  EXPECT_EQ(colours.size(), 4u);

  EXPECT_DOUBLE_EQ(claw().x, gx());
  EXPECT_DOUBLE_EQ(claw().y, gy() - 230 * s());
  EXPECT_DOUBLE_EQ(claw().bottom_max, gy() - 40 * s());
  EXPECT_DOUBLE_EQ(claw().image_xscale, s());
  EXPECT_EQ(claw().depth, -1000);
  EXPECT_EQ(animation_of(claw()), "idle_open");
  EXPECT_DOUBLE_EQ(panel().y, gy() + 230 * s());
  EXPECT_EQ(panel().depth, -1000);
  const tc::HitRect r = panel().mt_bbox();
  for (const Short58Button& b : {kShort58Left, kShort58Right, kShort58Grab}) {
    // Two opposite corners inside an upright rectangle mean that the whole square round the button
    // is inside it, so no edge of a button is out of reach.
    EXPECT_TRUE(r.contains(bx(b) - b.r * s(), by(b) - b.r * s())) << "the area takes in the button";
    EXPECT_TRUE(r.contains(bx(b) + b.r * s(), by(b) + b.r * s()));
  }

  EXPECT_EQ(panel().mt_enable, 0);
  // The room is open here but the task has not started, which is the gap in which a tap must do
  // nothing.
  ASSERT_TRUE(g.step_until_open());
  tap(kShort58Right);
  EXPECT_DOUBLE_EQ(claw().x, gx()) << "no steering before the task start";
  ASSERT_TRUE(step_until_playable());
  // A centre and a tolerance of 720 accept anything from 0 to 1440, which rules out -1, the value
  // of an alarm that is off.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 12 * 60) << "the intro's hint stays armed";
}

TEST_F(ClawMachine, ARestartStillKeepsThePanelShutUntilTheTaskStart) {
  // Set before enter(), because the enter event is counted as the room starts. A restart drops
  // that event, yet the wait for the task stays.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"hvatalka":"enter"}})"), 0);
  ASSERT_TRUE(g.step_until_open());
  EXPECT_EQ(panel().mt_enable, 0);
  ASSERT_TRUE(step_until_playable());
}

TEST_F(ClawMachine, APressOffTheButtonsOnlyHidesTheHintAndClicksAndItsReleaseArmsTheHint) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Halfway between two buttons, at the grab button's height. The two assertions prove that the
  // point misses the buttons but still lies in the panel's touch area; without them the test could
  // pass for the wrong reason.
  const double off_x = (bx(kShort58Left) + bx(kShort58Grab)) / 2;
  const double off_y = by(kShort58Grab);
  ASSERT_EQ(short_58_button_at(off_x, off_y), -1);
  ASSERT_TRUE(panel().mt_hit(off_x, off_y));
  g.press(0, off_x, off_y);
  g.step();
  EXPECT_EQ(panel().md, 1);
  EXPECT_EQ(panel().move, 1);
  EXPECT_EQ(c->first_press, 1) << "the hint hand was told to go";
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  EXPECT_TRUE(playing(snd_short_58_panel));
  // Five more frames would show steering or a grab that began late.
  g.step(5);
  EXPECT_DOUBLE_EQ(claw().x, gx());
  EXPECT_EQ(claw().hvatai_start, 0);
  g.release(0, off_x, off_y);
  g.step();
  EXPECT_EQ(panel().md, 0);
  // The release sets the alarm to 720 and the same step already counts one off, leaving 719.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1) << "armed for 12 seconds at the release";
  EXPECT_EQ(panel().mt_enable, 1);
}

TEST_F(ClawMachine, ASideButtonSteersWhileHeldOtherFingersAreIgnoredAndTheLiftAnywhereStops) {
  enter();
  ASSERT_TRUE(step_until_playable());
  press(kShort58Right);
  EXPECT_EQ(panel().move_diraction, 1);
  EXPECT_EQ(claw().move_right, 1);
  // The claw moves 10 a frame, a step that is not multiplied by the scale, unlike its reach.
  EXPECT_DOUBLE_EQ(claw().x, gx() + 10) << "the first step comes in the press's frame";
  EXPECT_TRUE(playing(snd_short_58_movement_side));
  // A second finger on the left button changes nothing while the first one holds.
  press(kShort58Left, 1);
  EXPECT_EQ(claw().move_left, 0);
  EXPECT_EQ(claw().move_right, 1);
  EXPECT_DOUBLE_EQ(claw().x, gx() + 20);
  // The first finger slides off the panel and lifts there: the claw stops, though the
  // second finger still touches the panel.
  g.move(0, gx(), gy() - 300 * s());
  g.step();
  g.release(0, gx(), gy() - 300 * s());
  g.step();
  EXPECT_EQ(panel().md, 0);
  EXPECT_EQ(claw().move_right, 0);
  // Read back and not worked out, so the test does not fix how far the claw went while the finger
  // was sliding.
  const double stopped = claw().x;
  g.step(5);
  EXPECT_DOUBLE_EQ(claw().x, stopped);
  // The ignored finger's late lift must not move the claw either.
  release(kShort58Left, 1);
  EXPECT_DOUBLE_EQ(claw().x, stopped);
  // The next press steers again, the other way.
  press(kShort58Left);
  EXPECT_EQ(panel().move_diraction, 0);
  EXPECT_DOUBLE_EQ(claw().x, stopped - 10);
  release(kShort58Left);
}

TEST_F(ClawMachine, AtItsReachTheClawStandsWhileTheSoundAndTheLeanGoOnAndAReversalKeepsTheLean) {
  enter();
  ASSERT_TRUE(step_until_playable());
  press(kShort58Right);
  // At 10 a frame, 40 frames could cover 400, about twice the way from the middle to the end, so
  // the claw has certainly met its limit and the lean its largest value.
  g.step(40);
  EXPECT_DOUBLE_EQ(claw().x, gx() + 200 * s()) << "stopped at its reach";
  EXPECT_TRUE(playing(snd_short_58_movement_side)) << "the motor hums on";
  EXPECT_DOUBLE_EQ(claw().ang_step, 5);
  EXPECT_DOUBLE_EQ(claw().image_angle, -5) << "moving right leans it clockwise";
  release(kShort58Right);  // one frame at rest: the lean falls by 1
  EXPECT_DOUBLE_EQ(claw().ang_step, 4);
  EXPECT_DOUBLE_EQ(claw().image_angle, -4);
  g.step(1);
  EXPECT_DOUBLE_EQ(claw().image_angle, -3);
  // Reversing puts the lean on the other side at once, its size carried over.
  press(kShort58Left);
  // The lean of 3 is shown first and then grows by a half for the next frame, so the angle reads 3
  // while ang_step is already 3.5.
  EXPECT_DOUBLE_EQ(claw().image_angle, 3);
  EXPECT_DOUBLE_EQ(claw().ang_step, 3.5);
  release(kShort58Left);
  // The lean falls 3.5, 2.5, 1.5, 0.5 and then has to stop at 0, not run on to -0.5 and tip the
  // claw the other way.
  g.step(10);
  EXPECT_DOUBLE_EQ(claw().ang_step, 0);
  EXPECT_DOUBLE_EQ(claw().image_angle, 0) << "upright again at rest";
  // And the other reach.
  press(kShort58Left);
  // End to end is 400 scaled units, 42 frames at the widest scale of 1.05, so 60 frames are enough
  // from anywhere.
  g.step(60);
  EXPECT_DOUBLE_EQ(claw().x, gx() - 200 * s());
  release(kShort58Left);
}

// The grab test follows the scale: the toy under the claw is caught on the narrowest screen,
// at a scale of 1 and on the widest, and a toy beside it is not.
TEST_F(ClawMachine, TheToyUnderTheClawIsCaughtOnEveryScreenWidthAndNoNeighbourWithIt) {
  struct Screen {
    int width, height;
    double scale;
  };
  // The scale follows the width only up to a point: 576 / 640 gives 0.9, but 720 / 640 would be
  // 1.125 and the expected scale is 1.05.
  for (const Screen& sc : {Screen{576, 1024, 0.9}, Screen{640, 1024, 1.0}, Screen{720, 1024, 1.05}}) {
    SCOPED_TRACE(sc.width);
    // The width is set before enter() so that the room is laid out at the new scale; the assertion
    // below makes sure that it was.
    g.set_window(sc.width, sc.height);
    enter();
    ASSERT_NEAR(s(), sc.scale, 1e-9);
    // The grab is judged at the lowest point of the descent. can_grab() is asked directly and no
    // frame runs, so the panel need not be open.
    claw().y = claw().bottom_max;
    for (Toy* t : toys()) {
      struct Case {
        double dx;  // times g_scale from the toy
        bool caught;
      };
      // The limit lies between 20 and 35 scaled units: at 0.9 a miss of 18 still catches and one
      // of 31.5 does not. 65 is half the smallest gap of 130, so midway between two close
      // neighbours the claw takes neither.
      for (const Case& k : {Case{0, true}, Case{20, true}, Case{-20, true}, Case{35, false},
                            Case{-35, false}, Case{65, false}}) {
        claw().x = t->x + k.dx * s();
        EXPECT_EQ(claw().can_grab(*t), k.caught) << t->toy_name << " dx " << k.dx;
      }
    }
    // Wherever the claw stops, it reaches one toy at most.
    for (double x = gx() - 200 * s(); x <= gx() + 200 * s(); x += 5) {
      claw().x = x;
      int reached = 0;
      for (Toy* t : toys()) reached += claw().can_grab(*t) ? 1 : 0;
      EXPECT_LE(reached, 1) << x;
    }
  }
}

TEST_F(ClawMachine, AnEmptyGrabComesBackUpWhereItWentDownOpensAndTheNextPressSteers) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // The press alone starts the grab and shuts the panel in the same frame, so the release further
  // down meets a closed panel and must change nothing.
  press(kShort58Grab);
  EXPECT_EQ(panel().mt_enable, 0) << "shut at once";
  EXPECT_EQ(panel().md, 0) << "without waiting for the release";
  EXPECT_EQ(panel().move, 0);
  EXPECT_TRUE(playing(snd_short_58_grab));
  EXPECT_TRUE(playing(snd_short_58_panel));
  release(kShort58Grab);
  ASSERT_TRUE(g.step_until([&] { return animation_of(claw()) == "close"; }, 60));
  EXPECT_DOUBLE_EQ(claw().y, claw().bottom_max);
  EXPECT_FALSE(claw().my_toy) << "no toy stands under the middle";
  ASSERT_TRUE(g.step_until([&] { return animation_of(claw()) == "open"; }, 120));
  EXPECT_DOUBLE_EQ(claw().x, gx());
  EXPECT_DOUBLE_EQ(claw().y, gy() - 230 * s());
  EXPECT_EQ(panel().mt_enable, 1) << "touchable as the claw opens";
  for (Toy* t : toys()) EXPECT_EQ(animation_of(*t), "idle");
  ASSERT_TRUE(g.step_until([&] { return animation_of(claw()) == "idle_open"; }, 60));
  // Read in the very frame in which the idle animation returns, so nothing is counted off yet,
  // unlike the 719 seen after a release.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60) << "the hint returns 12 s after the opening";
  press(kShort58Right);
  EXPECT_DOUBLE_EQ(claw().x, gx() + 10);
  release(kShort58Right);
  EXPECT_EQ(c->finish_g, 0);
}

// Each toy in turn is caught, carried to the chute and dropped: its colour decides. The toy
// at the chute's end (the leftmost) goes straight to the throw.
TEST_F(ClawMachine, TheCaughtToyIsCarriedToTheChuteAndItsColourDecides) {
  // A round does not know beforehand whether toy i has the target colour, so the checks on the
  // verdict read cur_color.
  for (int i = 0; i < kShort58Toys; ++i) {
    SCOPED_TRACE(i);
    enter();
    ASSERT_TRUE(step_until_playable());
    Toy* toy = toys()[i];
    const double start_y = toy->y;
    // Heights of the toys that are not caught, kept in the order of toys(), so that the loop near
    // the end can match them one by one with k.
    std::vector<double> others;
    for (Toy* t : toys()) {
      if (t != toy) others.push_back(t->y);
    }
    claw().x = toy->x;
    tap(kShort58Grab);
    ASSERT_TRUE(g.step_until([&] { return claw().hvatai_end == 1; }, 120));
    ASSERT_EQ(claw().my_toy.get(), toy);
    EXPECT_EQ(animation_of(*toy), "idle_grab");
    ASSERT_TRUE(g.step_until([&] { return claw().throw_toy == 1; }, 240));
    EXPECT_DOUBLE_EQ(claw().x, gx() - 200 * s());
    EXPECT_DOUBLE_EQ(claw().y, gy() - 230 * s());
    EXPECT_DOUBLE_EQ(toy->x, gx() - 200 * s());
    EXPECT_LT(toy->y, start_y);
    // Height grows downwards, so a lifted toy has a smaller y, but it may come no nearer than 70
    // below the claw's own y. That 70 is not scaled.
    EXPECT_GE(toy->y, claw().y + 70 - 1e-9);
    EXPECT_TRUE(playing(snd_short_58_drop));
    ASSERT_TRUE(g.step_until([&] { return animation_of(claw()) == "open"; }, 120));
    EXPECT_NEAR(claw().image_xscale, 0.75 * s(), 1e-9);
    EXPECT_NEAR(claw().image_yscale, 0.75 * s(), 1e-9);
    // The toy shrinks to about three quarters too; its width has no floor but its sign.
    EXPECT_NEAR(std::abs(toy->image_xscale), 0.75 * s(), 0.03);
    EXPECT_NEAR(toy->image_yscale, 0.75 * s(), 1e-9);
    // The width check above drops the sign, so the mirroring is tested apart: croco's positive
    // scale times 1 and another animal's negative scale times -1 both come out above 0.
    EXPECT_GT(toy->image_xscale * (toy->toy_name == "croco" ? 1 : -1), 0) << "keeps its mirroring";
    EXPECT_NE(animation_of(*toy), "fall") << "held while the claw opens";
    ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600));
    EXPECT_EQ(animation_of(*toy), "fall");
    // A right toy ends 20 below g_y, a wrong one stops 50 scaled units above it.
    EXPECT_DOUBLE_EQ(toy->y, toy->cur_color == 1 ? gy() + 20 : gy() - 50 * s());
    EXPECT_EQ(c->win, toy->cur_color);
    EXPECT_DOUBLE_EQ(c->f_koef, toy->cur_color);
    EXPECT_TRUE(playing(toy->cur_color == 1 ? snd_short_58_win : snd_short_58_loss));
    size_t k = 0;
    for (Toy* t : toys()) {
      if (t == toy) continue;
      EXPECT_DOUBLE_EQ(t->y, others[k++]) << "a grab takes one toy";
    }
    EXPECT_EQ(panel().mt_enable, 0);
    // Two more seconds show that the verdict is final, whereas an empty grab opens the panel
    // again.
    g.step(120);
    EXPECT_EQ(panel().mt_enable, 0) << "the panel stays shut";
    EXPECT_NEAR(claw().image_xscale, 0.75 * s(), 1e-9) << "the claw stays small";
  }
}

TEST_F(ClawMachine, TheIdleHintPointsAboveTheTargetToyFromTheSideOfTheScreensCentre) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  Toy* target = c->target_toy();
  ASSERT_NE(target, nullptr);
  // The hand may not exist yet, so the pointer is tested first. 900 frames leave room beyond the
  // alarm's 720.
  ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 15 * 60));
  obj_short_hand_help* h = g.hand();
  EXPECT_EQ(h->help_snd, "shorts_g58_p2_" + global.short_color_name);
  EXPECT_NEAR(h->x, target->x, 1e-6);
  EXPECT_NEAR(h->y, target->y - 20, 1e-6);
  // The hand is mirrored for a toy at or right of the centre, which includes a toy exactly on it.
  EXPECT_DOUBLE_EQ(h->image_xscale, target->x >= gx() ? -s() : s());
  // The alarm is already full again in the frame in which the hand appears, so the hint can come
  // round once more.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
}

TEST_F(ClawMachine, LostPicturesAndSkeletonsStillGiveAGameThatEnds) {
  // Capturing starts before enter(), as the files are asked for while the room is set up.
  tc::LogCapture log;
  set_sprite_file_loader([](const std::string& file, int frames) {
    // rfind with position 0 matches only at the start of the name. Just this game's own pictures
    // fail with -1; the rest load as usual, with at least one frame.
    if (file.rfind("shorts/short_58/", 0) == 0) return -1;
    return tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  enter();
  for (Toy* t : toys()) {
    ASSERT_NE(tc::skeleton_of(*t), nullptr);
    EXPECT_TRUE(tc::skeleton_of(*t)->is_fallback());
  }
  // A lost file may be reported once at most, not once for each frame or user of it.
  EXPECT_LE(log.count("shorts/short_58/59_hvatalka.json"), 1);
  EXPECT_LE(log.count("shorts/short_58/59_bg.png"), 1);
  ASSERT_TRUE(step_until_playable());
  Toy* target = c->target_toy();
  ASSERT_NE(target, nullptr);
  grab_at(target->x);
  EXPECT_EQ(c->win, 1);
  // Drawing is switched on for these last frames so that the drawing code itself has to cope with
  // the lost picture.
  g.set_draw(true);
  g.step(2);  // the sign's drawing with a lost picture
}

}  // namespace
}  // namespace game::test
