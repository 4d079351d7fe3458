/*
 * Computes how much of the room is visible for a given window and publishes it. `fit_view` is pure
 * arithmetic; `setup_view` feeds it the window size, then copies the result to the globals and the
 * renderer's view. The restart button overrides `g_scale` and re-enters the current room.
 */
#include "shell/view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/instance.h"
#include "shell/rooms.h"
#include "shell/sprites.h"

namespace game {
namespace {
std::string number_text(double v) {
  // Drops trailing zeros and a bare point: 12.500000 becomes 12.5 and 640.000000 becomes 640.
  std::string s = std::to_string(v);
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}
}  // namespace

std::optional<ViewFit> fit_view(double w, double h) {
  if (w < 1 || h < 1) return std::nullopt;
  constexpr double kRefW = 575, kRefH = 1024, kMaxW = 800, kMaxH = 1440;
  // Limits width over height to about 0.399 to 0.781; a window outside that range gets bars. A
  // 1000 x 1000 window is held to 0.78125, giving 800 x 1024 units, `view_x` -112.5 and a display
  // 781.25 pixels wide.
  const double r = std::clamp(w / h, kRefW / kMaxH, kMaxW / kRefH);
  ViewFit f;
  if (r > kRefW / kRefH) {
    f.game_width = kRefH * r;
    f.game_height = kRefH;
    f.display_w = h * r;
    f.display_h = h;
    f.view_x = (kRefW - f.game_width) / 2;
    f.view_y = 0;
  } else {
    f.game_width = kRefW;
    // A window of 1080 x 2400 has a ratio of 0.45, so about 1278 units show and `view_y` is about
    // -127, half the extra height above the layout.
    f.game_height = kRefW / r;
    f.display_w = w;
    f.display_h = w / r;
    f.view_x = 0;
    f.view_y = (kRefH - f.game_height) / 2;
  }
  f.g_scale = std::min(f.game_width / 640, 1.05);
  return f;
}

void setup_view() {
  global.ref_width = 575;
  global.ref_height = 1024;
  global.max_width = 800;
  global.max_height = 1440;
  tc::Renderer& r = tc::renderer();
  const int w = r.window_width(), h = r.window_height();
  std::optional<ViewFit> f = fit_view(w, h);
  if (!f) {
    dlog("Did'ko! window_w=" + number_text(w) + " window_h=" + number_text(h));
    // The visible-area globals and the renderer's view keep the values of the last good fit.
    return;
  }
  global.game_width = f->game_width;
  global.game_height = f->game_height;
  global.view_x = f->view_x;
  global.view_y = f->view_y;
  global.display_w = f->display_w;
  global.display_h = f->display_h;
  tc::View v;
  v.x = f->view_x;
  v.y = f->view_y;
  v.width = f->game_width;
  v.height = f->game_height;
  // Rounding a very small display could give 0, so the port is kept at least one pixel each way.
  v.port_width = std::max(1, static_cast<int>(std::lround(f->display_w)));
  v.port_height = std::max(1, static_cast<int>(std::lround(f->display_h)));
  r.set_view(v);
  global.view_x_end = global.view_x + global.game_width;
  global.view_y_end = global.view_y + global.game_height;
  global.g_scale = f->g_scale;
}

void fix_pos(tc::Instance& self) { self.x = global.view_x + self.xstart; }

TC_REGISTER_KIND(obj_btn_restart);

void obj_btn_restart::on_create() {
  obj_btn::on_create();
  sprite_index = load_sprite("spr_btn_restart", "UI/btn/restart.png");
  image_xscale = image_yscale = 0.6;
  btn_auto_align = 0;
}

void obj_btn_restart::on_user(int n) {
  obj_btn::on_user(n);
  if (n != kBtnAction) return;
  const bool tall = global.game_height - global.game_width >= 400;
  global.g_scale = tall ? global.game_width / 640 : 1;
  tc::world().goto_room(tc::world().current_room());
}

}  // namespace game
