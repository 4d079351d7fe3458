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

// The length of the control character at `i` (one byte, or two for a C1 control, U+0080 to
// U+009F, in UTF-8); 0 for any other character.
size_t control_at(std::string_view line, size_t i) {
  unsigned char c = static_cast<unsigned char>(line[i]);
  if (c < 0x20 || c == 0x7f) return 1;
  if (c != 0xc2 || i + 1 >= line.size()) return 0;
  unsigned char next = static_cast<unsigned char>(line[i + 1]);
  return next >= 0x80 && next < 0xa0 ? 2 : 0;
}
}  // namespace

std::string escape_log_line(std::string_view line) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    size_t len = control_at(line, i);
    if (len == 0) {
      out += line[i];
      continue;
    }
    i += len - 1;
    unsigned code = static_cast<unsigned char>(line[i]);
    switch (code) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += code < 0x80 ? "\\x" : "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 15];
    }
  }
  return out;
}

void debug_log(std::string_view raw) {
  // Lines carry outside text (addresses, file names): a line break or a terminal control in
  // it must not forge a line of its own.
  const std::string line = escape_log_line(raw);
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
