/*
 * Checks what the analytics services write and which notices the consent services post. The file
 * service appends one JSON object per line, and the tests read that file back with slurp; the fake
 * keeps its calls and the same lines in memory. The consent services push notices into a callback,
 * which the tests collect in a Sink and compare whole. Expected warnings are counted through a
 * LogCapture that must exist before the calls that log them.
 */
#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "platform/services/fakes.h"
#include "platform/services/real_services.h"
#include "tests/platform/storage/temp_dir.h"

namespace tc {
namespace {
using nlohmann::json;
using test::slurp;
using test::TempDir;

TEST(FileAnalytics, OneLinePerReportFlushedAtOnce) {
  TempDir dir;
  FileAnalytics a(dir.path());
  a.event("new_session");
  a.event_params("user_flow", R"({"3":{"2":{"rm_menu":"140"}}})");
  a.event_params("10_counter", R"({"rm_shorts":""})");
  a.event_params("shorts", R"({"zeta":"1","alpha":"2"})");
  // Read while the service still holds the file open: nothing waits in a buffer.
  EXPECT_EQ(slurp(dir / "analytics.jsonl"),
            "{\"event\":\"new_session\"}\n"
            "{\"event\":\"user_flow\",\"params\":{\"3\":{\"2\":{\"rm_menu\":\"140\"}}}}\n"
            "{\"event\":\"10_counter\",\"params\":{\"rm_shorts\":\"\"}}\n"
            "{\"event\":\"shorts\",\"params\":{\"zeta\":\"1\",\"alpha\":\"2\"}}\n");
}

TEST(FileAnalytics, AppendsAcrossRuns) {
  TempDir dir;
  { FileAnalytics(dir.path()).event("session"); }
  { FileAnalytics(dir.path()).event("session"); }
  // Each run opens the log anew, so the first line survives only if opening appends instead of
  // truncating.
  EXPECT_EQ(slurp(dir / "analytics.jsonl"), "{\"event\":\"session\"}\n{\"event\":\"session\"}\n");
}

TEST(FileAnalytics, BadReportsKeepTheLogOneJsonValueALine) {
  TempDir dir;
  FileAnalytics a(dir.path());
  LogCapture cap;
  a.event_params("shorts", R"({"game_dumps":{"fa"ce":"enter"}})");  // an unescaped quote
  // This one is valid JSON but an array, so it is turned down as parameters just like the broken
  // text above.
  a.event_params("shorts", "[1,2]");
  a.event("");
  a.event_params("", "{}");
  a.event("quote\"name");
  EXPECT_EQ(cap.count("not a JSON object"), 2);
  EXPECT_EQ(cap.count("without a name"), 2);
  std::string text = slurp(dir / "analytics.jsonl");
  std::vector<json> lines;
  // Takes only text that ends in a newline, and parse throws if a piece is not a complete JSON
  // value.
  for (size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(json::parse(text.substr(start, nl - start)));
  // Two reports with unusable parameters and one with a quoted name are written; the two without a
  // name leave no line.
  ASSERT_EQ(lines.size(), 3u);
  // Parameters that cannot be embedded as an object are kept word for word as a string, so the
  // report is not lost.
  EXPECT_EQ(lines[0]["params_text"], R"({"game_dumps":{"fa"ce":"enter"}})");
  EXPECT_EQ(lines[1]["params_text"], "[1,2]");
  EXPECT_EQ(lines[2]["event"], "quote\"name");
}

TEST(FakeAnalytics, RecordsCallsAndWritesTheSameLines) {
  FakeAnalytics a;
  a.event("new_session");
  a.event_params("discovered", R"({"rm_menu":""})");
  // nullopt marks a report made without parameters, as distinct from one whose parameters are some
  // text.
  EXPECT_EQ(a.calls, (std::vector<FakeAnalytics::Call>{{"new_session", std::nullopt},
                                                       {"discovered", R"({"rm_menu":""})"}}));
  EXPECT_EQ(a.lines(), "{\"event\":\"new_session\"}\n"
                       "{\"event\":\"discovered\",\"params\":{\"rm_menu\":\"\"}}\n");
}

// The callback keeps a pointer to this object, so a Sink has to outlive the service using it and
// must not be moved meanwhile.
struct Sink {
  std::vector<json> got;
  AsyncSink fn() {
    return [this](json n) { got.push_back(std::move(n)); };
  }
};

json cmp(const char* action) { return {{"id", "consent"}, {"type", "cmp"}, {"action", action}}; }

TEST(ConsentStandIn, AnnouncesOnceWhenBegun) {
  struct Case {
    bool age_gate;
    std::vector<json> expected;
  };
  const Case cases[] = {{true, {cmp("age_gate"), cmp("consent_get")}},
                        {false, {cmp("consent_get")}}};
  for (const auto& c : cases) {
    Sink sink;
    ConsentStandIn consent(c.age_gate, "1", sink.fn());
    // Construction alone posts nothing; notices wait for begin.
    EXPECT_TRUE(sink.got.empty());
    consent.begin();
    // The second call must add nothing, or the list would hold each notice twice.
    consent.begin();
    EXPECT_EQ(sink.got, c.expected);
  }
}

TEST(ConsentStandIn, ValueAndAge) {
  Sink sink;
  ConsentStandIn consent(false, "0", sink.fn());
  EXPECT_EQ(consent.consent_value(), "0");
  LogCapture cap;
  consent.set_age(34);
  EXPECT_EQ(consent.age(), 34);
  // Ages out of range on either side are refused, and the earlier 34 stays in force.
  consent.set_age(-1);
  consent.set_age(1000);
  EXPECT_EQ(consent.age(), 34);
  EXPECT_EQ(cap.count("refused"), 2);
  // The accepted age must not appear in the log.
  EXPECT_EQ(cap.count("34"), 0);
}

TEST(FakeConsent, PostsScriptedNotices) {
  Sink sink;
  FakeConsent consent(sink.fn());
  consent.announce("age_gate");
  consent.set_age(40);
  EXPECT_EQ(sink.got, std::vector<json>{cmp("age_gate")});
  // The fake records the age it is given without posting a notice for it.
  EXPECT_EQ(consent.ages, std::vector<int>{40});
}

}  // namespace
}  // namespace tc
