// Start-up: the settings file, the run counter, the splash's timeline and the routing step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/storage/protected_map.h"
#include "shell/metrics.h"
#include "shell/music_bg.h"
#include "shell/services.h"
#include "shell/standins.h"
#include "shell/startup.h"
#include "shell/touch_pool.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using test::ShellGame;
using test::ShellOptions;

// Frames from the start room's creation to the room change, phone and desktop builds.
constexpr int kPhoneSplashFrames = 11 + 88 + 60;
// Desktop skips the fade and enters the logo near its end, so 12 frames take the place of the
// phone's 11 + 88. Both builds finish with the same 60, which gives 159 frames on phones and 72 on
// desktop.
constexpr int kDesktopSplashFrames = 12 + 60;

// No file is seeded, so boot has to create one itself. The saved run is already 1, which means the
// counter goes up before the defaults are written. "XX" is the code for a language not chosen yet:
// it leads to the language room with update_lang 0, and there is no pack to ask about.
TEST(Startup, FirstRunWritesDefaultsAndOpensTheLanguageRoom) {
  ShellGame g;
  g.boot();
  auto saved = g.read_settings();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["run"], 1);
  EXPECT_EQ((*saved)["lang"], "XX");
  EXPECT_EQ((*saved)["music"], 1);
  EXPECT_EQ((*saved)["sound"], 1);
  EXPECT_EQ((*saved)["new_lvl_22"], 0);
  EXPECT_EQ(global.run_count, 1);

  ASSERT_TRUE(g.step_until_room(rm_langSel));
  EXPECT_EQ(global.update_lang, 0);
  EXPECT_EQ(global.next_room, rm_langSel);
  EXPECT_TRUE(g.fakes.packs->ready_asked.empty());
}

// One row is one start of the game: the saved language and the pack service's answers go in, and
// the room and flags the splash ends with come out.
struct RoutingCase {
  const char* lang;
  std::vector<std::string> ready;   // packs the service calls ready
  std::string not_ready_reply;      // what it answers for the others
  int room;                         // where the splash goes
  // 1 in the rows where a usable saved language failed the readiness check, so the language room
  // opens to fetch it again. 0 when the menu opens or when no usable language was saved.
  int update_lang;
  bool asked;                       // the readiness check ran
};

// English goes to the menu without the service being asked, even though no pack is ready. The
// other languages depend on the reply, which is read as JSON and not compared as text: extra
// spaces around "r" and "ready" still pass, while an array holding "ready" does not.
TEST(Startup, RoutesBySavedLanguageAndPackReadiness) {
  const RoutingCase cases[] = {
      {"en", {}, R"({"r":"not_ready"})", rm_menu, 0, false},
      {"de", {"de"}, R"({"r":"not_ready"})", rm_menu, 0, true},
      {"de", {}, R"({"r":"not_ready"})", rm_langSel, 1, true},
      // Only a reply that says ready lets the saved language's voice be trusted.
      {"de", {}, "not json at all", rm_langSel, 1, true},
      {"de", {}, R"({"r":"busy"})", rm_langSel, 1, true},
      {"de", {}, R"(["ready"])", rm_langSel, 1, true},
      {"de", {}, R"({ "r" : "ready" })", rm_menu, 0, true},
      // A code that could reach into a path reads as never chosen.
      {"../x", {}, R"({"r":"not_ready"})", rm_langSel, 0, false},
  };
  // Each row gets a new ShellGame, whose constructor resets the globals and makes a new save
  // folder, so update_lang and the settings cannot carry over from the row before.
  for (const RoutingCase& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " / " + c.not_ready_reply);
    ShellGame g;
    g.seed_settings({{"lang", c.lang}, {"run", 3}});
    g.fakes.packs->ready_codes = c.ready;
    g.fakes.packs->not_ready_reply = c.not_ready_reply;
    tc::LogCapture log;
    g.boot();
    ASSERT_TRUE(g.step_until_room(c.room));
    EXPECT_EQ(global.update_lang, c.update_lang);
    EXPECT_EQ(g.fakes.packs->ready_asked.size(), c.asked ? 1u : 0u);
    // The log line goes with the check itself: one line when the service was asked, none when the
    // check was skipped.
    EXPECT_EQ(log.count("use_rasc rs = "), c.asked ? 1 : 0);
  }
}

// Keys the shell has no use for, nested maps included, must come through the load, count and save
// at start-up. Rebuilding the file from known keys alone would lose "future".
TEST(Startup, CountsTheRunAndKeepsUnknownKeys) {
  ShellGame g;
  g.seed_settings({{"run", 41}, {"lang", "en"}, {"drav_intro", 1}, {"future", {{"a", 2}}}});
  g.boot();
  EXPECT_EQ(global.run_count, 42);
  // On the device before the first splash frame.
  auto saved = g.read_settings();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["run"], 42);
  EXPECT_EQ((*saved)["drav_intro"], 1);
  EXPECT_EQ((*saved)["future"]["a"], 2);
  EXPECT_EQ(global.setting["future"]["a"], 2);
}

TEST(Startup, DamagedSettingsFallBackToThePreviousCopyThenToDefaults) {
  {
    ShellGame g;
    // Two saves are needed: the second one moves run 5 into the kept copy and puts run 6 in the
    // main file, which the raw bytes then replace.
    g.seed_settings({{"run", 5}, {"lang", "en"}, {"music", 0}});
    g.seed_settings({{"run", 6}, {"lang", "en"}, {"music", 0}});
    // The text starts with a readable run of 99, so a loader that ignored the seal would count 100
    // here and not 6.
    g.write_save_file(kSettingsFile, "{\"run\":99} broken seal");
    tc::LogCapture log;
    g.boot();
    EXPECT_EQ(global.run_count, 6);  // the kept copy held run 5
    EXPECT_EQ(global.music, 0);
    EXPECT_EQ(log.count("setting.json"), 1) << ::testing::PrintToString(log.lines());
    ASSERT_TRUE(g.step_until_room(rm_menu));
  }
  {
    ShellGame g;
    // With both copies damaged nothing is left to recover, so the start looks like a first run:
    // run 1, language "XX", the language room. The problem is still logged once, not once per
    // copy.
    g.write_save_file(kSettingsFile, "garbage");
    g.write_save_file(std::string(kSettingsFile) + ".bak", "garbage too");
    tc::LogCapture log;
    g.boot();
    EXPECT_EQ(global.run_count, 1);
    EXPECT_EQ(global.current_mod, "XX");
    EXPECT_EQ(log.count("setting.json"), 1) << ::testing::PrintToString(log.lines());
    auto saved = g.read_settings();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["run"], 1);
    ASSERT_TRUE(g.step_until_room(rm_langSel));
  }
}

// The stored number is brought into range before one is added. 2147483646 becomes 2147483647 and
// then stays there, 1e300 lands on the same limit, negative values and the string "7" start again
// at 1, and 2.5 counts as 2 and gives 3.
TEST(Startup, RunCounterNeverOverflows) {
  struct Case {
    const char* stored;
    int run;
  };
  const Case cases[] = {
      {"2147483647", 2147483647}, {"2147483646", 2147483647}, {"1e300", 2147483647},
      {"-1e300", 1},              {"-5", 1},                  {"2.5", 3},
      {"\"7\"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ShellGame g;
    // The file is written as text with a valid seal, so numerals such as 1e300 reach the loader
    // exactly as spelled and the seal cannot be the reason for a fallback.
    ASSERT_TRUE(tc::write_sealed_text(g.save_dir(), kSettingsFile,
                                      std::string(R"({"lang":"en","run":)") + c.stored + "}"));
    g.boot();
    EXPECT_EQ(global.run_count, c.run);
    auto saved = g.read_settings();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["run"], c.run);
  }
}

// The seal is valid here, so the file is refused for its depth alone. Parsing 100000 nested arrays
// by recursion could exhaust the stack, which is why the limit must act during the parse and not
// after it.
TEST(Startup, SettingsNestedTooDeepFallBackToThePreviousCopy) {
  ShellGame g;
  g.seed_settings({{"run", 5}, {"lang", "en"}, {"music", 0}});
  g.seed_settings({{"run", 6}, {"lang", "en"}, {"music", 0}});
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // This write leaves the kept copy as it was, with run 5, so the recovered count is 5 + 1 = 6.
  ASSERT_TRUE(tc::write_sealed_text(g.save_dir(), kSettingsFile, R"({"lang":"en","x":)" + deep + "}"));
  tc::LogCapture log;
  g.boot();
  EXPECT_EQ(global.run_count, 6);
  EXPECT_EQ(global.music, 0);
  EXPECT_EQ(log.count("nested deeper"), 1) << ::testing::PrintToString(log.lines());
  ASSERT_TRUE(g.step_until_room(rm_menu));
}

// Without install.key the old seal can no longer be checked, so the contents decide. Usable
// settings are kept and counted on from 5 to 6. One unusable language code drops the whole file:
// run and music return to their defaults as well.
TEST(Startup, LostInstallationKeyKeepsValidSettings) {
  for (bool valid : {true, false}) {
    SCOPED_TRACE(valid ? "valid settings" : "settings the game cannot use");
    ShellGame g;
    g.seed_settings({{"run", 5}, {"lang", valid ? "de" : "../x"}, {"music", 0}});
    std::filesystem::remove(g.save_dir() / "install.key");
    tc::LogCapture log;
    g.boot();
    // The missing key is reported once in both passes, whether or not the settings survive.
    EXPECT_EQ(log.count("installation key was missing"), 1) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(global.run_count, valid ? 6 : 1);
    EXPECT_EQ(global.music, valid ? 0 : 1);
    EXPECT_EQ(global.current_mod, valid ? "de" : "XX");
  }
}

TEST(Startup, PhoneSplashFadesElevenFramesThenAnimatesAndHolds) {
  ShellGame g;
  g.seed_settings({{"lang", "en"}});
  g.boot();
  auto splash = g.world().first<obj_start>();
  ASSERT_TRUE(splash);
  EXPECT_DOUBLE_EQ(splash->fade_c, 1.1);
  EXPECT_DOUBLE_EQ(global.game_width, 575);  // provisional until the view timer fires
  g.step();
  EXPECT_NEAR(splash->fade_c, 1.0, 1e-9);
  EXPECT_FALSE(splash->logo_playing);
  g.step();
  EXPECT_DOUBLE_EQ(global.game_width, 576);  // fitted in frame 2
  // fade_c starts at 1.1 and loses 0.1 a frame: 1.0 after the first step, 0.1 after the tenth, and
  // exactly 0 after the eleventh, the frame in which the logo starts.
  g.step(8);
  EXPECT_NEAR(splash->fade_c, 0.1, 1e-9);
  EXPECT_FALSE(splash->logo_playing);
  g.step();
  EXPECT_EQ(splash->fade_c, 0);
  EXPECT_TRUE(splash->logo_playing);
  // Eleven steps are done, so 159 - 12 = 147 more make 158, the last frame in the start room. The
  // step after that is number 159 and changes the room.
  g.step(kPhoneSplashFrames - 12);
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->logo_held);
  EXPECT_EQ(g.world().current_room(), rm_start);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_menu);
}

// Creation alone puts the desktop splash past the fade: fade_c is 0 and the logo is playing before
// the first step. The room then holds for 71 steps and changes in the 72nd.
TEST(Startup, DesktopSplashSkipsTheFadeAndStartsTheLogoAtFrame77) {
  ShellOptions o;
  o.os_type = 0;
  ShellGame g(o);
  g.seed_settings({{"lang", "en"}});
  g.boot();
  auto splash = g.world().first<obj_start>();
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->fade_c, 0);
  EXPECT_TRUE(splash->logo_playing);
  EXPECT_EQ(splash->logo_frame, kLogoDesktopFrame);
  g.step(kDesktopSplashFrames - 1);
  EXPECT_EQ(g.world().current_room(), rm_start);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_menu);
  EXPECT_EQ(global.os_type, 0);
}

// Stands for the age-gate controller, which the parents' area defines: the splash asks its
// hook for one, and it lives for the whole run.
class obj_age_gate_probe : public tc::Instance {
  TC_KIND(obj_age_gate_probe, tc::Instance)

 public:
  // Persistence keeps the probe alive across room changes; without it the later counts would find
  // 0.
  void on_create() override { persistent = true; }
};

TEST(Startup, RunLongObjectsExistOnceAndSurviveRoomChanges) {
  ShellGame g;
  // Set before boot, because the splash asks for the age gate while the start room runs.
  set_age_gate_maker([] { tc::create<obj_age_gate_probe>(0, 0, 0); });
  // The maker is not part of the ShellGame, so it would stay set for later tests. A destructor
  // clears it even when an ASSERT leaves the test early.
  struct Unhook {
    ~Unhook() { set_age_gate_maker({}); }
  } unhook;
  g.seed_settings({{"lang", "en"}});
  g.boot();
  ASSERT_TRUE(g.step_until_room(rm_menu));
  // The order matters for reading the expected list: the five run-long objects come first and
  // obj_start last, at 0 because the splash goes away with its room.
  auto counts = [&] {
    return std::vector<int>{g.world().count(obj_mtPool::kind_info()),
                            g.world().count(obj_bg::kind_info()),
                            g.world().count(obj_age_gate_probe::kind_info()),
                            g.world().count(obj_metric_control::kind_info()),
                            g.world().count(obj_services::kind_info()),
                            g.world().count(obj_start::kind_info())};
  };
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
  // Leaving the menu and coming back gives the start code a chance to create second copies. Each
  // request gets its own step so that both changes really take place.
  g.world().goto_room(rm_langSel);
  g.step();
  g.world().goto_room(rm_menu);
  g.step();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(global.show_age_window, 0);
}

int times_played(ShellGame& g, const std::string& name) {
  const auto& p = g.audio().played();
  return static_cast<int>(std::count(p.begin(), p.end(), name));
}

// The jingle belongs to the end of the fade, so the desktop build, which has no fade, stays silent
// even with sound on. Phones with sound off also play nothing, but their fade and logo keep the
// same timing.
TEST(Startup, JinglePlaysWhenTheFadeEndsOnPhonesWithSoundOn) {
  struct Case {
    int os, sound;
    int jingles;
  };
  const Case cases[] = {{4, 1, 1}, {4, 0, 0}, {0, 1, 0}, {3, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("os " + std::to_string(c.os) + " sound " + std::to_string(c.sound));
    ShellGame g({.os_type = c.os});
    // The name can be looked up only if the built sound assets were found, so without them the
    // test is skipped and does not fail.
    if (!g.audio().lookup("snd_jingle")) GTEST_SKIP() << "the built sounds are missing";
    g.seed_settings({{"lang", "en"}, {"sound", c.sound}});
    g.boot();
    auto splash = g.world().first<obj_start>();
    // Ten steps leave fade_c at 0.1 and the jingle unplayed; the eleventh ends the fade and plays
    // it.
    g.step(10);
    EXPECT_EQ(times_played(g, "snd_jingle"), 0);
    g.step();
    EXPECT_EQ(times_played(g, "snd_jingle"), c.jingles);
    if (c.os != 0) {
      EXPECT_TRUE(splash->logo_playing);  // the fade and the logo run silent too
    }
    ASSERT_TRUE(g.step_until_room(rm_menu));
    // Counted again in the menu to catch a second play during the logo or the hold.
    EXPECT_EQ(times_played(g, "snd_jingle"), c.jingles);
  }
}

TEST(Startup, FirstRunAnalyticsStreamInOrder) {
  using Call = tc::FakeAnalytics::Call;
  ShellGame g;
  g.boot();
  ASSERT_TRUE(g.step_until_room(rm_langSel));
  // The whole list is compared, so an extra, missing or reordered call fails. In run 1 the
  // discovered and funnel calls each follow a "first" copy that nests the same data under the
  // event's name; session_numb, new_session and user_flow have no copy. user_flow carries the run
  // number as its outer key and the 159 splash frames as its value.
  EXPECT_EQ(g.analytics().calls,
            (std::vector<Call>{
                {"session_numb", R"({"1":""})"},
                {"new_session", std::nullopt},
                {"first", R"({"discovered":{"rm_start":""}})"},
                {"discovered", R"({"rm_start":""})"},
                {"first", R"({"funnel":{"rm_start":{"enter":"0"}}})"},
                {"funnel", R"({"rm_start":{"enter":"0"}})"},
                {"first", R"({"funnel":{"rm_start":{"end":"0"}}})"},
                {"funnel", R"({"rm_start":{"end":"0"}})"},
                {"user_flow", R"({"1":{"1":{"rm_start":")" + std::to_string(kPhoneSplashFrames) +
                                  R"("}}})"},
                {"first", R"({"discovered":{"rm_langSel":""}})"},
                {"discovered", R"({"rm_langSel":""})"},
                {"first", R"({"funnel":{"rm_langSel":{"enter":"0"}}})"},
                {"funnel", R"({"rm_langSel":{"enter":"0"}})"},
            }));
}

TEST(Startup, SecondRunSendsNoCopiesAndRoomsAreNotDiscoveredAgain) {
  using Call = tc::FakeAnalytics::Call;
  ShellGame g;
  // A stored run of 1 makes this start run 2, the first one without "first" copies.
  g.seed_settings({{"run", 1}, {"lang", "en"}});
  // Marks rm_start as already discovered, so the stream has its funnel calls but no discovered
  // call. rm_menu is not in the file and is still reported.
  g.write_save_file(kMetricFile, "[discovered]\nrm_start=1\n");
  g.boot();
  ASSERT_TRUE(g.step_until_room(rm_menu));
  EXPECT_EQ(g.analytics().calls,
            (std::vector<Call>{
                {"session_numb", R"({"2":""})"},
                {"new_session", std::nullopt},
                {"funnel", R"({"rm_start":{"enter":"0"}})"},
                {"funnel", R"({"rm_start":{"end":"0"}})"},
                {"user_flow", R"({"2":{"1":{"rm_start":")" + std::to_string(kPhoneSplashFrames) +
                                  R"("}}})"},
                {"discovered", R"({"rm_menu":""})"},
                {"funnel", R"({"rm_menu":{"enter":"0"}})"},
            }));
}

}  // namespace
}  // namespace game
