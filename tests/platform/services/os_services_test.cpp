/*
 * Runs RealOsServices against the process's own environment variables and a real child program.
 * The language tests set locale variables and read the code chosen; the Opener fixture passes a
 * shell script as the opener and reads back from a file what arguments arrived. The last test
 * installs hooks and checks that calls reach them. LogCapture counts the log lines, so a refused
 * address must be reported exactly once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/runtime/log.h"
#include "platform/services/real_services.h"
#include "tests/platform/storage/temp_dir.h"

namespace tc {
namespace {
using test::slurp;
using test::spit;
using test::TempDir;

TEST(OsServices, LanguageComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // In these cases the code is the part before '_', '-', '.' or '@', kept only if it is two
  // lower-case letters: "sr@latin" gives sr, while "fil_PH" has three letters and "DE_de"
  // capitals, so both give en.
  const Case cases[] = {{"de_DE.UTF-8", "de"}, {"fr", "fr"},       {"pt_BR", "pt"},
                        {"sr@latin", "sr"},    {"zh-Hans", "zh"},   {"C", "en"},
                        {"POSIX", "en"},       {"C.UTF-8", "en"},   {"fil_PH", "en"},
                        {"DE_de", "en"},       {"", "en"},          {"../x", "en"}};
  for (const auto& c : cases) EXPECT_EQ(language_of_locale(c.locale), c.code) << c.locale;
}

TEST(OsServices, DeviceLanguagePrefersLcAllThenLcMessagesThenLang) {
  RealOsServices os(false, kOsAndroid);
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  // LC_ALL is set but empty, which must count as not set, so LC_MESSAGES decides.
  EXPECT_EQ(os.device_language(), "ru");
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(os.device_language(), "ja");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(os.device_language(), "fr");
  ::unsetenv("LANG");
  EXPECT_EQ(os.device_language(), "en");
}

TEST(OsServices, OfflineForcesNoNetworkAndTypeIsAsGiven) {
  RealOsServices os(true, kOsIos);
  EXPECT_FALSE(os.network_available());
  EXPECT_EQ(os.os_type(), kOsIos);
}

// A stand-in browser that records how many arguments it got and the first one.
class Opener : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path script = dir / "opener.sh";
  std::filesystem::path out = dir / "args.txt";
  void SetUp() override {
    // The script writes to a .tmp file and renames it, so wait_for_output() cannot find args.txt
    // half written.
    spit(script, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" + out.string() + ".tmp\"\nmv \"" +
                     out.string() + ".tmp\" \"" + out.string() + "\"\n");
    ::chmod(script.c_str(), 0755);
  }
  std::string wait_for_output() {
    // Polls at most 500 times at 10 ms, about five seconds, because the script runs as a separate
    // process.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return slurp(out);
  }
};

TEST_F(Opener, WebAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  RealOsServices os(false, kOsAndroid, script.string());
  // A shell would split this at the space, run touch after the semicolon and expand $(id); one
  // unchanged argument and no pwned file show that none took part.
  std::string address = "https://example.invalid/a b?x=1;touch " + (dir / "pwned").string() +
                        "&y=$(id)'\"";
  ASSERT_TRUE(os.open_url(address));
  EXPECT_EQ(wait_for_output(), "1\n" + address);
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(Opener, OnlyHttpAndHttpsAddressesOpen) {
  RealOsServices os(false, kOsAndroid, script.string());
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y", "", "http://",
                          "-http://x", "https://x\n--help", "market://details?id=x"}) {
    SCOPED_TRACE(bad);
    LogCapture cap;
    EXPECT_FALSE(os.open_url(bad));
    EXPECT_EQ(cap.count("refused"), 1);
  }
  // The scheme matches in capitals too, and the address is handed on as written.
  EXPECT_TRUE(os.open_url("HTTP://Example.invalid/privacy-policy.html"));
  EXPECT_EQ(wait_for_output(), "1\nHTTP://Example.invalid/privacy-policy.html");
}

TEST(OsServices, MissingOpenerIsOneLineNotACrash) {
  RealOsServices os(false, kOsAndroid, "/nonexistent/opener");
  LogCapture cap;
  EXPECT_FALSE(os.open_url("https://example.invalid/"));
  EXPECT_EQ(cap.lines().size(), 1u);
}

TEST(OsServices, QuitAwakeAndToastReachTheApp) {
  RealOsServices os(false, kOsDesktop);
  std::vector<bool> awake;
  std::vector<std::string> toasts;
  os.set_hooks([&](bool on) { awake.push_back(on); },
               [&](const std::string& t) { toasts.push_back(t); });
  EXPECT_FALSE(os.quit_requested());
  os.quit();
  EXPECT_TRUE(os.quit_requested());
  os.keep_screen_awake(true);
  EXPECT_TRUE(os.screen_awake());
  // Captures from here on: the toast must be logged as well as passed to the hook.
  LogCapture cap;
  os.toast("Check your network connection");
  EXPECT_EQ(awake, std::vector<bool>{true});
  EXPECT_EQ(toasts, std::vector<std::string>{"Check your network connection"});
  EXPECT_EQ(os.last_toast(), "Check your network connection");
  EXPECT_EQ(cap.count("toast: Check your network connection"), 1);
}

}  // namespace
}  // namespace tc
