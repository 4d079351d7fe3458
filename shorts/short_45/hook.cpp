// The hook on its line: the swing, the cast, the dive and bounce, the return, the catch,
// and the float that sits where the line meets the waving surface.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/collision.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/buttons.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_45/short_45.h"

namespace game {

TC_REGISTER_KIND(obj_short_45_hook);

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kEye = 9;          // the line point up the line from the hook
constexpr double kFloatInAir = 20;  // the float up the line while the hook is in the air
constexpr double kFloatHanging = 11;
constexpr double kLineLength = 55;  // the line pictures' length at scale 1
constexpr double kReturnX = 185, kReturnY = 410;
constexpr double kAwayX = 265, kAwayY = 480;

// Angles are in degrees with y growing downward: 0 is right, 90 is up, -90 is straight down.
// along_x and along_y turn a length at such an angle back into a screen offset.
double dir_to(double x1, double y1, double x2, double y2) {
  return std::atan2(-(y2 - y1), x2 - x1) / kDeg;
}
double along_x(double d, double a) { return d * std::cos(a * kDeg); }
double along_y(double d, double a) { return -d * std::sin(a * kDeg); }

obj_short_45_contr* contr() { return tc::world().first<obj_short_45_contr>().get(); }

// An index outside the band reads the nearest end column, and an empty band reads as flat water at
// the rest level.
double surface_column(const std::vector<double>& wave, int i) {
  if (wave.empty()) return kSceneTop + kWaveRest * global.g_scale;
  return wave[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(wave.size()) - 1))];
}

}  // namespace

void short_45_float_on_surface(const std::vector<double>& wave, double lx, double ly,
                               double line_dir, double bx, double& fx, double& fy) {
  const double c = std::cos(line_dir * kDeg), sn = std::sin(line_dir * kDeg);
  if (std::fabs(c) < 1e-9) {
    // An upright line meets the surface right above the line point.
    fx = lx;
    fy = surface_column(wave, static_cast<int>(std::lround((lx + 120) / 4)));
    return;
  }
  auto line_y = [&](double px) { return ly - ((px - lx) / c) * sn; };
  auto col_x = [](int i) { return 4.0 * i - 100; };
  // Subtracting sigma from a column walks toward the rod tip, adding it walks back. The one-column
  // corrections start the walk at or just beyond the line point, on the side away from the tip.
  const int sigma = lx - bx > 0 ? 1 : -1;
  const int from = static_cast<int>(std::trunc((lx + 100) / 4)) + (sigma > 0 ? 1 : 0);
  const int to = static_cast<int>(std::trunc((bx + 100) / 4)) + (sigma > 0 ? 0 : 1);
  // Coarse: from the line point toward the rod tip while the gap shrinks.
  double best = 999;
  int i = from;
  for (;; i -= sigma) {
    if ((sigma > 0 && i < to) || (sigma < 0 && i > to)) break;
    const double gap = std::fabs(surface_column(wave, i) - line_y(col_x(i)));
    // The loop leaves i one column past the smallest gap: with gaps 9, 5, 2, 3 at columns 50 down
    // to 47 it stops at 47, and the fine pass turns back from there across 48.
    if (!(gap < best)) break;
    best = gap;
  }
  // Fine: back toward the line point one unit at a time.
  best = 999;
  bool found = false;
  double ax = fx, ay = fy;
  int col = i;
  int k = 1;
  // Eight unit steps span two columns, so they reach across the best coarse column. Heights
  // between columns are interpolated in quarters, and after k = 4 the walk goes on from the next
  // column.
  for (int step = 0; step < 8; ++step) {
    const double h0 = surface_column(wave, col), h1 = surface_column(wave, col + sigma);
    const double px = col_x(col) + sigma * k;
    const double sy = h0 + (h1 - h0) * (k / 4.0);
    const double gap = std::fabs(sy - line_y(px));
    if (!(gap < best)) break;
    best = gap;
    ax = px;
    ay = sy;
    found = true;
    if (++k > 4) {
      k = 1;
      col += sigma;
    }
  }
  if (found) {
    fx = ax;
    fy = ay;
  }
}

void obj_short_45_hook::on_create() {
  const double s = global.g_scale;
  sprite_index = loadSprite("shorts/short_45/hook.png", "spr_short_45_hook");
  spr_float = loadSprite("shorts/short_45/float.png", "spr_short_45_float");
  spr_wire_0 = loadSprite("shorts/short_45/wire_0.png", "spr_short_45_wire_0");
  spr_wire = loadSprite("shorts/short_45/wire.png", "spr_short_45_wire");
  spr_arrow = loadSprite("shorts/short_45/spr_arrow.png", "spr_arrow");
  image_xscale = image_yscale = 0.9 * s;
  mt_enable = 0;
  mt_global = 1;
  state = kHookRest;
  distan = kHookSwingStart;
}

// Without a fisher the tip counts as straight above the hook, so the line is still upright and its
// angle defined.
double obj_short_45_hook::tip_x() const {
  const obj_short_45_fisher* f = fisher.get();
  return f ? f->boneU.x : x;
}
double obj_short_45_hook::tip_y() const {
  const obj_short_45_fisher* f = fisher.get();
  return f ? f->boneU.y : y - kHookSwingMax;
}

// The start is kept because kHookReturn computes each position from it instead of adding to the
// last one. The offset is the full way; the return stops partway along it.
void obj_short_45_hook::start_return(double to_dx, double to_dy) {
  start_x = x;
  start_y = y;
  dx = to_dx;
  dy = to_dy;
  pout_pos = 0;
  state = kHookReturn;
}

// At cast speed a quarter step is 4 units instead of 16, so a fish box is tested more finely along
// the path. u_w comes from the last place_float, so it is the same for all four quarters.
bool obj_short_45_hook::under_water_substep() {
  const double bx = tip_x(), by = tip_y();
  x += xstep / 4;
  y += ystep / 4;
  const FrameworkGlobals& fw = framework_global();
  if (tc::approx_ge(y, fw.g_y + kHookBottom * global.g_scale) && ystep > 0) {
    double t = std::remainder(image_angle, 360.0);
    // Both steps change sign and shrink, so the hook heads back the way it came. At 20 degrees
    // slow is 0.28 and the factor -0.72; an upright hook gets -0.52, so a slanted cast keeps more
    // speed.
    const double slow = (48 - std::fabs(t)) / 100;
    image_angle = t;
    xstep *= slow - 1;
    ystep *= slow - 1;
    snd(snd_short_45_cast);
  }
  if (ystep < 0) image_angle = dir_to(bx, by, x, y) + 90;
  // The line point has left the water. Coming from the right adds 10 to the way: from x = 385 the
  // offset is -210. The fish test below still runs, and a catch there replaces the return.
  if (u_w == 0) {
    double rx = kReturnX - x;
    if (rx < 0) rx -= 10;
    start_return(rx, kReturnY - y);
  }
  obj_short_45_contr* c = contr();
  if (!c) return false;
  // Where two boxes overlap, the fish made first is taken.
  for (const auto& r : c->fish) {
    obj_short_45_fish* f = r.get();
    if (!f || f->gatcha == 1 || f->basket == 1) continue;
    if (!tc::point_in_instance(*f, x, y)) continue;
    fish = r;
    state = kHookCarry;
    draw_hook = 0;
    f->gatcha = 1;
    hide_help();
    f->start_pull();
    return true;
  }
  return false;
}

void obj_short_45_hook::on_step() {
  const double bx = tip_x(), by = tip_y();
  switch (state) {
    case kHookRest:
      image_angle = dir_to(x, y, bx, by) - 90;
      x += (bx - x) / 5;
      y += (by + 70 - y) / 15;
      break;
    case kHookSwing: {
      // From 30 the line needs 45 steps to reach 120, and touches come on in the step after. A
      // return can leave it longer than 120, and then it keeps that length.
      if (distan < kHookSwingMax) {
        distan += 2;
        mt_enable = 0;
      } else {
        mt_enable = 1;
      }
      if (curve_speed < 0.011) curve_speed += 0.001;
      curv_pos += curve_speed;
      const double v = short_45_swing_curve().evaluate(0, curv_pos);
      if (tc::approx_ge(curv_pos, 1)) curv_pos -= 1;
      // At v = 1 the line points to -50, which is 40 degrees right of straight down; with 120 of
      // line the hook is about 77 right of the tip and 92 below it.
      image_angle = 40 * v;
      x = bx + along_x(distan, 40 * v - 90);
      y = by + along_y(distan, 40 * v - 90);
      break;
    }
    case kHookCast:
      if (u_w == 1) state = kHookUnder;
      x += xstep;
      y += ystep;
      break;
    case kHookUnder:
      for (int k = 0; k < 4; ++k)
        if (under_water_substep()) break;
      break;
    case kHookReturn: {
      pout_pos += pout_speed;
      image_angle = dir_to(bx, by, x, y) + 90;
      const tc::AnimCurve& pc = short_45_pull_curve();
      x = start_x + dx * pc.evaluate(0, pout_pos);
      y = start_y + dy * pc.evaluate(1, pout_pos);
      if (tc::approx_ge(pout_pos, kHookReturnEnd)) {
        pout_pos = 0;
        // A return to the left resumes at the middle of the swing curve, where the swing heads
        // left; otherwise curv_pos is still 0 from the release and it heads right. distan takes
        // the present distance so the line length does not jump.
        if (dx < 0) curv_pos = 0.5;
        distan = std::hypot(x - bx, y - by);
        dx = dy = 0;
        state = kHookSwing;
        if (obj_short_45_contr* c = contr()) c->arm_idle_hint(kShort45TaskHintSeconds);
      }
      break;
    }
    case kHookCarry: {
      obj_short_45_fish* f = fish.get();
      // The hook reappears shortly before the fish's flight ends. This offset runs from the away
      // point to the hook, so the hook moves further from that point, not toward it.
      if (f && f->basket == 1 && f->bask_pos > 0.9) {
        draw_hook = 1;
        start_return(x - kAwayX, y - kAwayY);
      } else if (f) {
        x = f->x;
        y = f->y;
      }
      image_angle = dir_to(x, y, bx, by) - 90;
      break;
    }
    default: break;
  }
  // Must follow the move: it places the line point and float for the new position and sets the u_w
  // that the next step reads.
  place_float();
}

void obj_short_45_hook::place_float() {
  const double bx = tip_x();
  const double up = image_angle + 90;
  if (state == kHookCarry) {
    lx = x;
    ly = y;
  } else {
    lx = x + along_x(kEye, up);
    ly = y + along_y(kEye, up);
  }
  obj_short_45_contr* c = contr();
  static const std::vector<double> kFlat;
  const std::vector<double>& wave = c ? c->wave_arr : kFlat;
  const double h = surface_column(wave, static_cast<int>(std::lround((lx + 120) / 4)));
  if (h > ly) {
    u_w = 0;
    poplx = x + along_x(kFloatInAir, up);
    poply = y + along_y(kFloatInAir, up);
    return;
  }
  u_w = 1;
  if (std::fabs(lx - bx) < 2) {
    poplx = lx;
    // The smaller y is the higher place, so the float never sinks below the surface. With the
    // surface at 430, a line point at 500 puts it at 430, and one at 435 puts it about 11 higher,
    // at 424.
    poply = std::min(ly - kFloatHanging * std::sin(up * kDeg), h);
    return;
  }
  short_45_float_on_surface(wave, lx, ly, up, bx, poplx, poply);
}

void obj_short_45_hook::on_mt_global_press() {
  const double px = mt_mouse_x, py = mt_mouse_y;
  if (tc::instance_at_point<obj_btn>(px, py)) return;
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  if (py > kSceneTop && py < kSceneTop + 2 * kSceneHalf * s && px > fw.g_x - kSceneHalf * s &&
      px < fw.g_x + kSceneHalf * s) {
    lpress = 1;
    hide_short_help_hand();
  }
}

void obj_short_45_hook::on_mt_global_release() {
  if (lpress == 0) return;
  // Cleared before the state test, so a press released outside the swing is used up and cannot
  // cast later.
  lpress = 0;
  if (state != kHookSwing) return;
  state = kHookCast;
  // The cast carries on outward along the line: at -50 degrees the steps are about 10.3 right and
  // 12.3 down.
  const double a = dir_to(tip_x(), tip_y(), x, y);
  xstep = along_x(kHookCastSpeed, a);
  ystep = along_y(kHookCastSpeed, a);
  curv_pos = 0;
  snd(snd_short_45_cast);
}

void obj_short_45_hook::on_draw() {
  depth = kShort45HookDrawDepth;
  const double s = global.g_scale;
  const double bx = tip_x(), by = tip_y();
  tc::Renderer& r = tc::renderer();
  auto wire = [&](int pic, double x1, double y1, double x2, double y2) {
    if (!picture_exists(pic)) return;
    const double len = std::hypot(x2 - x1, y2 - y1);
    // The picture is centred between the two ends and stretched along its length: ends 110 apart
    // give a scale of 2.
    r.draw_sprite(pic, 0, (x1 + x2) / 2, (y1 + y2) / 2, 1.1 * s, len / kLineLength,
                  dir_to(x1, y1, x2, y2) + 90);
  };
  wire(spr_wire_0, bx, by, poplx, poply);
  wire(spr_wire, lx, ly, poplx, poply);
  if (picture_exists(spr_float))
    r.draw_sprite(spr_float, 0, poplx, poply, 0.9 * s, 0.9 * s, image_angle);
  if (draw_hook == 1 && picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, 0.9 * s, 0.9 * s, image_angle);
  if (state == kHookSwing || state == kHookCast)
    arr_alph = std::min(1.0, arr_alph + 0.1);
  else
    arr_alph = std::max(0.0, arr_alph - 0.3);
  if (picture_exists(spr_arrow) && arr_alph > 0)
    r.draw_sprite(spr_arrow, 0, x, y, s, s, dir_to(lx, ly, poplx, poply) + 90, tc::kWhite,
                  arr_alph);
}

}  // namespace game
