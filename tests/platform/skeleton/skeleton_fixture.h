#pragma once
// A small skeleton used across the skeleton tests: an arm of two bones that waves,
// slots named like the game's, and one event.
#include <string>

namespace tc::test {

// root at the origin; "arm" 10 right of it; "hand" 20 further along the arm.
// "wave" (20 frames) turns the arm 0 -> 90 -> 0 degrees and fires "paint" at frame 5.
// "walk" (10 frames) moves the root 0 -> 10 along x. "lift" (8 frames) keys only the
// arm's rotation to 45 held, and the colour of "slot2".
inline const char* kArmSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10},
    {"name": "hand", "parent": "arm", "x": 20}
  ],
  "attachments": [
    {"name": "box", "picture": "box.png", "width": 20, "height": 10},
    {"name": "dot", "picture": "dot.png", "width": 4, "height": 4, "x": 2}
  ],
  "slots": [
    {"name": "slot1_1", "bone": "arm", "attachment": "box"},
    {"name": "slot1_2", "bone": "hand", "attachment": "dot", "colour": 255},
    {"name": "slot2", "bone": "root", "alpha": 0.5},
    {"name": "slot10", "bone": "root"}
  ],
  "animations": [
    {"name": "wave", "duration": 20,
     "bones": {"arm": [{"frame": 0, "rotation": 0}, {"frame": 10, "rotation": 90},
                       {"frame": 20, "rotation": 0}]},
     "events": [{"frame": 5, "name": "paint"}]},
    {"name": "walk", "duration": 10,
     "bones": {"root": [{"frame": 0, "x": 0}, {"frame": 10, "x": 10}]}},
    {"name": "lift", "duration": 8,
     "bones": {"arm": [{"frame": 0, "rotation": 45}]},
     "slots": {"slot2": [{"frame": 0, "colour": 65280, "alpha": 1},
                         {"frame": 4, "colour": 16711680, "alpha": 0, "step": true},
                         {"frame": 6, "attachment": "box"}]}}
  ]
})";

}  // namespace tc::test
