/*
 * Holds a constant table that maps a colour name to three hidden things, and builds the names of
 * their idle animations. A caller looks the colour up first, then passes the same colour name with
 * a thing's base to get the animation to play. Nothing here changes or is allocated by a lookup,
 * so a result can be kept for the whole run.
 */
#include "shorts/short_41/things.h"

#include <utility>

namespace game {

namespace {

// Purple's first base begins with a Cyrillic small o (U+043E), as its picture's animations
// are named; its word is plain Latin.
constexpr std::pair<std::string_view, Short41Things> kThings[] = {
    {"blue",
     {{{"comb", "hairbrush", -240, -260, -70, -130},
       {"shirt", "shirt", 10, -180, 210, 0},
       {"umbrella", "umbrella", 90, 80, 250, 230}}}},
    {"red",
     {{{"tomato", "tomato", -230, 130, -90, 260},
       {"pepper", "pepper", 50, 100, 240, 230},
       {"apple", "apple", 120, -200, 250, -80}}}},
    {"green",
     {{{"frog", "frog", -240, -230, -60, -60},
       {"leaflet", "leaf", -210, -20, -90, 140},
       {"spruce", "tree", 10, 110, 150, 280}}}},
    {"orange",
     {{{"basketball", "ball", -250, 80, -100, 220},
       {"pumpkin", "pumpkin", 50, 110, 220, 280},
       {"carrot", "carrot", 150, -240, 250, -70}}}},
    {"yellow",
     {{{"lemon", "lemon", -270, -250, -130, -130},
       {"duck", "duck", -210, 20, -50, 180},
       {"banana", "banan", 50, 80, 240, 260}}}},
    {"grey",
     {{{"saucepan", "pot", -240, -170, -100, -50},
       {"raccoon", "raccoon", -210, 50, -50, 220},
       {"anchor", "yakor", 90, 100, 210, 230}}}},
    {"pink",
     {{{"ball", "ball", -230, -240, -110, -10},
       {"flamingos", "flamingo", -230, 60, -90, 290},
       {"pig", "pig", 60, 60, 260, 220}}}},
    {"purple",
     {{{"octopus", "\u043e" "ctopus", -250, -260, -80, -100},
       {"eggplant", "eggplant", -230, 60, -70, 230},
       {"grape", "grape", 80, 120, 250, 270}}}},
    {"white",
     {{{"fridge", "ref", -270, -230, -110, -50},
       {"snowflake", "snow", -140, 100, -10, 240},
       {"cup", "cup", 140, -240, 260, -130}}}},
    {"brown",
     {{{"nut", "nut", -250, -240, -130, -100},
       {"bear", "bear", 30, -230, 200, -30},
       {"mushroom", "mushroom", 120, 100, 250, 240}}}},
    {"light_blue",
     {{{"flower", "flower", -270, -260, -140, -150},
       {"butterfly", "butterfly", -210, 40, -70, 190},
       {"shark", "shark", 60, 100, 250, 220}}}},
    {"black",
     {{{"coal", "rock", -220, -260, -70, -130},
       {"tire", "wheel", -240, 100, -100, 240},
       {"cat", "cat", 140, -180, 310, 20}}}},
};

// Chooses between the two naming schemes. A colour missing here falls into the underscore form, so
// a new colour whose pictures lack the underscore must be added.
bool idles_without_underscore(std::string_view colour_name) {
  return colour_name == "red" || colour_name == "orange" || colour_name == "pink" ||
         colour_name == "purple";
}

}  // namespace

// Scans the table in order and compares names exactly, case included. The pointer leads into
// static data, so the caller must not free it.
const Short41Things* short_41_things(std::string_view colour_name) {
  for (const auto& [name, things] : kThings)
    if (name == colour_name) return &things;
  return nullptr;
}

// Red with base tomato and phase 1 gives idle_tomato1; blue with base hairbrush and phase 1 gives
// idle_hairbrush_1. Neither the base nor the phase is checked against the table.
std::string short_41_idle(std::string_view colour_name, std::string_view base, int phase) {
  std::string out = "idle_";
  out += base;
  if (!idles_without_underscore(colour_name)) out += '_';
  out += std::to_string(phase);
  return out;
}

}  // namespace game
