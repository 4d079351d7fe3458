/*
 * Advances and draws the gauge, whose whole state lives in the controller. src_prog_bar must set
 * it up before the first src_draw_progress, which moves it on by one frame and then draws. Two
 * motions run side by side: temp_progr eases to the target from gauge_target, and dist slides
 * between 0 and 100 as is_bar_show says.
 */
#include "curriculum/short_progress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curriculum/short_globals.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "shell/sprites.h"

namespace game {

namespace {
constexpr int kEaseSteps = 10;
constexpr double kRiseStep = 10, kSinkStep = 20, kLowered = 100;
}  // namespace

double gauge_target(int done, int total) {
  if (total <= 0) return 0;
  const double pr = static_cast<double>(done) / total;
  // 3 of 9 gives 0.3 + 0 + 0.04 = 0.34; 9 of 9 gives 0.9 + 0.06 + 0.04 = 1. Nothing clamps done,
  // so it must not exceed total.
  return pr * 0.9 + std::floor(pr) * 0.06 + std::ceil(pr) * 0.04;
}

void src_prog_bar(ShortController& c) {
  c.is_bar_show = 0;
  c.dist = kLowered;
  c.spr_bar = load_sprite("spr_progress_bar", kGaugeBarPicture);
  c.spr_fill = load_sprite("spr_progress_fill", kGaugeFillPicture);
  c.cnt = 0;
  c.progr = 0;
  c.temp_progr = 0;
  c.count = 0;
  c.count_step = 0;
  c.angl = 0;
}

void advance_progress(ShortController& c, int total) {
  const double target = gauge_target(c.gauge_count(), total);
  // Without this reset count_step would still be 10 after an earlier easing, and the fill would
  // jump to the new target.
  if (!tc::approx_eq(target, c.progr)) {
    c.progr = target;
    c.count = 0;
    c.count_step = 0;
  }
  // count is the share of the remaining gap closed in this frame: 0, then 0.1, 0.2 and so on. From
  // 0 to 1 the values run 0, 0.1, 0.28, and the eleventh frame assigns the target itself, so the
  // exact comparison ends the easing.
  if (c.temp_progr != c.progr) {
    if (c.count_step >= kEaseSteps)
      c.temp_progr = c.progr;
    else
      c.temp_progr += (c.progr - c.temp_progr) * c.count;
    // Counted in whole tenths, so the tenth step lands exactly on the target.
    c.count_step = std::min(c.count_step + 1, kEaseSteps);
    c.count = c.count_step / static_cast<double>(kEaseSteps);
  }
  c.angl = 180 * c.temp_progr;
  if (c.is_bar_show == 1)
    c.dist = std::max(c.dist - kRiseStep, 0.0);
  else
    c.dist = std::min(c.dist + kSinkStep, kLowered);
}

void src_draw_progress(ShortController& c, int total) {
  advance_progress(c, total);
  tc::Renderer& r = tc::renderer();
  const double g = global.g_scale;
  const double gx = framework_global().g_x;
  const double top = kSceneTop - 35 * g + c.dist;
  if (picture_exists(c.spr_bar)) r.draw_sprite(c.spr_bar, 0, gx, top, g, g);
  if (!picture_exists(c.spr_fill)) return;
  r.set_shader(tc::Shader::shd_progress_circle);
  r.set_uniform("u_cenTang", static_cast<float>(gx), static_cast<float>(top + 50),
                static_cast<float>(c.angl * std::numbers::pi / 180));
  r.draw_sprite(c.spr_fill, 0, gx, top, g, g, 0, tc::kWhite, c.image_alpha);
  r.reset_shader();
}

}  // namespace game
