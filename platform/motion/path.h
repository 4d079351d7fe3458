#pragma once
// Straight point paths. An instance on a path moves along it after the built-in speed
// motion of each frame (frame step 6), at the path speed times the speed factor of
// the points it travels between, and hears on_path_end when it arrives.
#include <vector>

#include "platform/runtime/instance.h"

namespace tc {

struct PathPoint {
  double x = 0, y = 0;
  double speed = 100;  // per cent of the path speed
};

struct Path {
  std::vector<PathPoint> points;
  bool closed = false;  // a last leg runs back to the first point

  void add_point(double x, double y, double speed = 100) { points.push_back({x, y, speed}); }
  double length() const;
  // The point at position t (0..1 by length) and its speed factor in per cent.
  PathPoint at(double t) const;
};

enum class PathEnd {
  Stop,      // stay at the end
  Restart,   // jump back to the start and go on
  Continue,  // go on from the end, shifted by the path's own offset (an open path repeats)
  Reverse,   // turn round
};

// Starts the instance on a copy of the path. Negative speed runs from the end to the
// start. Absolute puts the instance on the path's first point; relative moves the path
// so that its start lies where the instance stands. A path without length (one point,
// or points all in one place) ends at the next motion step; fewer than two points also
// writes a debug line.
void path_start(Instance& inst, const Path& path, double speed, PathEnd end, bool absolute);
// Leaves the instance where it stands; no end notice.
void path_end(Instance& inst);
bool path_active(const Instance& inst);
// Position along the path, 0..1; 0 when not on a path.
double path_position(const Instance& inst);
void set_path_position(Instance& inst, double t);
double path_speed(const Instance& inst);
void set_path_speed(Instance& inst, double speed);

}  // namespace tc
