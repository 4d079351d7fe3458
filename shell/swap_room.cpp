/*
 * Plays a transition between two rooms. `room_goto_ext` notes both rooms, heads for rm_swap and
 * creates a persistent object, whose user event 0 captures the last rendered frame and turns
 * automatic presenting off. Arrival in rm_swap arms an alarm that lets progress run and, except
 * for type 4, opens the target room. The post-draw event mixes the captured frame with the new
 * room's surface until `pos` reaches 1; the object then destroys itself, and its cleanup frees the
 * capture and turns presenting back on.
 */
#include "shell/swap_room.h"

#include <cmath>
#include <numbers>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/curves.h"
#include "platform/runtime/world.h"
#include "shell/rooms.h"
#include "shell/view.h"

namespace game {

TC_REGISTER_KIND(obj_swap_room);

namespace {
constexpr double kPi = std::numbers::pi;

// The three easing curves of the effects.
double e1(double t) { return tc::ease(tc::Ease::InOutQuad, t); }
double e2(double t) { return tc::ease(tc::Ease::InOutCubic, t); }
double e3(double t) { return tc::ease(tc::Ease::OutCubic, t); }

// Progress added per drawn frame, so 0.04 lasts about 25 frames and 0.02 about 50.
double speed_of(int type) {
  switch (type) {
    case 1: return 0.04;
    case 2: return 0.02;
    case 3: return 0.03;
    case 4: return 0.06;
    default: return 0.1;
  }
}

struct Placing {
  double dx, dy, w, h;
};

Placing placing() {
  tc::Renderer& r = tc::renderer();
  // Centres the display area in the window: a window 1000 wide with a display 800 wide leaves a
  // bar of 100 on each side.
  return {(r.window_width() - global.display_w) / 2, (r.window_height() - global.display_h) / 2,
          global.display_w, global.display_h};
}

void blur(double strength, int picture) {
  tc::Renderer& r = tc::renderer();
  // The shader stays set after this returns, so later draws in the same effect go through it too,
  // until `on_post_draw` resets it.
  r.set_shader(tc::Shader::shd_hrz_blur);
  const int w = r.picture_width(picture);
  r.set_uniform("blur_lvl", static_cast<float>(strength));
  r.set_uniform("pixel_size", w > 0 ? 1.0f / w : 0.0f);
}

// The old frame: its origin is its centre, so it is placed by the centre.
void draw_old(int shot, const Placing& p, double shift, double scale = 1, double alpha = 1) {
  tc::Renderer& r = tc::renderer();
  const int w = r.picture_width(shot), h = r.picture_height(shot);
  // The size is a divisor below, so an empty picture must stop here.
  if (w <= 0 || h <= 0) return;
  r.draw_sprite(shot, 0, p.dx + p.w / 2 - shift, p.dy + p.h / 2, p.w / w * scale,
                p.h / h * scale, 0, tc::kWhite, alpha);
}

// The new room's rendered frame, its left edge at `left`.
void draw_new(const Placing& p, double left, double alpha = 1) {
  tc::Renderer& r = tc::renderer();
  const tc::SurfaceId s = r.frame_surface();
  const int w = r.surface_width(s), h = r.surface_height(s);
  if (!r.surface_exists(s) || w <= 0 || h <= 0) return;
  r.draw_surface(s, left, p.dy, p.w / w, p.h / h, tc::kWhite, alpha);
}

void cover_black(const Placing& p, double alpha) {
  // The effects draw with Copy blending, which would not mix a half-clear black with what lies
  // under it.
  tc::renderer().set_blend(tc::Blend::Normal);
  tc::renderer().fill_rect(p.dx, p.dy, p.dx + p.w, p.dy + p.h, tc::kBlack, alpha);
}
}  // namespace

void room_goto_ext(int room, int type, int clear) {
  global.room_pre = tc::world().current_room();
  global.next_room = room;
  tc::world().goto_room(rm_swap);
  tc::Ref<obj_swap_room> s = tc::create<obj_swap_room>(0, 0, -1);
  if (obj_swap_room* p = s.get()) {
    // Both fields must be set before the event is raised, because event 0 reads `type` to choose
    // between an immediate jump and a capture.
    p->type = type;
    p->clear = clear;
    p->event_user(0);
  }
}

int screen_to_sprite() {
  tc::Renderer& r = tc::renderer();
  if (!r.frame_rendered()) return tc::kNoPicture;
  const tc::SurfaceId s = r.frame_surface();
  // The origin goes in the middle because `draw_old` places the picture by its centre.
  const int pic = r.frame_to_picture(tc::kWhite, r.surface_width(s) / 2, r.surface_height(s) / 2);
  return pic == tc::kNoPictureId ? tc::kNoPicture : pic;
}

void rm_swap_create() { setup_view(); }

// The object has to outlive two room changes, into rm_swap and on into the target.
void obj_swap_room::on_create() { persistent = true; }

void obj_swap_room::on_user(int n) {
  if (n == 0) {
    if (type == -1) {
      tc::destroy(self());
      tc::world().goto_room(global.next_room);
      return;
    }
    anim_sped = speed_of(type);
    shot = screen_to_sprite();
    pos = 0;
    tc::renderer().set_auto_present(false);
  } else if (n == 1) {
    tc::destroy(self());
  }
}

void obj_swap_room::on_room_start() {
  // This event comes again in the target room; `draw_swap` is 1 by then, so the resources are not
  // freed a second time under the new room.
  if (draw_swap != 0) return;
  if (clear == 1) FreeRes();
  alarm[0] = 1;
}

void obj_swap_room::on_alarm(int n) {
  if (n != 0) return;
  draw_swap = 1;
  // Type 4 changes rooms later, at the half-way point of its drawing, when the screen is fully
  // black.
  if (type != 4) tc::world().goto_room(global.next_room);
}

void obj_swap_room::on_post_draw() {
  tc::Renderer& r = tc::renderer();
  const Placing p = placing();
  const bool have_old = shot != tc::kNoPicture && r.picture_exists(shot);
  const tc::Blend blend_before = r.blend();
  switch (type) {
    // Both frames slide left edge to edge. With a width of 800 and k at 0.5, the old frame has
    // moved 400 and the new one starts 400 from the left; the blur peaks at that moment.
    case 1: {
      r.clear(tc::kBlack);
      const double k = e2(pos);
      r.set_blend(tc::Blend::Copy);
      if (have_old) {
        blur(std::sin(k * kPi) * 20, shot);
        draw_old(shot, p, k * p.w);
      }
      draw_new(p, p.dx + p.w - k * p.w);
      break;
    }
    case 2: {
      r.clear(tc::kBlack);
      r.set_blend(tc::Blend::Copy);
      draw_new(p, p.dx);
      if (have_old) {
        blur(std::sin(e3(pos) * kPi) * 2, shot);
        draw_old(shot, p, 0, e1(pos));
      }
      break;
    }
    // The old frame stays put while the new one slides in over it from the right.
    case 3: {
      r.clear(tc::kBlack);
      r.set_blend(tc::Blend::Copy);
      if (have_old) {
        blur(std::sin(pos * kPi), shot);
        draw_old(shot, p, 0);
      }
      const double k = e3(pos);
      blur(std::sin(k * kPi) * 8, shot);
      draw_new(p, p.dx + p.w - k * p.w);
      break;
    }
    // Fades through black: the cover's opacity is 0.5 at `pos` 0.25, 1 at 0.5 and 0.5 again at
    // 0.75.
    case 4: {
      r.set_blend(tc::Blend::Copy);
      if (pos < 0.5) {
        if (have_old) draw_old(shot, p, 0);
        cover_black(p, 2 * pos);
      } else {
        // Asked for once: while the change is pending or done, later draws skip the request.
        if (tc::world().current_room() != global.next_room &&
            tc::world().pending_room() != global.next_room)
          tc::world().goto_room(global.next_room);
        draw_new(p, p.dx);
        cover_black(p, 2 - 2 * pos);
      }
      break;
    }
    default: {
      r.set_blend(tc::Blend::Copy);
      if (have_old) draw_old(shot, p, 0);
      r.set_blend(tc::Blend::Normal);
      draw_new(p, p.dx, pos);
      break;
    }
  }
  r.reset_shader();
  r.set_blend(blend_before);
  // Until the alarm has rung, `pos` stays at 0 and the effect is held at its starting picture.
  if (draw_swap == 1) {
    pos = std::min(1.0, pos + anim_sped);
    if (pos >= 1) event_user(1);
  }
}

void obj_swap_room::on_cleanup() {
  if (shot != tc::kNoPicture) tc::renderer().free_picture(shot);
  shot = tc::kNoPicture;
  tc::renderer().set_auto_present(true);
}

}  // namespace game
