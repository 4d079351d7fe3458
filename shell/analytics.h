#pragma once
// Usage reports: an event name, then keys from the outermost in, then the value.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// Text for one argument: texts as they are, truth values "1"/"0", numbers in their
// shortest exact form ("1", "140", "0.5").
inline std::string event_text(const std::string& s) { return s; }
inline std::string event_text(std::string_view s) { return std::string(s); }
inline std::string event_text(const char* s) { return s ? s : ""; }
std::string event_text(double v);
inline std::string event_text(bool b) { return b ? "1" : "0"; }
template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
std::string event_text(T v) {
  return std::to_string(v);
}

// The parameter object for the arguments after the name ("" when there are none):
// {"k1":{"k2":"value"}}; a single key holds the empty string.
std::string event_params(const std::vector<std::string>& keys_and_value);

// Reports one event of 1 to 7 arguments (the name first); any other count sends nothing.
void send_event_list(const std::vector<std::string>& args);
// The same, first sending the copy "first" while `run_count` is at most 1.
void send_event_1st_list(const std::vector<std::string>& args);

template <class... Ts>
void send_event(const Ts&... args) {
  send_event_list({event_text(args)...});
}
template <class... Ts>
void send_event_1st(const Ts&... args) {
  send_event_1st_list({event_text(args)...});
}

}  // namespace game
