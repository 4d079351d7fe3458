#pragma once
// What the language room tells the player when a pack could not be had for a reason other
// than the network: the server refused it or it arrived damaged, or the device had no room
// for it. One text of each in every language of the text table.
#include <string>

namespace game {

// The message for the "kind" of a failed download ("pack" or "disk") in the language
// `code`, English for a code without texts; "" for any other kind.
std::string pack_failure_text(const std::string& kind, const std::string& code);

}  // namespace game
