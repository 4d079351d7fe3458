/*
 * Builds the service bundles and checks what they do. The tests of real services point a
 * ServicesConfig at a fresh TempDir, then look at the objects returned and at the files written
 * there. The last test goes through the global accessors instead, which serve whichever fakes were
 * installed last.
 */
#include "platform/services/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/runtime/log.h"
#include "platform/services/fakes.h"
#include "platform/services/real_services.h"
#include "platform/storage/protected_map.h"
#include "tests/platform/storage/temp_dir.h"

namespace tc {
namespace {
using test::slurp;
using test::TempDir;

TEST(Services, LanguageCodes) {
  // Two lower-case letters pass, and so does XX, though DE and Xx do not.
  for (const char* ok : {"de", "zh", "XX", "en"}) EXPECT_TRUE(is_language_code(ok)) << ok;
  for (const char* bad : {"", "d", "deu", "DE", "Xx", "..", "d/", "d1"})
    EXPECT_FALSE(is_language_code(bad)) << bad;
}

TEST(Services, RealBundleFromConfig) {
  TempDir save;
  ServicesConfig config;
  config.save_dir = save.path();
  config.offline = true;
  config.os_type = 0;
  config.age_gate = true;
  config.consent = "yes";
  std::vector<nlohmann::json> got;
  Services s = make_real_services(config, [&](nlohmann::json n) { got.push_back(n); });
  EXPECT_EQ(s.os->os_type(), kOsDesktop);
  EXPECT_FALSE(s.os->network_available());
  EXPECT_EQ(s.consent->consent_value(), "yes");
  s.consent->begin();
  // begin() reports through the callback given to make_real_services(); here it must do so twice.
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(s.packs->list_first("./"), "ru");
  s.analytics->event("new_session");
  EXPECT_EQ(slurp(save / "analytics.jsonl"), "{\"event\":\"new_session\"}\n");
}

TEST(Services, UnknownOsTypeFallsBackToThePhoneBehaviour) {
  TempDir save;
  ServicesConfig config;
  config.save_dir = save.path();
  config.os_type = 7;
  LogCapture cap;
  Services s = make_real_services(config, {});
  EXPECT_EQ(s.os->os_type(), kOsAndroid);
  EXPECT_EQ(cap.count("type 7"), 1);
}

TEST(Services, DebugLogGoesToTheSaveFolderWithoutTheKey) {
  TempDir save;
  {
    auto handle = install_debug_log_file(save.path());
    debug_log("first run line");
  }
  // Installing the file a second time moves the first run's log to debug.previous.log, so
  // debug.log starts afresh.
  auto handle = install_debug_log_file(save.path());
  debug_log("second run line");
  ProtectedMaps maps(save.path());
  maps.save("setting.json", Map{{"run", 1}});
  auto bytes = slurp(save / "setting.json");
  // One flipped bit in the saved file makes load() complain, which puts the file name in the log
  // checked below.
  bytes[2] ^= 1;
  test::spit(save / "setting.json", bytes);
  maps.load("setting.json");
  // Dropping the handle detaches the file, so the next line must not reach it.
  handle.reset();
  debug_log("after the sink went");

  std::string log = slurp(save / "debug.log");
  EXPECT_NE(log.find("second run line\n"), std::string::npos);
  EXPECT_NE(log.find("setting.json"), std::string::npos);
  EXPECT_EQ(log.find("after the sink went"), std::string::npos);
  EXPECT_EQ(log.find("first run line"), std::string::npos);
  EXPECT_NE(slurp(save / "debug.previous.log").find("first run line"), std::string::npos);
  EXPECT_EQ(log.find(slurp(save / "install.key")), std::string::npos);
}

TEST(Services, OutsideTextCannotForgeLogLinesAndLogsArePrivate) {
  TempDir save;
  ::umask(022);
  // An existing file with mode 0644 must be tightened to 0600; debug.log is new and, under umask
  // 022, would get 0644 from a plain fopen().
  test::spit(save / "analytics.jsonl", "");
  ::chmod((save / "analytics.jsonl").c_str(), 0644);
  {
    ServicesConfig config;
    config.save_dir = save.path();
    config.offline = true;
    Services s = make_real_services(config, {});
    s.analytics->event("session");
    // The quoted text holds a real newline, a carriage return, an escape sequence and U+0085 as
    // the bytes c2 85. They must come out as visible escapes, so the forged second line stays
    // inside the first.
    debug_log("packs: base address \"http://x\npacks: de is ready\r\x1b[2J\xc2\x85\" refused");
  }
  const std::string log = slurp(save / "debug.log");
  EXPECT_NE(log.find(R"(packs: base address "http://x\npacks: de is ready\r\x1b[2J\u0085" refused)"
                     "\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("\npacks: de is ready"), std::string::npos);
  for (const char* name : {"debug.log", "analytics.jsonl"}) {
    struct stat st{};
    ASSERT_EQ(::stat((save / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST(Services, AccessorsServeFakesUntilReplaced) {
  auto fakes = install_fake_services();
  fakes.os->network = false;
  fakes.packs->ready_codes = {"de"};
  EXPECT_FALSE(os_services().network_available());
  EXPECT_EQ(lang_packs().ready("de"), R"({"r":"ready"})");
  EXPECT_EQ(lang_packs().ready("fr"), R"({"r":"not_ready"})");
  analytics().event("session");
  EXPECT_EQ(fakes.analytics->calls.size(), 1u);
  auto other = install_fake_services();
  analytics().event("session");
  // The first set is still held by fakes, but the second event went to other, so this count stays
  // at 1.
  EXPECT_EQ(fakes.analytics->calls.size(), 1u);
  EXPECT_EQ(other.analytics->calls.size(), 1u);
}

}  // namespace
}  // namespace tc
