#include "curriculum/rainbow.h"

#include <cmath>

#include "curriculum/menu.h"
#include "game/globals.h"
#include "kit/screen_locker.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/geometry.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"

namespace game {

TC_REGISTER_KIND(obj_menu_rainbow);

namespace {
constexpr int kWhiteColour = 16777215;
constexpr double kFade = 0.05;
constexpr int kSegments = 64;

void split(int colour, double& r, double& g, double& b) {
  r = colour & 0xFF;
  g = (colour >> 8) & 0xFF;
  b = (colour >> 16) & 0xFF;
}
}  // namespace

int RainbowRing::drawn_colour() const {
  auto channel = [](double v) { return static_cast<int>(std::lround(v)) & 0xFF; };
  return channel(r) | channel(g) << 8 | channel(b) << 16;
}

void obj_menu_rainbow::add_ring(double radius) {
  RainbowRing ring;
  ring.base = rainbow_arr[col_ind];
  ring.radius = radius;
  split(ring.base, ring.r, ring.g, ring.b);
  draw_list.push_back(ring);
  col_ind = col_ind == 0 ? 9 : col_ind - 1;
}

void obj_menu_rainbow::on_create() {
  mt_global = 1;
  max_radius = global.game_width / 2;
  const double c = max_radius / kRingSpacing;
  for (int i = 0; i <= c; ++i) add_ring(kRingSpacing * (c - i));
}

void obj_menu_rainbow::on_step() { y = tc::world().current().height / 2.0 + 20; }

void obj_menu_rainbow::advance_rings() {
  for (RainbowRing& ring : draw_list) {
    double br, bg, bb;
    split(ring.base, br, bg, bb);
    ring.r += (br - ring.r) * kFade;
    ring.g += (bg - ring.g) * kFade;
    ring.b += (bb - ring.b) * kFade;
    if (tc::approx_lt(ring.radius, max_radius)) ring.radius += kRingGrowth;
  }
  if (!draw_list.empty() && tc::approx_ge(draw_list.back().radius, kRingSpacing)) add_ring(1);
  if (draw_list.size() > 1 && tc::approx_ge(draw_list[1].radius, max_radius))
    draw_list.erase(draw_list.begin());
}

void obj_menu_rainbow::on_draw() {
  tc::Renderer& rd = tc::renderer();
  // Straight into the frame: a picture of the rings painted first and then drawn would cost
  // the software rasteriser three passes over the square for the one that shows.
  // Each ring is painted only where it shows, out to the next ring's edge: painting every
  // ring as a whole disk over the last would touch each pixel ten times over.
  for (size_t k = 0; k < draw_list.size(); ++k) {
    const RainbowRing& ring = draw_list[k];
    const double inner = k + 1 < draw_list.size() ? draw_list[k + 1].radius : 0;
    if (inner > 0 && inner < ring.radius)
      rd.outline_circle(x, y, (ring.radius + inner) / 2, ring.drawn_colour(), 1,
                        ring.radius - inner, kSegments);
    else
      rd.fill_circle(x, y, ring.radius, ring.drawn_colour(), 1, kSegments);
  }
  advance_rings();
}

int obj_menu_rainbow::ring_at(double d) const {
  if (draw_list.empty()) return -1;
  const int n = static_cast<int>(draw_list.size());
  const double inner = draw_list.back().radius;
  // The innermost ring's growth shifts every band outwards by the same amount.
  const int k = static_cast<int>(std::floor((d - (inner - kRingSpacing)) / kRingSpacing));
  const int index = n - 1 - k;
  return index >= 0 && index < n ? index : -1;
}

int obj_menu_rainbow::note_index(int k) const { return (k + col_ind + 1) % 10; }

std::string obj_menu_rainbow::note_sound(int note) {
  return "snd_short_menu_" + std::to_string(note <= 5 ? note + 1 : note - 5);
}

void obj_menu_rainbow::on_mt_global_press() {
  const double px = mt_mouse_x, py = mt_mouse_y;
  if (tc::exists<tc::ScreenLocker>()) return;
  bool on_play = false;
  tc::world().for_each<obj_menu_play>(
      [&](obj_menu_play& b) { on_play = on_play || b.mt_hit(px, py); });
  if (on_play) return;
  const double d = tc::point_distance(x, y, px, py);
  if (tc::approx_gt(d, max_radius)) return;
  const int index = ring_at(d);
  if (index < 0) return;
  const int k = static_cast<int>(draw_list.size()) - 1 - index;
  RainbowRing& ring = draw_list[index];
  split(kWhiteColour, ring.r, ring.g, ring.b);
  if (global.sound) snd(note_sound(note_index(k)), 0, 10);
}

void obj_menu_rainbow::on_room_end() { tc::destroy(self()); }

void obj_menu_rainbow::on_cleanup() { draw_list.clear(); }

}  // namespace game
