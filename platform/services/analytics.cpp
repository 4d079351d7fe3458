/*
 * Stores analytics events in a local file, one JSON object per line, and gives scripted consent
 * notices through a sink. Both event calls build an object and pass it to append, which writes and
 * flushes under a mutex, so lines from different threads do not mix. When the file cannot be
 * opened, events are dropped. The consent part posts its notices on the first begin and keeps a
 * plausible age.
 */
#include "platform/runtime/log.h"
#include "platform/services/real_services.h"
#include "platform/storage/files.h"

namespace tc {

FileAnalytics::FileAnalytics(std::filesystem::path save_dir)
    : path_(std::move(save_dir) / "analytics.jsonl") {
  std::error_code ec;
  // The error is dropped here because a missing folder shows up as a failed open just below.
  std::filesystem::create_directories(path_.parent_path(), ec);
  file_ = open_private_file(path_, true);
  if (!file_) debug_log("analytics: cannot open analytics.jsonl; events are not kept");
}

FileAnalytics::~FileAnalytics() {
  if (file_) std::fclose(file_);
}

void FileAnalytics::append(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!file_) return;
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 ||
      std::fflush(file_) != 0) {
    debug_log("analytics: write to analytics.jsonl failed");
  }
}

void FileAnalytics::event(const std::string& name) {
  if (name.empty()) {
    debug_log("analytics: refused an event without a name");
    return;
  }
  nlohmann::ordered_json line{{"event", name}};
  // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
  // throw.
  append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::event_params(const std::string& name, const std::string& params_json) {
  if (name.empty()) {
    debug_log("analytics: refused an event without a name");
    return;
  }
  nlohmann::ordered_json line{{"event", name}};
  // With exceptions off, broken text gives a discarded value, which is no object, so it takes the
  // same branch as valid non-objects such as [1].
  auto params = nlohmann::ordered_json::parse(params_json, nullptr, false);
  if (params.is_object()) {
    line["params"] = std::move(params);
  } else {
    // Kept as text, so the report is not lost and the log stays one JSON value a line.
    debug_log("analytics: parameters of \"" + name + "\" are not a JSON object");
    line["params_text"] = params_json;
  }
  append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

ConsentStandIn::ConsentStandIn(bool age_gate, std::string value, AsyncSink sink)
    : age_gate_(age_gate), value_(std::move(value)), sink_(std::move(sink)) {}

void ConsentStandIn::begin() {
  if (begun_ || !sink_) return;
  begun_ = true;
  auto notice = [](const char* action) {
    return nlohmann::json{{"id", kConsentNoticeId}, {"type", "cmp"}, {"action", action}};
  };
  // The age notice, when there is one, goes ahead of the consent notice.
  if (age_gate_) sink_(notice("age_gate"));
  sink_(notice("consent_get"));
}

void ConsentStandIn::set_age(int years) {
  if (years < 0 || years > 150) {
    debug_log("consent: refused an age out of range");
    return;
  }
  age_ = years;
  debug_log("consent: age received");
}

}  // namespace tc
