/*
 * Computes easing values from formulas and reads values off keyed curves. Curves are filled by
 * add_channel, either directly, from sampled easing shapes or from JSON through parse_curve; it
 * sorts the points, and evaluate depends on that order to find the pair around a position. Lookups
 * that fail give 0 and are remembered in reported_, so each is logged once per curve.
 */
#include "platform/motion/curves.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/runtime/log.h"

namespace tc {

namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas that meet at height 1. Since n is d squared, the first reaches 1 at t = 1/d. Each
// later one is shifted to the middle of its span and raised so its edges touch 1 again: the second
// is 0.5/d from centre to edge, giving 0.25 + 0.75.
double out_bounce(double t) {
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// A new shape needs an entry here to be found by name, as well as its own case in ease.
constexpr std::pair<const char*, Ease> kNames[] = {
    {"linear", Ease::Linear},
    {"in_quad", Ease::InQuad},
    {"out_quad", Ease::OutQuad},
    {"in_out_quad", Ease::InOutQuad},
    {"in_cubic", Ease::InCubic},
    {"out_cubic", Ease::OutCubic},
    {"in_out_cubic", Ease::InOutCubic},
    {"in_quart", Ease::InQuart},
    {"out_quart", Ease::OutQuart},
    {"in_out_quart", Ease::InOutQuart},
    {"in_sine", Ease::InSine},
    {"out_sine", Ease::OutSine},
    {"in_out_sine", Ease::InOutSine},
    {"in_expo", Ease::InExpo},
    {"out_expo", Ease::OutExpo},
    {"in_out_expo", Ease::InOutExpo},
    {"in_circ", Ease::InCirc},
    {"out_circ", Ease::OutCirc},
    {"in_out_circ", Ease::InOutCirc},
    {"in_back", Ease::InBack},
    {"out_back", Ease::OutBack},
    {"in_out_back", Ease::InOutBack},
    {"in_elastic", Ease::InElastic},
    {"out_elastic", Ease::OutElastic},
    {"in_out_elastic", Ease::InOutElastic},
    {"in_bounce", Ease::InBounce},
    {"out_bounce", Ease::OutBounce},
    {"in_out_bounce", Ease::InOutBounce},
};

}  // namespace

double ease(Ease shape, double t) {
  // The ends are returned before any formula runs because some miss them: InExpo at 0 would give 2
  // to the power -10, about 0.001. Between the ends results are not clamped; InBack at 0.5 is
  // about -0.088.
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  // c3 is c1 + 1 so that InBack, c3 - c1 at t = 1, lands on 1.
  const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  const double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
  switch (shape) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // The in-out shapes run the in curve at double speed and half height, then its mirror image.
      // Here 0.25 gives 0.125 and 0.75 gives 0.875, and the halves meet at 0.5.
      return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic:
      return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InQuart:
      return std::pow(t, 4);
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart:
      return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo:
      return std::pow(2, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                     : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic:
      // The sine repeats every 0.3 of t while the power of two scales the swing, so values go
      // below 0 on the way.
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
    case Ease::OutElastic:
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                     : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
    case Ease::InBounce:
      return 1 - out_bounce(1 - t);
    case Ease::OutBounce:
      return out_bounce(t);
    case Ease::InOutBounce:
      // Each half is a bounce at half height. At 0.25 out_bounce(0.5) is 0.765625, so the result
      // is (1 - 0.765625) / 2, about 0.117.
      return t < 0.5 ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then acts as linear.
  return t;
}

// Names must match exactly, case included; out is left untouched when none does.
bool ease_from_name(std::string_view name, Ease& out) {
  for (const auto& [n, e] : kNames) {
    if (name == n) {
      out = e;
      return true;
    }
  }
  return false;
}

int AnimCurve::add_channel(std::string name, CurveKind kind, std::vector<CurvePoint> points) {
  // The sort is stable, so points sharing an x keep their given order and form a jump. With values
  // 1 then 3 at an inner x of 0.5, evaluate gives 1 at 0.5 itself and starts from 3 just after it.
  std::stable_sort(points.begin(), points.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
  channels_.push_back(CurveChannel{std::move(name), kind, std::move(points)});
  return static_cast<int>(channels_.size()) - 1;
}

int AnimCurve::add_ease_channel(std::string name, Ease shape) {
  // Sampled finely enough that straight pieces between samples stay within 1e-4.
  constexpr int kSamples = 256;
  std::vector<CurvePoint> pts;
  pts.reserve(kSamples + 1);
  // The loop includes both ends, 257 points in all, so the last sample sits exactly at x = 1.
  for (int i = 0; i <= kSamples; ++i) {
    double x = static_cast<double>(i) / kSamples;
    pts.push_back({x, ease(shape, x)});
  }
  return add_channel(std::move(name), CurveKind::Linear, std::move(pts));
}

// When names repeat, the channel added first wins.
int AnimCurve::find_channel(std::string_view name) const {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into channels_, so adding another channel may leave it dangling.
const CurveChannel* AnimCurve::channel(int index) const {
  if (index < 0 || index >= channel_count()) return nullptr;
  return &channels_[index];
}

double AnimCurve::evaluate(int index, double pos) const {
  const CurveChannel* c = channel(index);
  if (!c || c->points.empty()) {
    std::string key = std::to_string(index);
    // A curve may be sampled over and over, so each missing key is logged only the first time.
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
      reported_.push_back(key);
      debug_log("curve " + name_ + " has no channel " + key);
    }
    return 0;
  }
  const auto& p = c->points;
  // Clamp would let NaN through, and every comparison below would then be false, so it is sent to
  // 0 first.
  double t = std::isnan(pos) ? 0 : std::clamp(pos, 0.0, 1.0);
  // These two returns also settle channels with a single point. Past them t lies strictly between
  // the first and last x, so the search always stops at a valid i.
  if (t <= p.front().x) return p.front().value;
  if (t >= p.back().x) return p.back().value;
  size_t i = 1;
  while (i < p.size() && p[i].x < t) ++i;  // p[i-1].x < t <= p[i].x
  const CurvePoint& a = p[i - 1];
  const CurvePoint& b = p[i];
  // A step channel thus changes exactly at its point: with points (0, 1), (0.5, 2) and (1, 3),
  // 0.49 gives 1 and 0.5 gives 2.
  if (t == b.x) return b.value;
  if (c->kind == CurveKind::Step || b.x <= a.x) return a.value;
  // Share of the way from a to b: between (0.2, 10) and (0.6, 30), position 0.3 gives u = 0.25 and
  // a linear value of 15.
  double u = (t - a.x) / (b.x - a.x);
  if (c->kind == CurveKind::Linear) return a.value + (b.value - a.value) * u;
  // Catmull-Rom with the end points doubled.
  double v0 = i >= 2 ? p[i - 2].value : a.value;
  double v3 = i + 1 < p.size() ? p[i + 1].value : b.value;
  double v1 = a.value, v2 = b.value;
  double u2 = u * u, u3 = u2 * u;
  // Only the neighbours' values count, not their spacing in x. The spline can overshoot its
  // points: values 0, 1, 1, 0 give 1.125 halfway between the two ones.
  return 0.5 * ((2 * v1) + (-v0 + v2) * u + (2 * v0 - 5 * v1 + 4 * v2 - v3) * u2 +
                (-v0 + 3 * v1 - 3 * v2 + v3) * u3);
}

double AnimCurve::evaluate(std::string_view name, double pos) const {
  int i = find_channel(name);
  if (i < 0) {
    std::string key(name);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
      reported_.push_back(key);
      debug_log("curve " + name_ + " has no channel " + key);
    }
    return 0;
  }
  // A channel that exists but has no points is reported there, under its index instead of its
  // name.
  return evaluate(i, pos);
}

AnimCurve parse_curve(std::string_view text) {
  using nlohmann::json;
  // Missing keys and wrong types throw inside the JSON library, and the checks below throw too.
  // All end in the one catch, and a half-built curve is discarded along with its name.
  try {
    json root = json::parse(text.begin(), text.end());
    AnimCurve curve(root.value("name", std::string()));
    for (const json& ch : root.at("channels")) {
      std::string kind = ch.value("kind", std::string("linear"));
      CurveKind k = kind == "smooth" ? CurveKind::Smooth
                    : kind == "step" ? CurveKind::Step
                                     : CurveKind::Linear;
      // Needed because the choice above turns an unknown kind into Linear without complaint.
      if (kind != "linear" && kind != "smooth" && kind != "step")
        throw std::runtime_error("unknown channel kind " + kind);
      std::vector<CurvePoint> pts;
      for (const json& p : ch.at("points"))
        pts.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
      if (pts.empty()) throw std::runtime_error("a channel without points");
      // Channels take their indexes from their order in the text.
      curve.add_channel(ch.value("name", std::string()), k, std::move(pts));
    }
    return curve;
  } catch (const std::exception& e) {
    debug_log(std::string("curve is malformed: ") + e.what());
  }
  return AnimCurve();
}

}  // namespace tc
