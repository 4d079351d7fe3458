#pragma once
// Free-standing drawing, geometry and number helpers of the script library.
#include <array>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace tc {
class Instance;
}

namespace game {

struct Pt {
  double x = 0, y = 0;
  bool operator==(const Pt&) const = default;
};

// The points of a throw: each step moves by (vx, -vy), then vx grows away from 0 by 0.06
// and vy takes on the gravity.
std::vector<Pt> trajectory(double x, double y, double vx, double vy, double g, int steps = 11);

// Draws the text in the outline colour at the four diagonal one-unit offsets, then in the
// colour on top; "#" breaks the line. Leaves the drawing colour set to `colour`.
void draw_text_outline_t(double x, double y, const std::string& text, int colour,
                         int outline_colour, double scale, double angle);

// The colour the drawing helpers leave set, as the game's own drawing state.
int& drawing_colour();

// Where a ray from a square's centre meets its edge; the angle runs clockwise from the top
// middle, in degrees. From the top-left corner, or from the centre when `centred`.
double point_on_square_x(double angle, double size = 1, int centred = 0);
double point_on_square_y(double angle, double size = 1, int centred = 0);

// Writes into `list` the triangle strip of a clockwise sweep over the square; entries past
// those written keep what they held (the list grows when it is too short).
void get_radial_square_points(std::vector<Pt>& list, double angle, double x = 0, double y = 0,
                              double size = 1, int centred = 0);

// The scrolling list a fix_dy item belongs to.
struct ScrollOwner {
  double y = 0, dy = 0, h = 0, her = 0;
};
// The y of item `numb` of `n` items, with the springy gap at either end of the list.
double fix_dy(const ScrollOwner& owner, int numb, int n);

// Outlines an instance's bounding rectangle in the current colour.
void draw_bbox(const tc::Instance& self);

// Limits what is drawn next to the rectangle, fading out over a soft edge `border` units wide
// (the soft rectangle clip); reset the shader after drawing.
void clip_to_rect(double left, double top, double right, double bottom, double border);

void rate_us1();

// v modulo m + 1, in 0..m.
double wrap(double v, double m);

// Red, green and blue of a colour (red in the low byte), each divided by 255.
std::array<double, 3> norm_rgb_col(int colour);

// 0 below a, 1 above b, else the fraction of the way from a to b.
double lecf(double a, double b, double v);

// A number read tolerantly from a value: texts keep only digits and well-placed signs.
double safe_real(const nlohmann::json& value);

}  // namespace game
