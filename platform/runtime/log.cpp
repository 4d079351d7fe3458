#include "platform/runtime/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace tc {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  int next_id = 1;
  bool to_stderr = true;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void debug_log(std::string_view line) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.to_stderr) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
  for (auto& [id, sink] : s.sinks) sink(line);
}

int add_log_sink(LogSink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.next_id++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void remove_log_sink(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void set_log_to_stderr(bool on) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.to_stderr = on;
}

LogCapture::LogCapture() {
  id_ = add_log_sink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { remove_log_sink(id_); }

int LogCapture::count(std::string_view needle) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace tc
