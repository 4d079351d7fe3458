#include "shell/analytics.h"

#include <charconv>
#include <cmath>

#include "game/globals.h"
#include "platform/services/services.h"

namespace game {
namespace {

constexpr size_t kMostArguments = 7;

// The game's own names and numbers pass through unchanged; anything else stays valid JSON.
void append_json_string(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

}  // namespace

std::string event_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (v == 0) return "0";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::string event_params(const std::vector<std::string>& kv) {
  if (kv.empty()) return "";
  // One key alone holds the empty string; otherwise the last entry is the value.
  const size_t keys = kv.size() == 1 ? 1 : kv.size() - 1;
  std::string out;
  for (size_t i = 0; i < keys; ++i) {
    out += '{';
    append_json_string(out, kv[i]);
    out += ':';
  }
  append_json_string(out, kv.size() == 1 ? std::string() : kv.back());
  out.append(keys, '}');
  return out;
}

void send_event_list(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > kMostArguments) return;
  if (args.size() == 1) {
    tc::analytics().event(args[0]);
    return;
  }
  tc::analytics().event_params(args[0], event_params({args.begin() + 1, args.end()}));
}

void send_event_1st_list(const std::vector<std::string>& args) {
  // The copy wraps the event's own parameter object in one more level named after the event,
  // so it needs one argument more than the event itself.
  if (global.run_count <= 1 && !args.empty() && args.size() + 1 <= kMostArguments) {
    std::string params = "{";
    append_json_string(params, args[0]);
    params += ':';
    params += args.size() == 1 ? "\"\"" : event_params({args.begin() + 1, args.end()});
    params += '}';
    tc::analytics().event_params("first", params);
  }
  send_event_list(args);
}

}  // namespace game
