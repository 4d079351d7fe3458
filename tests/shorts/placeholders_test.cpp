// The placeholder shorts (7, 12 and 15 to 48): an empty scene in the full framework, reached as
// the debug room reaches them; only the repeat-task button of the members with a task start
// ever comes on screen. Beside them, every registered short's room and controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "curriculum/short_rooms.h"
#include "platform/audio/audio.h"
#include "platform/storage/included_files.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

struct Member {
  int number;
  const char* name;
  bool repeat_task;  // a task start that brings the repeat-task button, and idle timers
  bool stops_game_sounds = false;  // the older two stop sound group 0 when left
};

const Member kMembers[] = {
    {7, "colored_ice_cream", false, true},   {12, "color_rescue", true, true},
    {15, "colored_egg_cooking", true},       {16, "color_smoothie", false},
    {18, "flower_and_petal", false},         {23, "24", false},
    {24, "color_paint_builder", false},      {25, "colored_wiring_builder", false},
    {27, "colored_chewing_gum", true},       {31, "color_shooting_from_gun", false},
    {34, "colored_concrete_mixer", false},   {39, "color_watering", false},
    {40, "colored_boats", false},            {44, "color_compressor", false},
    {47, "48", false},                       {48, "49", false},
};

void PrintTo(const Member& m, std::ostream* os) { *os << "short " << m.number; }

std::string PrintMember(const ::testing::TestParamInfo<Member>& info) {
  return "short_" + std::to_string(info.param.number);
}

int shorts_reports(FrameworkGame& g) {
  int n = 0;
  for (const auto& c : g.analytics().calls) n += c.name == "shorts";
  return n;
}

// Every registered short: its room by its name, its controller of its kind with the
// analytics name set, and the bear exactly where the short is no placeholder.
TEST(ShortRooms, EveryRegisteredControllerHasItsRoomItsNameAndItsBearOrNone) {
  FrameworkGame g;
  add_short_rooms(g.world());
  std::set<int> placeholders;
  for (const Member& m : kMembers) placeholders.insert(m.number);
  bool started = false;
  for (const auto& [number, kind] : short_controllers()) {
    const std::string n = std::to_string(number);
    SCOPED_TRACE("short " + n);
    const tc::Room* r = g.world().room(rm_short(number));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "rm_short_" + n);
    EXPECT_EQ(std::string(kind->name), "obj_short_" + n + "_contr");
    if (started) {
      g.world().goto_room(rm_short(number));
      g.step();
    } else {
      g.start(rm_short(number));
      started = true;
    }
    ShortController* c = g.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->is_a(*kind));
    EXPECT_FALSE(c->name.empty());
    EXPECT_EQ(g.bear() == nullptr, placeholders.count(number) > 0);
  }
  for (int n : placeholders) EXPECT_TRUE(short_controllers().count(n)) << "short " << n;
}

class Placeholder : public ::testing::TestWithParam<Member> {
 protected:
  Placeholder() { add_short_rooms(g.world()); }

  // Enters the member's room (the first time directly, then by a room change).
  void go() {
    if (started_) {
      g.world().goto_room(rm_short(GetParam().number));
      g.step();
    } else {
      g.start(rm_short(GetParam().number));
      started_ = true;
    }
  }
  // Enters and runs until the canvas has opened; returns the controller.
  ShortController* enter() {
    go();
    EXPECT_TRUE(g.step_until_open());
    return g.controller();
  }
  obj_shorts_repeat_task_btn* repeat() { return g.first<obj_shorts_repeat_task_btn>(); }

  FrameworkGame g;

 private:
  bool started_ = false;
};

// The intro has no line and no bear whatever the sound switch says, and the task starts at
// the end of the hand's first loop in both cases.
TEST_P(Placeholder, IntroIsSilentAndTimedByTheHandWithSoundOnOrOff) {
  const Member& m = GetParam();
  for (int sound : {1, 0}) {
    SCOPED_TRACE("sound " + std::to_string(sound));
    global.sound = sound;
    go();
    ShortController* c = g.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, m.name);
    EXPECT_DOUBLE_EQ(c->koef, 0.7);
    EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
    EXPECT_TRUE(c->colors_list.empty());
    EXPECT_EQ(g.bear(), nullptr);
    EXPECT_EQ(g.pool()->mt_freeze, 1);
    ASSERT_TRUE(g.step_until_open());
    EXPECT_EQ(g.pool()->mt_freeze, 0);

    // The intro comes a frame after the opening; the task start ends the hand's 60-frame loop.
    int frames = 0;
    bool task_started = false;
    while (frames < 120 && !task_started) {
      g.step();
      ++frames;
      EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 0);
      task_started = c->alarm[kAlarmIdleHint] > 0 || repeat()->intro_fin == 1;
    }
    if (m.repeat_task) {
      EXPECT_TRUE(task_started);
      EXPECT_NEAR(frames, 62, 2);
      EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 1);
    } else {
      EXPECT_FALSE(task_started);
    }
    EXPECT_FALSE(g.hand()->shown());
    EXPECT_EQ(g.bear(), nullptr);
  }
}

// Taps anywhere in the scene, then past the first idle hint: nothing answers, nothing ends.
TEST_P(Placeholder, NothingInTheSceneRespondsAndTheGameNeverEnds) {
  const Member& m = GetParam();
  ShortController* c = enter();
  ASSERT_NE(c, nullptr);
  g.step(120);
  for (double y : {400.0, 560.0, 800.0}) g.tap(0, c->x, y);
  g.step(60 * 12);
  EXPECT_EQ(c->first_press, 0);
  EXPECT_EQ(c->finish_g, 0);
  EXPECT_EQ(g.panel()->game_finish, 0);
  EXPECT_FALSE(g.first<obj_shorts_next_game_btn>()->visible);
  EXPECT_FALSE(g.hand()->shown());
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 0);
  EXPECT_EQ(repeat()->visible, m.repeat_task);
  EXPECT_EQ(repeat()->mt_enable, m.repeat_task ? 1 : 0);
  if (m.repeat_task) {
    EXPECT_DOUBLE_EQ(repeat()->x, 505 - global.view_x) << "slid in";
    EXPECT_GT(c->alarm[kAlarmIdleHint], 0) << "the idle timer keeps running";
  } else {
    EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  }
  EXPECT_EQ(shorts_reports(g), 0) << "no enter, no end, no repeat report";
}

TEST_P(Placeholder, RestartSendsNoEnterEither) {
  global.is_game_restart = 1;
  ShortController* c = enter();
  ASSERT_NE(c, nullptr);
  g.step(120);
  EXPECT_EQ(shorts_reports(g), 0);
  EXPECT_EQ(c->first_press, 0);
}

// Back button and back key both go home; the record on disk and in memory is untouched.
TEST_P(Placeholder, LeavingSavesNothingAndStopsTheGameSoundsOnlyInTheOlderTwo) {
  const Member& m = GetParam();
  const std::filesystem::path loop =
      tc::IncludedFiles::find_root() / "sounds" / "1" / "snd_music_bg.ogg";
  ASSERT_TRUE(std::filesystem::exists(loop)) << "needs the built background music";
  ASSERT_TRUE(g.audio().add_asset("snd_test_game_loop", loop.string(), kGameSoundGroup));
  global.shorts_map.colors[0].col_learn_prog = 0.5;
  g.save_record();
  const ShortsMap before = global.shorts_map;

  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "back key" : "back button");
    ASSERT_NE(enter(), nullptr);
    g.step(120);
    tc::PlayingSound s = snd("snd_test_game_loop", 1);
    ASSERT_TRUE(s);
    if (by_key) {
      g.key_down(tc::kKeyBack);
      g.step();
      g.key_up(tc::kKeyBack);
    } else {
      g.tap_on(*g.first<obj_short_btn_back>());
    }
    ASSERT_TRUE(g.step_until_room(rm_menu, 30));
    EXPECT_EQ(g.audio().is_playing(g.audio().find("snd_test_game_loop")), !m.stops_game_sounds);
    g.audio().stop(g.audio().find("snd_test_game_loop"));
    std::optional<ShortsMap> saved = g.saved_record();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->colors, before.colors);
    EXPECT_EQ(global.shorts_map.colors, before.colors);
  }
  EXPECT_EQ(shorts_reports(g), 0);
}

INSTANTIATE_TEST_SUITE_P(Family, Placeholder, ::testing::ValuesIn(kMembers), PrintMember);

class RepeatingPlaceholder : public Placeholder {};

// The idle timer of the members with a task start re-arms itself and points at nothing; the
// repeat-task button fires it at once, with only its click and its own report.
TEST_P(RepeatingPlaceholder, IdleTimerOnlyRearmsAndTheRepeatButtonFiresIt) {
  ShortController* c = enter();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmIdleHint] > 0; }, 120));
  g.step(c->alarm[kAlarmIdleHint]);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  EXPECT_FALSE(g.hand()->shown());
  g.step(14 * 60);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);

  g.step(300);
  const int before = c->alarm[kAlarmIdleHint];
  g.tap_on(*repeat());
  g.step(9);
  EXPECT_EQ(g.analytics_count("shorts", "{\"repeat_button\":\"\"}"), 1);
  EXPECT_EQ(shorts_reports(g), 1);
  EXPECT_GT(c->alarm[kAlarmIdleHint], before) << "fired at once and re-armed";
  EXPECT_FALSE(g.hand()->shown());
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 0);
  EXPECT_EQ(c->first_press, 0);
}

INSTANTIATE_TEST_SUITE_P(Family, RepeatingPlaceholder,
                         ::testing::Values(kMembers[1], kMembers[2], kMembers[8]), PrintMember);

}  // namespace
}  // namespace game::test
