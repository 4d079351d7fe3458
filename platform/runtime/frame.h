#pragma once

namespace tc {
// Every timer in the game counts frames; "N seconds" is N * kFrameRate frames.
inline constexpr int kFrameRate = 60;
inline constexpr int seconds_to_frames(double seconds) {
  return static_cast<int>(seconds * kFrameRate + (seconds >= 0 ? 0.5 : -0.5));
}
}  // namespace tc
