#pragma once
// Reals that result from arithmetic (sums of 0.1 steps, scores, animation frames) are
// compared with one tolerance so that 0.1 * 7 counts as 0.7 everywhere in the game.
#include <cmath>

namespace tc {
inline constexpr double kEpsilon = 1e-5;
inline bool approx_eq(double a, double b) { return std::fabs(a - b) <= kEpsilon; }
inline bool approx_lt(double a, double b) { return a < b - kEpsilon; }
inline bool approx_gt(double a, double b) { return a > b + kEpsilon; }
inline bool approx_le(double a, double b) { return a <= b + kEpsilon; }
inline bool approx_ge(double a, double b) { return a >= b - kEpsilon; }
}  // namespace tc
