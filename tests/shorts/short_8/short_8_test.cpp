// Short 8, the colour introduction with the dog, played headless in the full framework.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "platform/runtime/real.h"
#include "shell/voice.h"
#include "shorts/common/sounds.h"
#include "shorts/short_8/short_8.h"
#include "shorts/short_8/short_8_dog.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Plays the dog room frame by frame in a headless game and checks what the dog, button, hand,
// sounds, score and saved record do. The fixture supplies voice recordings of known length and, at
// the end of each frame, logs new voice records and the dog's animation. A test sets the shared
// globals first, then calls start, and from there the helpers carry it to the end of the entrance
// or to the open task. Timings are in frames, sixty to the second, so many checks count frames
// exactly.
const std::string kLines = TC_SHORT_8_LINES;

class Short8 : public ::testing::Test {
 protected:
  Short8() {
    add_short_rooms(g.world());
    dog_line_seconds("1");
    // Every voice record that comes to life, in order, by name.
    g.world().add_phase_hook(tc::Phase::FrameEnd, [this] {
      g.world().for_each<obj_fsnd>([this](obj_fsnd& f) {
        // Keyed by serial, so a record that lives for many frames is logged once, while a new
        // record speaking the same line is logged again. Tests can therefore compare the exact
        // order and number of lines.
        if (seen.emplace(f.serial(), f.name).second) heard.push_back(f.name);
      });
      // Sampled at the frame's end, and skipped while no dog exists, as this hook also runs in
      // other rooms such as the menu.
      if (obj_short_8_dog* d = dog()) dog_animations.insert(d->animation());
    });
  }

  // The dog's line lasts 0.5, 1 or 3 seconds; every other line one second.
  void dog_line_seconds(const std::string& len) {
    // The length is captured by value because the finder is called long after this method has
    // returned. With len "3" the dog's line resolves to line_3s.ogg and any other name to
    // line_1s.ogg.
    set_voice_file_finder([len](const std::string& rel) {
      const bool dog = rel.find(kDogLine) != std::string::npos;
      return std::optional<std::filesystem::path>(kLines + "/line_" + (dog ? len : "1") + "s.ogg");
    });
  }

  // Enters the room afresh, the first time or again.
  void start(int restart = 0) {
    // Set before the room is entered, since the room's setup depends on it: a replay's button is
    // enabled at once and no enter report is sent.
    global.is_game_restart = restart;
    // Tests that loop over cases come here with the room already current. They re-enter it in the
    // same world, and the step lets the change happen before the controller is looked up.
    if (g.world().current_room() == rm_short(8)) {
      g.world().goto_room(rm_short(8));
      g.step();
    } else {
      g.start(rm_short(8));
    }
    ASSERT_NE(c(), nullptr);
  }
  // Past the canvas and the dog's entrance.
  void to_end_of_entrance() {
    ASSERT_TRUE(g.step_until_open());
    ASSERT_TRUE(g.step_until([&] { return dog()->animation() != "start"; }, 600));
  }
  // Until alarm 8 has made the button take presses.
  void to_task() {
    to_end_of_entrance();
    // The enabled button alone would prove nothing on a replay, where it takes presses from the
    // start. The running hint alarm shows that the task has really opened.
    ASSERT_TRUE(g.step_until([&] { return btn()->mt_enable == 1 && c()->alarm[kAlarmIdleHint] > 0; }, 900));
  }
  // A tap on the button and its dip; the controller has the answer afterwards.
  void answer() {
    g.tap_on(*btn());
    g.step(9);
  }

  // These lookups run on each call instead of being stored, so a test that re-enters the room gets
  // the current instances and not those of the last entry.
  obj_short_8_contr* c() { return g.controller<obj_short_8_contr>(); }
  obj_short_8_dog* dog() { return g.first<obj_short_8_dog>(); }
  obj_short_choice_btn* btn() { return g.first<obj_short_choice_btn>(); }
  double s() const { return global.g_scale; }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  // Searches the log of all sounds started since the last clear_played, whether or not they still
  // sound. Clear the log before the action under test, or an earlier sound will satisfy the check.
  bool played(const std::string& asset) {
    const auto& p = g.audio().played();
    return std::find(p.begin(), p.end(), asset) != p.end();
  }
  // Asks about this moment, unlike played, and is false when the sound has no asset.
  bool looping_dog() {
    tc::SoundAsset a = g.audio().lookup(snd_short_8_dog);
    return a && g.audio().is_playing(a);
  }
  int heard_count(const std::string& line) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), line));
  }

  FrameworkGame g;
  std::map<uint64_t, std::string> seen;
  std::vector<std::string> heard;
  std::set<std::string> dog_animations;
};

TEST_F(Short8, SceneIsSetUpAroundTheDogInTheTargetColour) {
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    // The colour is chosen before the room is entered because the dog's tint and the intro line's
    // name both follow from it, here shorts_g8_p2_red. Tests that leave it alone expect the blue
    // line.
    global.short_color = kRed;
    global.short_color_name = "red";
    start(restart);
    EXPECT_EQ(c()->name, "dog_and_colors");
    EXPECT_DOUBLE_EQ(c()->koef, 1);
    EXPECT_DOUBLE_EQ(c()->f_koef, 1);
    EXPECT_EQ(c()->is_bar_show, 0);
    EXPECT_EQ(c()->intro_line, "shorts_g8_p2_red");

    obj_short_8_dog* d = dog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->depth, -1);
    EXPECT_DOUBLE_EQ(d->x, gx());
    EXPECT_DOUBLE_EQ(d->y, gy());
    EXPECT_DOUBLE_EQ(d->image_xscale, s());
    EXPECT_EQ(d->animation(), "start");
    EXPECT_DOUBLE_EQ(d->image_speed, 0) << "held until the canvas has opened";
    EXPECT_EQ(d->col, kRed);
    const tc::Skeleton* sk = tc::skeleton_of(*d);
    ASSERT_NE(sk, nullptr);
    // The tint must reach these three slots and leave the body slot out, which the check after the
    // loop confirms.
    for (const char* slot : {"slot1", "slot_0_ear", "slot_0_paws"})
      EXPECT_EQ(sk->slot_colour(slot), kRed) << slot;
    EXPECT_NE(sk->slot_colour("body"), kRed);

    obj_short_choice_btn* b = btn();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->correct, 1);
    EXPECT_EQ(b->depth, -2);
    EXPECT_DOUBLE_EQ(b->x, gx() - 240 * s());
    EXPECT_DOUBLE_EQ(b->y, gy() + 240 * s());
    EXPECT_EQ(b->mt_enable, restart) << "a replay's button takes presses from the start";
    EXPECT_EQ(b->col, 16777215);

    obj_short_hand_help* h = g.hand();
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->image_xscale, -s());
    EXPECT_DOUBLE_EQ(h->image_yscale, -s());
    EXPECT_DOUBLE_EQ(h->image_angle, -38);
    ASSERT_NE(g.bear(), nullptr);
    EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"dog_and_colors":"enter"}})"), 1)
        << "one report for the first game, none for the replay";
  }
}

TEST_F(Short8, TheCanvasStartsTheDogAndTheDogStartsTheIntro) {
  dog_line_seconds("0.5");  // over before the intro is due
  start();
  ASSERT_TRUE(g.step_until_open());
  g.step();
  EXPECT_DOUBLE_EQ(dog()->image_speed, 1);
  EXPECT_TRUE(played(snd_short_8_dog_enter));
  EXPECT_TRUE(looping_dog());
  EXPECT_EQ(c()->alarm[kAlarmIntro], -1) << "the canvas leaves alarm 9 to the dog";

  ASSERT_TRUE(g.step_until([&] { return dog()->animation() != "start"; }, 600));
  EXPECT_EQ(dog()->animation(), "idle_2");
  EXPECT_EQ(dog()->scale_state, 1);
  EXPECT_EQ(c()->alarm[kAlarmIntro], 60);
  g.step();
  EXPECT_EQ(heard, std::vector<std::string>{kDogLine});

  // The intro alarm was seen at 60 frames and one has passed since, so a limit of 61 fails the
  // test if anything delays the intro beyond its alarm.
  ASSERT_TRUE(g.step_until([&] { return c()->is_bar_show == 1; }, 61));
  EXPECT_EQ(btn()->help, 1) << "the pulse starts with the intro";
  EXPECT_NEAR(dog()->alarm[kDogAlarmCloseUpEnd], 144, 1) << "back from the close-up 2.4 s later";
  EXPECT_EQ(g.hand()->help_snd, "shorts_g8_p2_blue");
  EXPECT_FALSE(g.hand()->shown());

  // The intro line's end turns the talking dog quiet; alarm 8 then opens the task.
  ASSERT_TRUE(g.step_until([&] { return btn()->mt_enable == 1; }, 600));
  EXPECT_EQ(dog()->animation(), "idle_1");
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  EXPECT_TRUE(repeat->visible);
  EXPECT_EQ(repeat->intro_fin, 1);
  // The hint alarm starts when the task opens: 10 seconds are 600 frames, with one frame of slack
  // for the order of alarms within the frame.
  EXPECT_NEAR(c()->alarm[kAlarmIdleHint], 10 * 60, 1);
  EXPECT_EQ(g.bear()->state, -1) << "the bear never comes in this room";
  EXPECT_EQ(heard, (std::vector<std::string>{kDogLine, "shorts_g8_p2_blue"}));
}

TEST_F(Short8, TheIntroLineIsHeardHoweverLongTheDogSpeaks) {
  // The intro is due 60 frames after the entrance. A line of 0.5 seconds, 30 frames, is over by
  // then, while one of 3 seconds, 180 frames, still has about two thirds to go.
  for (const char* len : {"0.5", "3"}) {
    SCOPED_TRACE(len);
    dog_line_seconds(len);
    // Only the list of names is emptied. The serials stay in seen, so a record already logged in
    // the first pass cannot enter the list again.
    heard.clear();
    start();
    to_end_of_entrance();
    ASSERT_TRUE(g.step_until([&] { return c()->is_bar_show == 1; }, 61));
    const bool dog_still_speaks = std::string(len) == "3";
    // While the dog still speaks the intro line is held back and not yet heard. The final
    // comparison shows that it follows later, once, and after the dog's line.
    EXPECT_EQ(heard_count("shorts_g8_p2_blue"), dog_still_speaks ? 0 : 1);
    EXPECT_EQ(btn()->help, 1) << "the gauge and the pulse do not wait for the dog";
    ASSERT_TRUE(g.step_until([&] { return btn()->mt_enable == 1; }, 900));
    EXPECT_EQ(heard, (std::vector<std::string>{kDogLine, "shorts_g8_p2_blue"}));
  }
}

TEST_F(Short8, APressDuringTheEntranceDoesNothing) {
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    start(restart);
    ASSERT_TRUE(g.step_until_open());
    g.step(5);
    ASSERT_EQ(dog()->animation(), "start");
    btn()->mt_enable = 1;  // so the first game's button is refused by the dog, not the pool
    // The second pass runs in the same game, so the log is emptied to make sure that only this
    // press could put the answer sound there.
    g.audio().clear_played();
    answer();
    EXPECT_FALSE(played(snd_right_answer));
    EXPECT_DOUBLE_EQ(btn()->btn_pos, 0) << "no dip";
    EXPECT_EQ(c()->cnt, 0);
    EXPECT_EQ(c()->first_press, 0);
    EXPECT_EQ(c()->is_bar_show, 0);
  }
}

TEST_F(Short8, CloseUpZoomsInThirtyFourStepsAndBackToWhereTheDogStood) {
  start();
  to_end_of_entrance();
  obj_short_8_dog* d = dog();
  int steps = 0;
  // The count stops at 100 so that a close-up that never ends fails the check below instead of
  // hanging the test.
  while (d->scale_state == 1 && steps < 100) {
    g.step();
    ++steps;
  }
  EXPECT_EQ(steps, 34);
  // Each step adds 0.06 of the scale and lifts the dog by 17 scaled units. After 34 steps the size
  // is 1 + 2.04 = 3.04 times the scale and the dog stands 578 units higher. The small tolerance
  // covers the rounding of repeated additions.
  EXPECT_NEAR(d->image_xscale, s() + 34 * 0.06 * s(), 1e-9);
  EXPECT_DOUBLE_EQ(d->image_xscale, d->image_yscale);
  EXPECT_NEAR(d->y, gy() - 34 * 17 * s(), 1e-9);

  ASSERT_TRUE(g.step_until([&] { return d->scale_state == -1; }, 300));
  ASSERT_TRUE(g.step_until([&] { return d->scale_state == 0; }, 40));
  // Stricter than the check on the way in: EXPECT_DOUBLE_EQ allows four units in the last place,
  // so the dog has to land on its starting size and height without leftover rounding.
  EXPECT_DOUBLE_EQ(d->image_xscale, s());
  EXPECT_DOUBLE_EQ(d->image_yscale, s());
  EXPECT_DOUBLE_EQ(d->y, gy());
}

TEST_F(Short8, AReplayPressRightAfterTheEntranceBringsTheGaugeAndTheDogBackAtOnce) {
  start(1);
  to_end_of_entrance();
  g.step(3);
  obj_short_8_dog* d = dog();
  // Proves the zoom had begun; otherwise the return checked below could pass without the dog ever
  // having moved.
  ASSERT_GT(d->image_xscale, s());
  g.audio().clear_played();
  // Press and release are sent apart so that one step shows what the press alone does: the gauge,
  // the dog's turn back and the sound come at once, while the count is read only after the
  // button's dip.
  g.press(0, gx(), gy());
  g.step();
  EXPECT_EQ(c()->is_bar_show, 1);
  EXPECT_EQ(d->scale_state, -1);
  EXPECT_TRUE(played(snd_right_answer));
  g.release(0, gx(), gy());
  ASSERT_TRUE(g.step_until([&] { return d->scale_state == 0; }, 20));
  EXPECT_DOUBLE_EQ(d->image_xscale, s());
  EXPECT_DOUBLE_EQ(d->y, gy());
  g.step(9);
  EXPECT_EQ(c()->cnt, 1);
  EXPECT_EQ(c()->first_press, 1);

  // The close-up's own end, armed by the intro, finds the dog already back.
  ASSERT_TRUE(g.step_until([&] { return d->alarm[kDogAlarmCloseUpEnd] > 0; }, 120));
  ASSERT_TRUE(g.step_until([&] { return d->alarm[kDogAlarmCloseUpEnd] == -1; }, 200));
  g.step();
  EXPECT_DOUBLE_EQ(d->image_xscale, s());
  EXPECT_DOUBLE_EQ(d->y, gy());
  EXPECT_EQ(d->scale_state, 0);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"dog_and_colors":"enter"}})"), 0);
}

TEST_F(Short8, TheTouchAreaReachesFarAboveTheButtonOverTheDog) {
  start();
  obj_short_choice_btn* b = btn();
  // The picture is 140 pixels square with its origin at the centre.
  const double left = b->x - 75 * s(), right = b->x + 565 * s();
  // The half picture is 70, so the area reaches 500 further up and nothing further down. With the
  // button at g_x - 240 and g_y + 240, it ends at g_x + 325 on the right and g_y - 330 at the top,
  // in scaled units; the dog's point at g_y - 300 is just inside.
  const double top = b->y - 570 * s(), bottom = b->y + 70 * s();
  struct Case {
    double x, y;
    bool hit;
  };
  // Probes sit one unit to either side of an edge, so the test does not depend on whether the edge
  // itself counts as a hit.
  const double e = 1;
  // One point over the dog, two opposite corners just inside, then one point just beyond each of
  // the four edges.
  for (const Case& k : {Case{gx(), gy() - 300 * s(), true}, Case{left + e, top + e, true},
                        Case{right - e, bottom - e, true}, Case{left - e, b->y, false},
                        Case{right + e, b->y, false}, Case{gx(), top - e, false},
                        Case{b->x, bottom + e, false}}) {
    EXPECT_EQ(b->mt_hit(k.x, k.y), k.hit) << k.x << ", " << k.y;
  }
  to_task();
  g.tap(0, gx(), gy() - 300 * s());
  g.step(9);
  EXPECT_EQ(c()->cnt, 1) << "a tap over the dog is a press of the button";
}

class Short8Game : public Short8, public ::testing::WithParamInterface<int> {};

TEST_P(Short8Game, TwoPressesBarkThenEndTheGameWithFullScore) {
  const int sound = GetParam();
  // Sound is set before the room is entered, so the whole game runs with it on or off. The score,
  // progress and saved record must come out the same in both runs.
  global.sound = sound;
  global.shorts_map.colors[0].col_learn_prog = 0.5;
  g.save_record();
  start();
  to_task();
  EXPECT_EQ(dog()->animation(), "idle_1");

  g.audio().clear_played();
  answer();
  EXPECT_EQ(c()->cnt, 1);
  EXPECT_EQ(dog()->animation(), "dog_barking");
  EXPECT_EQ(btn()->mt_enable, 0);
  // The reaction gets a longer hint delay of 12 seconds, 720 frames. The tolerance covers the few
  // frames the answer helper runs after the alarm is set.
  EXPECT_NEAR(c()->alarm[kAlarmIdleHint], 12 * 60, 3);
  if (sound) {
    EXPECT_TRUE(played(snd_right_answer));
    EXPECT_TRUE(played(snd_short_8_bark));
    EXPECT_FALSE(looping_dog());
  }
  answer();
  EXPECT_EQ(c()->cnt, 1) << "a press during the bark is not counted";

  ASSERT_TRUE(g.step_until([&] { return dog()->animation() != "dog_barking"; }, 300));
  EXPECT_EQ(dog()->animation(), "idle_1");
  EXPECT_EQ(btn()->mt_enable, 1);
  // Exact, because step_until returns right after the frame in which the bark ended, before the
  // new alarm has counted down.
  EXPECT_EQ(c()->alarm[kAlarmIdleHint], 8 * 60);
  EXPECT_EQ(looping_dog(), sound == 1);

  answer();
  EXPECT_EQ(c()->cnt, 2);
  EXPECT_EQ(dog()->animation(), "action2");
  // Hand and bear leave with the second answer, but finish_g stays 0 until the finale animation
  // has played out. Code that uses either of them must cope with their absence in between.
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->game_fin, 1);
  if (sound) {
    EXPECT_TRUE(played(snd_short_8_finale));
  }
  EXPECT_EQ(c()->finish_g, 0);

  ASSERT_TRUE(g.step_until([&] { return c()->finish_g == 1; }, 300));
  EXPECT_EQ(dog()->animation(), "idle_1");
  EXPECT_DOUBLE_EQ(c()->f_koef, 1);
  EXPECT_EQ(btn()->game_finish, 1);
  EXPECT_EQ(c()->is_bar_show, 0);
  EXPECT_EQ(g.panel()->game_finish, 1);
  // Progress moves from 0.5 by a quarter of the missing 0.5: 0.5 + 0.125 = 0.625.
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog, 0.625)
      << "a quarter of what it still lacked";
  if (sound) {
    ASSERT_FALSE(heard.empty());
    const std::string praise = heard.back();
    // rfind with position 0 can match only at the start, so this tests for a prefix. The exact
    // praise is left open, apart from the one excluded below.
    EXPECT_EQ(praise.rfind("shorts_inspiration_", 0), 0u) << praise;
    EXPECT_NE(praise, "shorts_inspiration_5");
  }
  EXPECT_EQ(dog_animations.count("idle_2"), sound == 1 ? 1u : 0u)
      << "the dog talks only with the sound on";

  // No idle hint after the last answer.
  const size_t lines = heard.size();
  // Thirty seconds is more than twice the longest hint interval of 14 seconds, so a hint that was
  // still armed would be heard here.
  g.step(30 * 60);
  EXPECT_EQ(heard.size(), lines);
  EXPECT_EQ(c()->alarm[kAlarmIdleHint], -1);

  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_DOUBLE_EQ(saved->colors[0].col_learn_prog, 0.625);
  EXPECT_EQ(saved->colors[0].col_reminder_cnt, 0);
  EXPECT_EQ(saved->mini_games_list_shuff.back(), 41);
  EXPECT_EQ(saved->short_41_color_ind, 0);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_progress":{"dog_and_colors":"1"}})"), 1);
  EXPECT_EQ(g.analytics_count("shorts", R"({"color_progress":{"blue":"1"}})"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sound, Short8Game, ::testing::Values(1, 0));

TEST_F(Short8, IdleHintPointsBelowTheButtonPulsesItAndLetsTheDogTalk) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    global.sound = sound;
    start();
    to_task();
    // Values a fresh hint has to overwrite are planted first; without them the checks on help and
    // cnt could pass on what was there before.
    btn()->cnt = 3;
    btn()->help = 0;
    // Steps exactly as many frames as the alarm has left, so the hint comes in the last one and
    // its newly set 14 seconds can be compared without tolerance.
    g.step(c()->alarm[kAlarmIdleHint]);
    obj_short_hand_help* h = g.hand();
    EXPECT_TRUE(h->shown());
    EXPECT_EQ(h->state, 1);
    EXPECT_DOUBLE_EQ(h->x, gx() - 240 * s());
    // The button's centre lies 240 units below g_y, so the hand points 30 units beneath it.
    EXPECT_DOUBLE_EQ(h->y, gy() + 270 * s());
    EXPECT_DOUBLE_EQ(h->image_xscale, -s());
    EXPECT_DOUBLE_EQ(h->image_yscale, -s());
    EXPECT_DOUBLE_EQ(h->image_angle, -50);
    EXPECT_EQ(h->help_snd, "shorts_g8_p2_blue");
    EXPECT_EQ(btn()->help, 1);
    EXPECT_EQ(btn()->cnt, 0) << "each hint's pulse starts afresh";
    EXPECT_EQ(c()->alarm[kAlarmIdleHint], 14 * 60);
    EXPECT_EQ(dog()->animation(), sound ? "idle_2" : "idle_1");
    // With sound on, the one-second line takes about 60 of these 120 frames. With sound off the
    // dog never left idle_1 and the wait ends at once.
    ASSERT_TRUE(g.step_until([&] { return dog()->animation() == "idle_1"; }, 120))
        << "the line's end quiets the dog";
    EXPECT_EQ(g.bear()->state, -1);
  }
}

TEST_F(Short8, IdleHintReenablesTheButtonDuringALongReaction) {
  start();
  to_task();
  answer();
  ASSERT_EQ(btn()->mt_enable, 0);
  // A reaction that outlasts the hint's 12 seconds: the hint brings the button back.
  dog()->image_speed = 0;
  // With the animation frozen its end cannot enable the button, so the hint alone must have done
  // it.
  g.step(c()->alarm[kAlarmIdleHint]);
  EXPECT_EQ(btn()->mt_enable, 1);
  EXPECT_TRUE(g.hand()->shown());
}

TEST_F(Short8, ANoAnswerReactsByTheDogsColour) {
  struct Case {
    bool wears_target;
    const char* reaction;
    bool game_over;
  };
  for (const Case& k : {Case{true, "action4", false}, Case{false, "action3", true}}) {
    SCOPED_TRACE(k.reaction);
    global.shorts_map.colors[0].col_learn_prog = 0.5;
    start();
    to_task();
    // The dog wears the target colour from its creation, so only the other case has to repaint it.
    if (!k.wears_target) dog()->col = kRed;
    // The event is raised directly because the room's only button counts as correct, so no tap can
    // give a wrong answer.
    c()->event_user(kUserAnswerNo);
    EXPECT_EQ(dog()->animation(), k.reaction);
    EXPECT_FALSE(looping_dog());
    ASSERT_TRUE(g.step_until([&] { return dog()->animation() == "idle_1"; }, 300));
    EXPECT_EQ(c()->cnt, 0);
    EXPECT_EQ(c()->finish_g, k.game_over ? 1 : 0);
    if (k.game_over) {
      EXPECT_DOUBLE_EQ(c()->f_koef, 0);
      EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog, 0.375);
    } else {
      EXPECT_EQ(btn()->mt_enable, 1) << "handled like the end of the bark";
      EXPECT_EQ(c()->alarm[kAlarmIdleHint], 8 * 60);
    }
  }
}

}  // namespace
}  // namespace game::test
