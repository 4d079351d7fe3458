// The analytics format: names, nested keys and values, and the first-run copies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/globals.h"
#include "shell/analytics.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using Call = tc::FakeAnalytics::Call;
using test::ShellGame;

// The first argument names the event, the last is the innermost value, and those between become
// nested keys. With one argument there are no parameters, and with two the second becomes a key
// holding empty text. Numbers turn into text wherever they stand, so 3, 2 and 140 come out as "3",
// "2" and "140".
TEST(Analytics, ArgumentCountsGiveTheirShapes) {
  ShellGame g;
  send_event("new_session");
  send_event("10_counter", "rm_shorts");
  send_event("shorts", "game_time", "10_counter");
  send_event("shorts", "game_dumps", "face_control", "enter");
  send_event("user_flow", 3, 2, "rm_menu", 140);
  send_event("a", "1", "2", "3", "4", "v");
  send_event("a", "1", "2", "3", "4", "5", "v");
  EXPECT_EQ(g.analytics().calls,
            (std::vector<Call>{
                {"new_session", std::nullopt},
                {"10_counter", R"({"rm_shorts":""})"},
                {"shorts", R"({"game_time":"10_counter"})"},
                {"shorts", R"({"game_dumps":{"face_control":"enter"}})"},
                {"user_flow", R"({"3":{"2":{"rm_menu":"140"}}})"},
                {"a", R"({"1":{"2":{"3":{"4":"v"}}}})"},
                {"a", R"({"1":{"2":{"3":{"4":{"5":"v"}}}}})"},
            }));
}

// Seven arguments is the limit. An eighth drops the whole event instead of cutting it short.
TEST(Analytics, NothingIsSentForNoArgumentsOrMoreThanSeven) {
  ShellGame g;
  send_event();
  send_event("a", "1", "2", "3", "4", "5", "6", "v");
  send_event_1st();
  EXPECT_TRUE(g.analytics().calls.empty());
}

// Whole doubles lose their decimal part, booleans become 1 or 0, and negative zero loses its sign.
// 0.1 * 3 keeps enough digits to read back as the same double.
TEST(Analytics, ValuesAreWrittenAsText) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {event_text(3), "3"},          {event_text(140.0), "140"},   {event_text(0.5), "0.5"},
      {event_text(-1), "-1"},        {event_text(true), "1"},      {event_text(false), "0"},
      {event_text(0.1 * 3), "0.30000000000000004"},                {event_text(-0.0), "0"},
      {event_text("rm_menu"), "rm_menu"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Analytics, UnusualTextStaysValidJson) {
  ShellGame g;
  send_event("other", "say \"hi\"", "back\\slash\nline");
  // An ASSERT, because the next line indexes the first call.
  ASSERT_EQ(g.analytics().calls.size(), 1u);
  // Parsing the text back checks its meaning without fixing how the quotes, backslash and newline
  // are escaped.
  auto params = nlohmann::json::parse(*g.analytics().calls[0].params);
  EXPECT_EQ(params["say \"hi\""], "back\\slash\nline");
}

TEST(Analytics, FirstRunSendsTheCopyFirst) {
  struct Case {
    int run;
    std::vector<Call> expected;
  };
  // Runs 0 and 1 both count as the first. The copy is named "first" and takes the original event
  // name as its outermost key.
  const Case cases[] = {
      {1,
       {{"first", R"({"discovered":{"rm_menu":""}})"}, {"discovered", R"({"rm_menu":""})"}}},
      {0,
       {{"first", R"({"discovered":{"rm_menu":""}})"}, {"discovered", R"({"rm_menu":""})"}}},
      {2, {{"discovered", R"({"rm_menu":""})"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    ShellGame g;
    global.run_count = c.run;
    send_event_1st("discovered", "rm_menu");
    EXPECT_EQ(g.analytics().calls, c.expected);
  }
}

TEST(Analytics, FirstRunCopyOfOneArgumentAndOfSeven) {
  ShellGame g;
  global.run_count = 1;
  send_event_1st("session");
  // The copy needs one more argument than the original. Seven would become eight, over the limit,
  // so only the original goes out.
  send_event_1st("a", "1", "2", "3", "4", "5", "v");
  EXPECT_EQ(g.analytics().calls, (std::vector<Call>{
                                     {"first", R"({"session":""})"},
                                     {"session", std::nullopt},
                                     {"a", R"({"1":{"2":{"3":{"4":{"5":"v"}}}}})"},
                                 }));
}

}  // namespace
}  // namespace game
