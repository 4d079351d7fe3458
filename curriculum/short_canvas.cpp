/*
 * Covers the room while a short opens and closes, then decides where the player goes next. State
 * moves from 0 to 1 when "open" ends, and to 2 through `close`; outside state 1 the window is
 * painted by `on_post_draw` instead of being presented by the renderer. Animation ends drive the
 * sequence: "open" hands over to the controller, "close" leads into "closes", and the end of
 * "closes" raises kCanvasUserClosed, whose handler changes the room. Auto-present belongs to the
 * renderer and the freeze to the touch pools, so both outlast a single step here and must be
 * switched back.
 */
#include "curriculum/short_canvas.h"

#include <cmath>
#include <utility>

#include "curriculum/choose_color_game.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_panel.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/draw_utils.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/touch_pool.h"

namespace game {

TC_REGISTER_KIND(obj_short_canvas);

namespace {

// Lives inside a function so that it exists at first use, even for a setter that runs during
// another file's static initialisation. While it is empty, the opening in short 8 starts nothing.
std::function<void()>& short_8_opener() {
  static std::function<void()> fn;
  return fn;
}

void freeze_pool(int on) {
  tc::world().for_each<obj_mtPool>([on](obj_mtPool& p) { p.mt_freeze = on; });
}

}  // namespace

void set_canvas_opened_in_short_8(std::function<void()> start_dog) {
  short_8_opener() = std::move(start_dog);
}

SnapshotCut snapshot_cut(double capture_width, double canvas_y, double view_y, double g_scale,
                         double k_w, double k_h, double dy) {
  // Room units become capture pixels by dividing by k_w or k_h. With a capture 1000 wide, g_scale
  // 1 and k_w 2, half the square is 320 / 2 = 160 pixels, so left is 340 and width 320. The top
  // adds dy because the frame is copied that far down in the capture.
  return {capture_width / 2 - kSceneHalf * g_scale / k_w, (canvas_y - view_y) / k_h + dy,
          2 * kSceneHalf * g_scale / k_w, 2 * kSceneHalf * g_scale / k_h};
}

void obj_short_canvas::on_create() {
  tc::Renderer& r = tc::renderer();
  r.set_auto_present(false);
  const std::string room = room_get_name(tc::world().current_room());
  take_skeleton(*this, kCanvasSkeleton, "spr_short_canvas_" + room);
  image_xscale = image_yscale = global.g_scale;
  bg = loadSprite(kCanvasBackdrop, "spr_bg_canvas_" + room);
  play_animation(*this, "open");
  // Holds "open" on its first frame until kCanvasAlarmOpen sets the speed to 1, kFrameRate frames
  // later.
  image_speed = 0;
  alarm[kCanvasAlarmOpen] = tc::kFrameRate;
  act = "game_end";
  state = 0;
  finish = 0;
  read_scene_bone();
  dw = r.window_width();
  dh = r.window_height();
  dx = (dw - global.display_w) / 2;
  dy = (dh - global.display_h) / 2;
  // Falls back to 1 when the display has no size, since drawing and cutting divide by these
  // ratios. A game width of 1280 on a 640 pixel display gives 2.
  k_w = global.display_w > 0 ? global.game_width / global.display_w : 1;
  k_h = global.display_h > 0 ? global.game_height / global.display_h : 1;
  freeze_pool(1);
}

void obj_short_canvas::on_alarm(int n) {
  if (n == kCanvasAlarmOpen) image_speed = 1;
}

void obj_short_canvas::read_scene_bone() {
  const tc::BoneState b = tc::skeleton_bone(*this, "scene");
  bone_state["worldX"] = b.x;
  bone_state["worldY"] = b.y;
  bone_state["rotation"] = b.angle;
  bone_state["scaleX"] = b.scale_x;
  bone_state["scaleY"] = b.scale_y;
  _yy = b.y;
  // Zero means "not read yet", so the first non-zero height is kept as the fixed top edge of the
  // unrolled picture.
  if (_yy_start == 0) _yy_start = _yy;
}

void obj_short_canvas::on_step() { read_scene_bone(); }

void obj_short_canvas::close(const std::string& leads_to) {
  // A second request while closing must neither change the destination nor restart the animation.
  if (state == 2) return;
  act = leads_to;
  tc::renderer().set_auto_present(false);
  play_animation(*this, "close");
  image_speed = 1;
  state = 2;
}

void obj_short_canvas::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "open" && state == 0) {
    play_animation(*this, "opens");
    state = 1;
    tc::renderer().set_auto_present(true);
    // Dropping the opening picture makes `on_post_draw` cut a new one when closing starts, showing
    // the scene as it was left.
    drop_snapshot();
    if (tc::world().current_room() != rm_short(8)) {
      if (ShortController* c = par_id.get()) c->alarm[kAlarmIntro] = 1;
    } else if (short_8_opener()) {
      short_8_opener()();
    }
    freeze_pool(0);
  } else if (animation == "close" && state == 2) {
    finish = 1;
    play_animation(*this, "closes");
  } else if (animation == "closes" && finish == 1) {
    // Animations loop by default, so stopping the clock keeps "closes" from ending again and
    // repeating the save and the room change.
    image_speed = 0;
    // The back key may have left the room in this very frame; its way out stands.
    if (tc::world().pending_room() != tc::kNoRoom) return;
    if (act == "game_end") bookkeeping();
    event_user(kCanvasUserClosed);
  }
}

void obj_short_canvas::bookkeeping() {
  ShortsMap& m = global.shorts_map;
  if (m.mini_games_list_shuff.empty()) refill_games_queue(m, tc::rng());
  const int room = tc::world().current_room();
  if (room == rm_short(8)) note_short_8_end(m, global.short_color);
  // Both short-specific notes go into the map before it is saved below, so the file includes them.
  if (room == rm_short(41)) note_short_41_end(m);
  ShortsProgressFile progress;
  save_shorts_map(m, progress.file());
  if (ShortController* c = par_id.get())
    short_metric_game_end(c->name, global.short_color_name, c->f_koef, c->koef);
}

void obj_short_canvas::on_user(int n) {
  if (n != kCanvasUserClosed) return;
  tc::World& w = tc::world();
  if (act == "game_restart") {
    room_goto_f(w.current_room());
    return;
  }
  // Everything except a restart comes here. The choice follows `bookkeeping`, which has refilled
  // an empty queue by then.
  ShortsProgressFile progress;
  const int next = choose_color_game(global, w.current_room(), progress.file(), tc::rng());
  const int room = w.room_by_name("rm_short_" + std::to_string(next));
  if (room == tc::kNoRoom || !w.room(room)) {
    // A game the rotation names but this build lacks: the menu chooses again.
    tc::debug_log("short canvas: no room for short " + std::to_string(next));
    room_goto_f(rm_menu);
    return;
  }
  room_goto_f(room);
}

void obj_short_canvas::on_draw() {
  if (state == 1) draw_self();
}

void obj_short_canvas::take_snapshot() {
  tc::Renderer& r = tc::renderer();
  drop_snapshot();
  capture = r.create_surface(static_cast<int>(dw), static_cast<int>(dh));
  if (capture == tc::kNoSurface) return;
  const tc::SurfaceId frame = r.frame_surface();
  const tc::Blend blend_before = r.blend();
  r.set_target(capture);
  r.clear(tc::kBlack, 1);
  if (r.surface_exists(frame)) {
    r.set_blend(tc::Blend::CopyKeepAlpha);
    // The letterbox offset puts the frame where it stands in the window, so capture coordinates
    // equal window pixels.
    r.draw_surface(frame, dx, dy);
  }
  r.set_blend(blend_before);
  r.reset_target();
  const SnapshotCut cut = snapshot_cut(dw, y, global.view_y, global.g_scale, k_w, k_h, dy);
  const int w = static_cast<int>(std::lround(cut.width));
  const int h = static_cast<int>(std::lround(cut.height));
  // The origin is the bottom centre, which lets the picture hang by its lower edge from the moving
  // bone.
  spr_game = r.picture_from_surface(capture, static_cast<int>(std::lround(cut.left)),
                                    static_cast<int>(std::lround(cut.top)), w, h, w / 2, h);
}

void obj_short_canvas::drop_snapshot() {
  tc::Renderer& r = tc::renderer();
  if (spr_game != tc::kNoPicture) r.free_picture(spr_game);
  spr_game = tc::kNoPicture;
  if (capture != tc::kNoSurface) r.free_surface(capture);
  capture = tc::kNoSurface;
}

void obj_short_canvas::on_post_draw() {
  if (state != 0 && state != 2) return;
  tc::Renderer& r = tc::renderer();
  if (picture_exists(bg))
    r.draw_sprite(bg, 0, dw / 2, dh / 2, 1 / k_w, 1 / k_h);
  // Taken lazily on the first covered draw, and again if the surface has been lost in the
  // meantime.
  if (capture == tc::kNoSurface || !r.surface_exists(capture)) take_snapshot();
  if (spr_game != tc::kNoPicture && r.picture_exists(spr_game)) {
    const double half = r.picture_width(spr_game) / 2.0;
    const double s_x1 = dw / 2 - half, s_x2 = dw / 2 + half;
    const double s_y1 = (_yy_start - global.view_y) / k_h + dy;
    // With view_y 0, k_h 2, dy 10, a start height of 280 and a current one of 600, the visible
    // strip runs from 150 to 602 / 2 + 10 = 311, and grows as the bone descends.
    const double s_y2 = (_yy + 2 - global.view_y) / k_h + dy;
    if (_yy_start != 0) {
      clip_to_rect(s_x1 - 2, s_y1 - 2, s_x2 + 2, s_y2 + 2, 1);
      r.draw_sprite(spr_game, 0, dw / 2, s_y2);
      r.reset_shader();
    }
  }
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    tc::Placement at;
    at.x = dw / 2;
    at.y = (y - global.view_y) / k_h + dy;
    at.xscale = global.g_scale / k_w;
    at.yscale = global.g_scale / k_h;
    tc::draw_skeleton(r, *s, at);
  }
  const int home = named_picture("spr_btnHome");
  if (home != tc::kNoPicture)
    r.draw_sprite(home, 0, 70 / k_w + dx, 70 / k_h + dy, 0.7 / k_w, 0.7 / k_h);
}

void obj_short_canvas::on_room_end() {
  bone_state.clear();
  drop_snapshot();
  tc::renderer().set_auto_present(true);
}

// Repeats the work of the room end for an instance that goes away by another route. Running both
// is harmless because `drop_snapshot` resets its handles.
void obj_short_canvas::on_cleanup() {
  drop_snapshot();
  tc::renderer().set_auto_present(true);
}

}  // namespace game
