// Session metrics: the run's first reports, the 10-second tick, room visits and "metric.ini".
#include <gtest/gtest.h>

#include <algorithm>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/storage/ini_file.h"
#include "shell/metrics.h"
#include "shell/rooms.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using Call = tc::FakeAnalytics::Call;
using test::ShellGame;

// Ten seconds at 60 frames a second.
constexpr int kTick = 600;

// A shell with the metrics object made in a plain room (as the splash would make it), and
// the game's own rooms to walk through.
class Metrics : public ::testing::Test {
 protected:
  void SetUp() override {
    g.add_room("rm_parental_info", rm_parental_info, [] { setup_view(); });
    g.add_room("rm_short_8", rm_short(8), [] { setup_view(); });
    // This runs on each entry to the hub. The flag keeps a return visit from making a second
    // metrics object.
    g.add_room("rm_hub", 3, [this] {
      if (!made) metrics = tc::create<obj_metric_control>(0, 0, 0);
      made = true;
    });
  }
  void begin(int run) {
    // Must come before start(), because the metrics object is created there and reports the run
    // number at once.
    global.run_count = run;
    g.start(3);
  }
  // room_goto_f only asks for the change; the step carries it out. That step also counts as one
  // frame of the stay in the room being left.
  void go(int room) {
    room_goto_f(room);
    g.step();
  }
  std::vector<Call>& calls() { return g.analytics().calls; }
  int count(const Call& c) {
    return static_cast<int>(std::count(calls().begin(), calls().end(), c));
  }

  ShellGame g;
  bool made = false;
  tc::Ref<obj_metric_control> metrics;
};

TEST_F(Metrics, CreationReportsTheRunWithoutCopies) {
  begin(1);
  // Guards the indexing and the begin() + 2 below.
  ASSERT_GE(calls().size(), 2u);
  // These two events go out without a "first" copy even though this is run 1.
  EXPECT_EQ(calls()[0], (Call{"session_numb", R"({"1":""})"}));
  EXPECT_EQ(calls()[1], (Call{"new_session", std::nullopt}));
  // The room it was made in is reported at once, each with its first-run copy.
  EXPECT_EQ(std::vector<Call>(calls().begin() + 2, calls().end()),
            (std::vector<Call>{{"first", R"({"discovered":{"rm_hub":""}})"},
                               {"discovered", R"({"rm_hub":""})"},
                               {"first", R"({"funnel":{"rm_hub":{"enter":"0"}}})"},
                               {"funnel", R"({"rm_hub":{"enter":"0"}})"}}));
}

TEST_F(Metrics, TickInTheMenuReportsNoGameTime) {
  begin(2);
  go(rm_menu);
  // Drops the reports of creation and room entry, so that only the tick's own remain. Run 2 keeps
  // "first" copies out of the list.
  calls().clear();
  g.step(kTick);
  EXPECT_EQ(calls(), (std::vector<Call>{{"session", std::nullopt},
                                        {"10_counter", R"({"rm_menu":""})"}}));
}

TEST_F(Metrics, TickInGameRoomsReportsGameTimeAndFirstPlay) {
  begin(2);
  go(rm_parental_info);
  calls().clear();
  g.step(kTick);
  EXPECT_EQ(calls(), (std::vector<Call>{{"session", std::nullopt},
                                        {"10_counter", R"({"rm_parental_info":""})"},
                                        {"10_counter", R"({"rm_shorts":""})"},
                                        {"shorts", R"({"game_time":"10_counter"})"}}));
  // With this state at 1, the game-time report carries "first_play_10_counter" as its value.
  metrics->shorts_first_play = 1;
  go(rm_short(8));
  calls().clear();
  g.step(kTick);
  EXPECT_EQ(count({"shorts", R"({"game_time":"first_play_10_counter"})"}), 1);
  EXPECT_EQ(count({"10_counter", R"({"rm_short_8":""})"}), 1);
}

TEST_F(Metrics, TickInTheSwapRoomNamesTheTarget) {
  begin(2);
  global.next_room = rm_short(8);
  // Goes to the room directly, because room_goto_f would overwrite next_room with the swap room
  // itself. The tick names the target, but sends no rm_shorts or game_time report although the
  // target is a game room.
  g.world().goto_room(rm_swap);
  g.step();
  calls().clear();
  g.step(kTick);
  EXPECT_EQ(calls(), (std::vector<Call>{{"session", std::nullopt},
                                        {"10_counter", R"({"rm_short_8":""})"}}));
}

TEST_F(Metrics, RoomsAreDiscoveredOncePerDevice) {
  begin(2);
  go(rm_menu);
  go(rm_parental_info);
  go(rm_menu);
  EXPECT_EQ(count({"discovered", R"({"rm_menu":""})"}), 1);
  EXPECT_EQ(count({"discovered", R"({"rm_parental_info":""})"}), 1);
  // The ini file on disk is what remembers a discovered room. The funnel report has no such memory
  // and goes out on both menu visits.
  tc::IniFile ini(g.save_dir() / kMetricFile);
  EXPECT_EQ(ini.read_real("discovered", "rm_menu", 0), 1);
  EXPECT_EQ(ini.read_real("discovered", "rm_hub", 0), 1);
  EXPECT_EQ(count({"funnel", R"({"rm_menu":{"enter":"0"}})"}), 2);
}

TEST_F(Metrics, RoomEndReportsStayModuloTenSeconds) {
  struct Case {
    int frames;
    const char* flow;
  };
  begin(3);
  go(rm_menu);  // the first stay in rm_hub: 1 frame
  // The keys are the run, the number of the stay and the room being left. The value is the stay in
  // frames modulo 600: 600 frames give 0 and 720 give 120.
  const Case cases[] = {{kTick, R"({"3":{"2":{"rm_menu":"0"}}})"},
                        {12 * 60, R"({"3":{"3":{"rm_parental_info":"120"}}})"}};
  int next = rm_parental_info;
  for (const Case& c : cases) {
    // One frame short, because go() steps once more before the room ends.
    g.step(c.frames - 1);
    calls().clear();
    go(next);
    next = rm_menu;
    EXPECT_EQ(count({"user_flow", c.flow}), 1) << c.flow;
  }
  // Counts rooms that have ended: the hub, the menu and the parental room. The menu entered last
  // is not among them.
  EXPECT_EQ(metrics->room_count, 3);
}

TEST_F(Metrics, RunTimeCountsMinutesInFunnelReports) {
  begin(2);
  // 3600 frames make one minute, the unit of run_time and of the funnel values.
  g.step(60 * 60);
  EXPECT_EQ(global.run_time, 1);
  calls().clear();
  go(rm_menu);
  EXPECT_EQ(count({"funnel", R"({"rm_hub":{"end":"1"}})"}), 1);
  EXPECT_EQ(count({"funnel", R"({"rm_menu":{"enter":"1"}})"}), 1);
}

TEST_F(Metrics, FirstPlayStateIsReadAndWrittenInTheIniFile) {
  {
    // The inner scope destroys this IniFile before begin() creates the object that reads the same
    // file.
    tc::IniFile ini(g.save_dir() / kMetricFile);
    ini.write_real("variable", "shorts_first_play", 1);
  }
  begin(2);
  EXPECT_EQ(metrics->shorts_first_play, 1);
  metrics->set_shorts_first_play(-1);
  // Opened afresh to show that the setter wrote to disk and did not only change the field.
  tc::IniFile ini(g.save_dir() / kMetricFile);
  EXPECT_EQ(ini.read_real("variable", "shorts_first_play", 0), -1);
}

TEST_F(Metrics, UnreadableIniReadsAsDefaults) {
  // The explicit length of 18 covers the whole text, control bytes included.
  g.write_save_file(kMetricFile, std::string("\x01\x02 [[[ not an ini\n", 18));
  begin(2);
  EXPECT_EQ(metrics->shorts_first_play, 0);
  // With nothing readable, no room counts as discovered, so the hub is reported again.
  EXPECT_EQ(count({"discovered", R"({"rm_hub":""})"}), 1);
}

}  // namespace
}  // namespace game
