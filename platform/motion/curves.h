#pragma once
// Easing: the standard curve shapes over 0..1, and curve assets made of channels of
// keyed points. Positions outside 0..1 take the value at the nearer end.
#include <string>
#include <string_view>
#include <vector>

namespace tc {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value at t, clamped to 0..1 first; 0 at 0 and 1 at 1 for every shape.
double ease(Ease shape, double t);
// Looks a shape up by its name ("linear", "in_quad", "out_bounce", ...).
bool ease_from_name(std::string_view name, Ease& out);

struct CurvePoint {
  double x = 0;  // position, 0..1
  double value = 0;
};

enum class CurveKind {
  Linear,  // straight between points
  Smooth,  // a Catmull-Rom spline through the points
  Step,    // holds each point's value up to the next
};

struct CurveChannel {
  std::string name;
  CurveKind kind = CurveKind::Linear;
  std::vector<CurvePoint> points;  // kept sorted by x
};

class AnimCurve {
 public:
  AnimCurve() = default;
  explicit AnimCurve(std::string name) : name_(std::move(name)) {}

  // Returns the channel's index.
  int add_channel(std::string name, CurveKind kind, std::vector<CurvePoint> points);
  // A channel that follows one of the standard shapes from 0 to 1.
  int add_ease_channel(std::string name, Ease shape);

  int channel_count() const { return static_cast<int>(channels_.size()); }
  // -1 when absent.
  int find_channel(std::string_view name) const;
  const CurveChannel* channel(int index) const;

  // The channel's value at pos (clamped to 0..1). An unknown channel or one without
  // points gives 0 and one debug line per curve and channel.
  double evaluate(int channel, double pos) const;
  double evaluate(std::string_view channel, double pos) const;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<CurveChannel> channels_;
  mutable std::vector<std::string> reported_;
};

// Reads a curve asset from JSON text:
//   {"name": "...", "channels": [{"name": "curve1", "kind": "linear"|"smooth"|"step",
//     "points": [[x, value], ...]}]}
// A malformed text gives one debug line and a curve without channels.
AnimCurve parse_curve(std::string_view text);

}  // namespace tc
