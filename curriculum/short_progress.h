#pragma once
// The half-circle progress gauge some shorts show above the scene square: it rises when the
// intro starts, fills as right decisions are counted and sinks when the game ends. The
// controller draws it first thing in its draw event, so the scene then covers its lower part.
#include "curriculum/short_controller.h"

namespace game {

inline constexpr const char* kGaugeBarPicture = "UI/shorts/progress_bar.png";
inline constexpr const char* kGaugeFillPicture = "UI/shorts/progress_fill.png";

// The fraction the gauge aims at for `done` of `total` decisions: none gives 0, all give 1,
// anything between 0.04 + 0.9 of the share, so the first step shows and the last is larger.
double gauge_target(int done, int total);

// The gauge's start values on the controller: lowered, empty, hidden.
void src_prog_bar(ShortController& c);
// Advances the gauge one frame towards `c.gauge_count()` of `total` (easing, sliding) and
// draws it. Called once a frame from the controller's draw event.
void src_draw_progress(ShortController& c, int total);
// The advance without the drawing (the draw event calls both).
void advance_progress(ShortController& c, int total);

}  // namespace game
