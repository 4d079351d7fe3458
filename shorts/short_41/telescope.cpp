/*
 * Handles the telescope scene up to the moment the sky shows. A release on the eyepiece plays the
 * zoom once and turns touch off; one on the globe animates it on a track of its own; anywhere else
 * it only makes the tap sound. The end of the zoom hides the telescope and hands over: it shows
 * the gauge, makes the sky touchable and lets the comet go.
 */
#include "shorts/short_41/telescope.h"

#include <cmath>

#include "curriculum/short_controller.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "shorts/common/sounds.h"
#include "shorts/short_41/comet.h"
#include "shorts/short_41/short_41.h"
#include "shorts/short_41/space.h"

namespace game {

TC_REGISTER_KIND(obj_short_41_telescope);

namespace {

constexpr double kZoomSpeed = 1.6;
constexpr int kGlobeTrack = 1;

// Offsets are from the scene's centre at scale 1. With the centre at 400 and scale 0.5, the
// eyepiece spans 350 to 455 across.
tc::HitRect scene_offsets(double left, double top, double right, double bottom) {
  const FrameworkGlobals& fw = framework_global();
  const double sc = global.g_scale;
  return {fw.g_x + left * sc, fw.g_y + top * sc, fw.g_x + right * sc, fw.g_y + bottom * sc};
}

}  // namespace

tc::HitRect obj_short_41_telescope::eyepiece() { return scene_offsets(-100, -60, 110, 300); }
tc::HitRect obj_short_41_telescope::globe() { return scene_offsets(170, -30, 310, 140); }

void obj_short_41_telescope::on_create() {
  take_skeleton(*this, kShort41TelescopeSkeleton, "spr_short_41_bg");
  play_animation(*this, "idle_1");
  image_xscale = image_yscale = global.g_scale;
  // On a restart the telescope takes presses at once; otherwise it waits for the controller's
  // enable_play_objects.
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  image_speed = 0;
}

tc::HitRect obj_short_41_telescope::mt_bbox() const {
  const double hx = 320 * std::fabs(image_xscale), hy = 320 * std::fabs(image_yscale);
  return {x - hx, y - hy, x + hx, y + hy};
}

void obj_short_41_telescope::on_mt_release() {
  const double px = tc::input().x(0), py = tc::input().y(0);
  hide_short_help_hand();
  obj_short_41_contr* c = short_41_controller();
  if (eyepiece().contains(px, py)) {
    if (c) c->stage = 1;
    play_animation(*this, "zoom_in3", /*loop=*/false);
    image_speed = kZoomSpeed;
    snd(snd_short_41_zoom);
    // The sky is still untouchable too, so neither reacts until the zoom ends, and the zoom cannot
    // be started twice.
    mt_enable = 0;
  } else if (globe().contains(px, py)) {
    snd(snd_short_tap);
    tc::Skeleton* s = tc::skeleton_of(*this);
    // A second tap while the globe is moving leaves its animation running and adds no globe sound.
    if (s && s->animation(kGlobeTrack) != "globe") {
      s->set_animation(kGlobeTrack, "globe");
      snd(snd_short_41_globe);
    }
    if (c) c->arm_idle_hint(12);
    // Leaves before the shared lines below, which would play the tap sound a second time.
    return;
  }
  if (c) c->arm_idle_hint(12);
  snd(snd_short_tap);
}

void obj_short_41_telescope::on_step() {
  tc::Skeleton* s = tc::skeleton_of(*this);
  if (s && s->animation(kGlobeTrack) == "globe" &&
      s->frame(kGlobeTrack) >= s->frame_count(kGlobeTrack) - 2)
    s->clear_track(kGlobeTrack);
}

void obj_short_41_telescope::on_animation_end(int track, const std::string& animation) {
  // Other animations that end, such as the globe's on track 1, must not open the sky.
  if (track != 0 || animation != "zoom_in3") return;
  image_speed = 0;
  image_alpha = 0;
  snd_lfplay("shorts_g41_p4_" + global.short_color_name + "_planet", 10);
  if (obj_short_41_contr* c = short_41_controller()) {
    c->is_bar_show = 1;
    c->arm_idle_hint(3);
    if (obj_short_41_space* sp = c->space.get()) sp->mt_enable = 1;
    if (obj_short_41_comet* co = c->comet.get()) co->go = 1;
  }
}

void obj_short_41_telescope::on_draw() {
  clip_to_scene_square(641 / 2.0);
  draw_self();
  tc::renderer().reset_shader();
}

}  // namespace game
