#pragma once
// The debug log: the only place failures are reported. Lines go to standard error
// and to any sinks installed (the services layer adds the save folder's debug.log;
// tests capture lines to assert that exactly one line was written).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line (no trailing newline needed). Control characters in it are written as
// escapes (\n, \x1b, \u0085), so every call is exactly one line of the log.
void debug_log(std::string_view line);
// The line as debug_log writes it.
std::string escape_log_line(std::string_view line);

// Adds a sink; returns an id for remove_log_sink.
int add_log_sink(LogSink sink);
void remove_log_sink(int id);

// Standard error is on by default; tests and benchmarks may silence it.
void set_log_to_stderr(bool on);

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines that contain the given text.
  int count(std::string_view needle) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int id_;
};

}  // namespace tc
