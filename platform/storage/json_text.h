#pragma once
// JSON text that comes from outside the program (saved files, pack manifests, skeleton files,
// "links.json"): parsed with a nesting limit, so that no file can exhaust the stack of the
// code that later copies, compares or writes the value, whatever its bytes.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tc {

// Every file the game reads nests a few levels; this leaves a wide margin.
inline constexpr int kMaxJsonDepth = 32;

// The value, or nothing with `why` (a few words) for text that is not JSON or nests arrays
// and objects deeper than `max_depth`.
std::optional<nlohmann::json> parse_json(std::string_view text, std::string* why = nullptr,
                                         int max_depth = kMaxJsonDepth);
std::optional<nlohmann::ordered_json> parse_ordered_json(std::string_view text,
                                                         std::string* why = nullptr,
                                                         int max_depth = kMaxJsonDepth);

}  // namespace tc
