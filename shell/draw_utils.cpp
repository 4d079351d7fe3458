/*
 * Collects helpers for geometry, drawing, scrolling lists and tolerant number reading. The square
 * helpers build on one another: unit_edge_point works on a square of side 1, scaled sizes and
 * optionally centres the result, and get_radial_square_points ends its sweep at that point.
 * draw_text_outline_t writes the shared drawing colour and draw_bbox reads it, so text drawn
 * earlier can decide the colour of the box.
 */
#include "shell/draw_utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/renderer.h"
#include "platform/runtime/instance.h"

namespace game {
namespace {

double dtan(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

// The edge point of a unit square, from its top-left corner.
Pt unit_edge_point(double angle) {
  // Adding 45 centres each sector on the middle of a side: 0 is the top, 90 the right, 180 the
  // bottom, 270 the left. Angles from 315 to 360 land in sector 4, the top again; 90 gives (1,
  // 0.5).
  const int sector = static_cast<int>((angle + 45) / 90);
  switch (sector) {
    case 0:
    case 4:
      return {(1 + dtan(angle)) / 2, 0};
    case 1:
      return {1, (1 + dtan(angle - 90)) / 2};
    case 2:
      return {(1 - dtan(angle)) / 2, 1};
    case 3:
      return {0, (1 - dtan(angle - 90)) / 2};
    default:
      return {0.5, 0};
  }
}

double scaled(double unit, double size, int centred) {
  return (centred ? unit - 0.5 : unit) * size;
}

}  // namespace

int& drawing_colour() {
  static int colour = 0xFFFFFF;
  return colour;
}

std::vector<Pt> trajectory(double x, double y, double vx, double vy, double g, int steps) {
  std::vector<Pt> points;
  for (int i = 0; i < steps; ++i) {
    // The position moves with the old speed before the speed changes, so vx 2 gives x + 2, then x
    // + 4.06. The start point itself is not in the list.
    x += vx;
    if (vx > 0)
      vx += 0.06;
    else if (vx < 0)
      vx -= 0.06;
    y -= vy;
    vy += g;
    points.push_back({x, y});
  }
  return points;
}

void draw_text_outline_t(double x, double y, const std::string& text, int colour,
                         int outline_colour, double scale, double angle) {
  tc::Renderer& r = tc::renderer();
  static constexpr double kOffsets[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const auto& o : kOffsets)
    r.draw_text(x + o[0], y + o[1], text, scale, scale, angle, outline_colour);
  r.draw_text(x, y, text, scale, scale, angle, colour);
  drawing_colour() = colour;
}

double point_on_square_x(double angle, double size, int centred) {
  return scaled(unit_edge_point(angle).x, size, centred);
}

double point_on_square_y(double angle, double size, int centred) {
  return scaled(unit_edge_point(angle).y, size, centred);
}

void get_radial_square_points(std::vector<Pt>& list, double a, double x, double y, double size,
                              int centred) {
  const double s = size, h = s / 2, o = centred ? h : 0;
  const Pt TL{x - o, y - o}, TM{x - o + h, y - o}, TR{x - o + s, y - o};
  const Pt C{x - o + h, y - o + h}, BL{x - o, y - o + s}, BR{x - o + s, y - o + s};
  std::vector<Pt> pts;
  if (a >= 360) {
    pts = {TL, TR, BL, BR};
  } else if (a > 0) {
    // P is where the sweep's edge leaves the square, and larger angles add the corners already
    // passed. At 90 with size 100 from (0, 0), P is (100, 50) and the strip TM, TR, C, P fills the
    // top right quarter.
    const Pt P{x + point_on_square_x(a, size, centred), y + point_on_square_y(a, size, centred)};
    if (a <= 45)
      pts = {TM, P, C};
    else if (a <= 135)
      pts = {TM, TR, C, P};
    else if (a <= 225)
      pts = {TR, TM, BR, C, P};
    else if (a <= 315)
      pts = {TR, TM, BR, C, BL, P};
    else
      pts = {TR, TM, BR, C, BL, P, TL};
  }
  // At an angle of 0 or below pts is empty, so the list stays untouched.
  if (list.size() < pts.size()) list.resize(pts.size());
  std::copy(pts.begin(), pts.end(), list.begin());
}

double fix_dy(const ScrollOwner& owner, int numb, int n) {
  static constexpr double kSpring[3] = {1.7, 0.7, 0.1};
  double y = owner.y + owner.dy + numb * owner.h;
  // A positive dy spreads the first three items: dy 30 takes 17, 7 and 1 units off items 0, 1 and
  // 2.
  if (owner.dy > 0 && numb >= 0 && numb < 3) y -= owner.dy / 3 * kSpring[numb];
  if (owner.dy < owner.her && n > 3) {
    const int from_end = n - 1 - numb;
    // The same at the other end: with her -100 and dy -130, the last item moves down by 17, the
    // one before it by 7 and the next by 1.
    if (from_end >= 0 && from_end < 3) y += (owner.her - owner.dy) / 3 * kSpring[from_end];
  }
  return y;
}

void draw_bbox(const tc::Instance& self) {
  tc::Renderer& r = tc::renderer();
  const tc::PictureInfo* info = r.picture_info(self.sprite_index);
  if (!info) return;
  const double left = self.x - info->xorigin * self.image_xscale;
  const double top = self.y - info->yorigin * self.image_yscale;
  const double right = left + info->width * self.image_xscale;
  const double bottom = top + info->height * self.image_yscale;
  // A negative scale swaps the computed edges, so min and max put them back in order.
  r.outline_rect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                 std::max(top, bottom), drawing_colour());
}

void clip_to_rect(double left, double top, double right, double bottom, double border) {
  tc::Renderer& r = tc::renderer();
  r.set_shader(tc::Shader::shd_rectCutOutSmooth);
  r.set_uniform("v_rect", static_cast<float>(left), static_cast<float>(top),
                static_cast<float>(right), static_cast<float>(bottom));
  r.set_uniform("f_border", static_cast<float>(border));
}

// No store on this platform asks for a rating, so the script does nothing.
void rate_us1() {}

double wrap(double v, double m) {
  const double span = m + 1;
  // fmod keeps the sign of v, so a negative rest needs the span added: with m 3, -1 becomes 3 and
  // 4 becomes 0.
  double r = std::fmod(v, span);
  if (r < 0) r += span;
  return r;
}

std::array<double, 3> norm_rgb_col(int colour) {
  return {(colour & 255) / 255.0, ((colour >> 8) & 255) / 255.0, ((colour >> 16) & 255) / 255.0};
}

double lecf(double a, double b, double v) {
  if (v < a) return 0;
  if (v > b) return 1;
  return (v - a) / (b - a);
}

double safe_real(const nlohmann::json& value) {
  if (value.is_null()) return 0;
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (!value.is_string()) return 0;
  const std::string text = value.get<std::string>();
  std::string kept;
  bool first = true;
  char last_mark = 0;  // the last digit-or-sign character seen, kept or not
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-' || c == '.' || c == 'e';
    if (digit) {
      kept += c;
      last_mark = c;
    } else if (sign) {
      // Past the first character, a mark is kept only when the last digit or mark seen was a
      // digit; other characters in between do not count, so "$1,234.5" gives 1234.5.
      const bool after_digit = last_mark >= '0' && last_mark <= '9';
      if ((first && c != 'e') || (!first && after_digit)) kept += c;
      last_mark = c;
    }
    first = false;
  }
  if (kept.empty()) return 0;
  try {
    size_t used = 0;
    double v = std::stod(kept, &used);
    // Text that std::stod reads only in part, such as 12-5, counts as 0, and so does text it
    // throws on.
    return used == kept.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace game
