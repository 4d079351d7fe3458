#pragma once
// The comet that crosses the sky of short 41 on every third start: it waits outside the
// scene square until the zoom has ended, flies once across and fades out.
#include "platform/runtime/instance.h"

namespace game {

inline constexpr const char* kShort41CometSkeleton = "shorts/short_41/42_kometa.json";

class obj_short_41_comet : public tc::Instance {
  TC_KIND(obj_short_41_comet, tc::Instance)

 public:
  int entry = 1;          // which of the three crossings, 1 to 3
  int go = 0;             // 1 from the end of the zoom: it moves
  int finish = 0;         // 1 once across: it stays, invisible
  double dx = 0, dy = 0;  // move per step

  /// Picks its crossing and waits at its start.
  void on_create() override;
  void on_step() override;
  /// Clipped to the scene square.
  void on_draw() override;

  // Puts the comet at the start of crossing `n` (1 to 3) with its mirroring and move.
  void take_entry(int n);
};

}  // namespace game
