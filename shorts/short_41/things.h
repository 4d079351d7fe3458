#pragma once
// What the space picture of each colour hides: three things, each with the word its find
// line names, the base its animations are named from, and where to tap it.
#include <array>
#include <string>
#include <string_view>

namespace game {

struct Short41Thing {
  std::string_view word;  // "shorts_g41_p5_" + word is its find line
  std::string_view base;  // its animations: "appear_" + base and the two idles
  // The tap rectangle as offsets from the scene centre, in multiples of g_scale.
  double left, top, right, bottom;
};

using Short41Things = std::array<Short41Thing, 3>;

// The three things of a colour by its name ("light_blue", ...); null for any other name.
const Short41Things* short_41_things(std::string_view colour_name);

// The idle of thing `base` before (phase 1) or after (phase 2) its find. Four colours'
// pictures name their idles without the underscore before the digit.
std::string short_41_idle(std::string_view colour_name, std::string_view base, int phase);

}  // namespace game
