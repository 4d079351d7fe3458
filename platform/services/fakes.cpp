/*
 * Answers service calls from values a test has set, and records what was asked. Nothing is
 * downloaded or shown: pack and consent notices go out only when the test calls a post or announce
 * method, and are dropped without a sink. Installing builds one set of fakes, wires the sink and
 * registers them.
 */
#include "platform/services/fakes.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace tc {

bool FakeOsServices::open_url(const std::string& address) {
  // A prefix test that respects case; a refused address is not recorded in opened.
  bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
  if (web) opened.push_back(address);
  return web;
}

std::string FakeLangPacks::list_first(const std::string&) {
  next_ = 0;
  return list_next();
}

// With two codes set, the third call and later ones return the empty string, which ends the list;
// list_first rewinds it.
std::string FakeLangPacks::list_next() { return next_ < codes.size() ? codes[next_++] : ""; }

std::string FakeLangPacks::ready(const std::string& code) {
  ready_asked.push_back(code);
  bool yes = std::find(ready_codes.begin(), ready_codes.end(), code) != ready_codes.end();
  return yes ? R"({"r":"ready"})" : not_ready_reply;
}

std::string FakeLangPacks::download(const std::string& code) {
  downloads_asked.push_back(code);
  auto it = download_replies.find(code);
  // A reply set for this code wins over the general one.
  return it == download_replies.end() ? download_reply : it->second;
}

std::filesystem::path FakeLangPacks::pack_file(const std::string& code,
                                               const std::string& file_name) {
  if (pack_root.empty()) return {};
  std::error_code ec;
  auto p = pack_root / code / file_name;
  return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path();
}

void FakeLangPacks::post_progress(double downloaded, double total) {
  if (sink_) {
    sink_({{"id", kPackNoticeId}, {"status", "download"}, {"total_size", total},
           {"downloaded_size", downloaded}});
  }
}

void FakeLangPacks::post_complete(const std::string& code) {
  if (sink_) sink_({{"id", kPackNoticeId}, {"status", "complete"}, {"code", code}});
}

void FakeLangPacks::post_error(const std::string& code, const std::string& kind) {
  if (sink_) sink_({{"id", kPackNoticeId}, {"status", "error"}, {"code", code}, {"kind", kind}});
}

std::string FakeAnalytics::lines() const {
  std::string out;
  for (const auto& c : calls) {
    nlohmann::ordered_json line{{"event", c.name}};
    if (c.params) {
      auto params = nlohmann::ordered_json::parse(*c.params, nullptr, false);
      // Text that does not parse is kept verbatim under its own key.
      if (params.is_discarded()) {
        line["params_text"] = *c.params;
      } else {
        line["params"] = params;
      }
    }
    out += line.dump() + "\n";
  }
  return out;
}

void FakeConsent::announce(const std::string& action) {
  if (sink_) sink_({{"id", kConsentNoticeId}, {"type", "cmp"}, {"action", action}});
}

FakeServices install_fake_services(AsyncSink sink) {
  FakeServices f;
  f.packs->set_sink(sink);
  f.consent->set_sink(sink);
  // The registered bundle shares ownership with the returned struct, so a test can change answers
  // and read records after installation.
  set_services(f.bundle());
  return f;
}

}  // namespace tc
