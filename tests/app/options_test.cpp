/*
 * Checks the command-line parser on a full set of good options, on no options at all and on
 * malformed ones.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace {
using tc::parse_options;

TEST(ProgramOptions, GoodOptionsAreTaken) {
  auto r = parse_options({"--window", "720x1280", "--headless", "--frames", "90", "--seed", "5",
                          "--save-dir", "/tmp/x", "--input", "a.input", "--log-rooms", "--log-voice",
                          "--os-type", "0", "--offline", "--age-gate", "--consent", "0",
                          "--screenshot", "s.png"});
  // Stops here on failure, since the optional values below are dereferenced without a check.
  ASSERT_TRUE(r.ok()) << r.error;
  const tc::Options& o = r.options;
  EXPECT_EQ(o.window_w, 720);
  EXPECT_EQ(o.window_h, 1280);
  EXPECT_TRUE(o.headless && o.log_rooms && o.log_voice && o.offline && o.age_gate);
  EXPECT_EQ(*o.frames, 90u);
  EXPECT_EQ(*o.seed, 5u);
  EXPECT_EQ(o.save_dir, "/tmp/x");
  // The values for os_type and consent differ from the defaults of 4 and "1", so a parser that
  // ignored these options would fail.
  EXPECT_EQ(o.os_type, 0);
  EXPECT_EQ(o.consent, "0");
  EXPECT_EQ(o.screenshot, "s.png");
}

TEST(ProgramOptions, DefaultsAreAPhoneFrameAndAndroidBehaviour) {
  auto r = parse_options({});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.options.window_w, 576);
  EXPECT_EQ(r.options.window_h, 1024);
  EXPECT_EQ(r.options.os_type, 4);
  EXPECT_EQ(r.options.consent, "1");
  // Unset is distinct from zero frames.
  EXPECT_FALSE(r.options.frames.has_value());
}

TEST(ProgramOptions, BadInputGivesOneLineError) {
  // Covers an unknown name, missing values, an empty directory, an unsupported system number, and
  // numbers that are hexadecimal, negative, zero or in exponent form.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},          {"--window", "0x100"},  {"--window", "100"},
      {"--window", "axb"},  {"--window"},           {"--frames", "-1"},
      {"--frames", "ten"},  {"--seed"},             {"--os-type", "2"},
      {"--save-dir", ""},   {"--window", "100x0"},  {"--frames", "1e3"},
  };
  for (const auto& args : bad) {
    auto r = parse_options(args);
    EXPECT_FALSE(r.ok()) << args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

}  // namespace
