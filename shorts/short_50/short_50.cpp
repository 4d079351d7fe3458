/*
 * Runs a game in which a pillow is dragged along a row of three stops while a cat waits to walk to
 * the cup of the target colour. Letting the pillow go slides it to the nearest stop, and the end
 * of that slide sets the cat walking. The pillow can still be moved during the walk; when the walk
 * ends, the cat locks it and compares its stop with the target cup. The right or wrong ending then
 * plays, and its last frame ends the game. Pillow and cat refer to each other, so the controller
 * links them once both exist.
 */
#include "shorts/short_50/short_50.h"

#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(50, obj_short_50_contr);
TC_REGISTER_KIND(obj_short_50_pillow);
TC_REGISTER_KIND(obj_short_50_cat);

namespace {

constexpr const char* kCatFile = "shorts/short_50/cat_json.json";
constexpr double kCupsWeight = 0.7;

obj_short_50_contr* controller() { return tc::world().first<obj_short_50_contr>().get(); }

void stop_sound(const char* name) {
  tc::Audio& a = tc::audio();
  if (tc::SoundAsset s = a.lookup(name)) a.stop(s);
}

bool sound_playing(const char* name) {
  tc::Audio& a = tc::audio();
  tc::SoundAsset s = a.lookup(name);
  return s && a.is_playing(s);
}

// The end of the hand's grab gesture hands the demonstration to the pillow.
void start_demonstration(obj_short_hand_help&) {
  // From here the pillow's own step moves both itself and the hand until the demonstration is
  // over.
  if (obj_short_50_pillow* p = tc::world().first<obj_short_50_pillow>().get()) p->help = 1;
}

}  // namespace

// ---- pillow ----

void obj_short_50_pillow::on_create() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  p1 = fw.g_x + kPillowStops[0] * s;
  p2 = fw.g_x + kPillowStops[1] * s;
  p3 = fw.g_x + kPillowStops[2] * s;
  start_x = x;
  start_y = y;
  last_x_ = x;
  sprite_index = load_sprite("spr_short_50_pillow", "shorts/short_50/pillow.png");
  image_xscale = s;
  image_yscale = s;
  // On a restart the pillow can be touched at once; otherwise it waits for enable_play_objects().
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  tc::Renderer& r = tc::renderer();
  const tc::PictureInfo* info = r.picture_info(sprite_index);
  // The fallback picture is shared by every failed load: it keeps its own box.
  if (!info || sprite_index == fallback_picture()) return;
  // The box constants count from the picture's corner, the touch box from its origin, hence the
  // subtraction.
  const double xo = info->xorigin, yo = info->yorigin;
  r.set_touch_box(sprite_index, kPillowTouchLeft - xo, kPillowTouchTop - yo,
                  kPillowTouchRight - xo, kPillowTouchBottom - yo);
}

double obj_short_50_pillow::stop_x(int stop) const { return stop == 1 ? p1 : stop == 2 ? p2 : p3; }

// The comparisons are strict, so a pillow exactly halfway between two stops goes to the
// lower-numbered one.
int obj_short_50_pillow::nearest_stop() const {
  int best = 1;
  double dist = std::fabs(x - p1);
  if (std::fabs(x - p2) < dist) {
    best = 2;
    dist = std::fabs(x - p2);
  }
  if (std::fabs(x - p3) < dist) best = 3;
  return best;
}

bool obj_short_50_pillow::sliding() const { return tc::path_active(*this); }

void obj_short_50_pillow::on_mt_press() {
  // A slide under way gives way to the finger.
  tc::path_end(*this);
  obj_drag::on_mt_press();
  hide_short_help_hand();
  // The pillow stays where a demonstration had carried it.
  help = 0;
  cnt = 0;
  last_x_ = x;
}

void obj_short_50_pillow::on_mt_global_release() {
  // A release anywhere arrives here; only a pillow being dragged answers it.
  if (md != 1) return;
  obj_drag::on_mt_global_release();
  obj_short_50_cat* c = cat.get();
  const bool idle = !c || c->idle();
  // A small move while the cat still waits counts as no choice: the pillow jumps back without a
  // slide, so no path end sets the cat walking. Once the cat has left, even a short drag ends in a
  // slide to a stop.
  if (idle && std::hypot(x - start_x, y - start_y) < kPillowSnap) {
    x = start_x;
    y = start_y;
    if (obj_short_50_contr* ctl = controller()) ctl->arm_idle_hint(12);
    return;
  }
  // The step looks after this sound only during a drag, so it has to be stopped here.
  stop_sound(snd_short_50_pillow_under);
  glide_to(stop_x(nearest_stop()), start_y, kPillowSlide);
}

void obj_short_50_pillow::on_step() {
  const double before = x;
  obj_drag::on_step();
  if (md == 1) {
    // The drag follows the finger sideways only; the height is put back every frame.
    y = start_y;
    // A move of more than 1 unit starts the sound and only a complete standstill stops it. A slow
    // frame of 0.5 changes nothing, which keeps the sound from stuttering.
    const double moved = std::fabs(x - before);
    if (moved > 1 && !sound_playing(snd_short_50_pillow_under))
      snd(snd_short_50_pillow_under);
    else if (moved == 0 && sound_playing(snd_short_50_pillow_under))
      stop_sound(snd_short_50_pillow_under);
  }
  // The demonstration goes out while cnt is 0 and back while it is 1. On return x is set to
  // start_x exactly, since the steps may overshoot it, and move_end tells the hand that the
  // movement is over.
  if (help == 1) {
    if (cnt == 0) {
      x += kPillowDemoStep;
      if (x > start_x + kPillowDemoReach * global.g_scale) cnt = 1;
    } else {
      x -= kPillowDemoStep;
      if (x <= start_x) {
        x = start_x;
        cnt = 0;
        help = 0;
        if (obj_short_hand_help* h = help_hand()) h->move_end = 1;
      }
    }
    if (obj_short_hand_help* h = help_hand()) h->x = x;
  }
  last_x_ = x;
}

void obj_short_50_pillow::on_path_end() {
  tc::path_end(*this);
  // A slide that ends during the walk or after it finds the cat no longer idle and starts nothing.
  if (obj_short_50_cat* c = cat.get(); c && c->idle()) c->walk();
}

// ---- cat ----

void obj_short_50_cat::on_create() {
  take_skeleton(*this, kCatFile, "spr_short_50_cat");
  image_xscale = global.g_scale;
  image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

// The cat keeps no state field: the name of the current animation is its state, so renaming an
// animation changes the rules here.
bool obj_short_50_cat::idle() const { return animation_of(*this) == "idle"; }

bool obj_short_50_cat::walking() const {
  const std::string& a = animation_of(*this);
  return a == "action1" || a == "action2" || a == "action3";
}

void obj_short_50_cat::walk() {
  if (!idle() || correct_p < 1) return;
  const std::string n = std::to_string(correct_p);
  play_animation(*this, "action" + n, /*loop=*/false);
  snd("snd_short_50_cat_walk" + n);
}

// The pillow's place at this moment decides, even if it is held or still sliding: it is put on the
// nearest stop and that stop is compared. With correct_p 2 and the pillow nearest p3,
// "action2_wrong" plays. Without a pillow the answer is wrong.
void obj_short_50_cat::judge() {
  const std::string n = std::to_string(correct_p);
  bool right = false;
  if (obj_short_50_pillow* p = pillow.get()) {
    // Dropped first, so that taking it out of play runs no release of its own.
    p->md = 0;
    // The slide is ended before x is set, or it could carry the pillow off the stop just judged.
    tc::path_end(*p);
    p->mt_enable = 0;
    p->help = 0;
    stop_sound(snd_short_50_pillow_under);
    const int stop = p->nearest_stop();
    p->x = p->stop_x(stop);
    p->y = p->start_y;
    right = stop == correct_p;
  }
  if (right) {
    play_animation(*this, "action" + n + "_tru", /*loop=*/false);
    snd("snd_short_50_pillow" + n);
  } else {
    play_animation(*this, "action" + n + "_wrong", /*loop=*/false);
    snd("snd_short_50_cup" + n);
  }
  hide_help();
}

void obj_short_50_cat::on_animation_end(int track, const std::string& anim) {
  if (track != 0 || correct_p < 1) return;
  const std::string n = std::to_string(correct_p);
  // This handler runs twice in a round: the end of the walk leads to judge(), which starts the
  // ending, and the end of that comes back here to finish the game.
  if (anim == "action" + n) {
    judge();
    return;
  }
  const bool won = anim == "action" + n + "_tru";
  const bool lost = anim == "action" + n + "_wrong";
  if (!won && !lost) return;
  // The ending holds its last frame.
  image_speed = 0;
  obj_short_50_contr* c = controller();
  if (!c) return;
  // The score factor is cleared before the game-over event, so the event already finds it at 0.
  if (lost) c->f_koef = 0;
  c->event_user(kUserGameOver);
}

void obj_short_50_cat::on_draw() {
  clip_to_scene_square();
  draw_self();
  // Without the reset, whatever is drawn next would be clipped to the scene square too.
  tc::renderer().reset_shader();
}

// ---- controller ----

std::string obj_short_50_contr::hint_line() { return "shorts_g50_p2_" + global.short_color_name; }

void obj_short_50_contr::on_create() {
  open_short("colored_cups", kCupsWeight, kCupsWeight);
  intro_line = "shorts_g50_p1_" + global.short_color_name;
  task_start = TaskStart::task_line;
  task_line = hint_line();
  task_hint_seconds = 12;
  hint_repeat_seconds = 14;
  gauge_total = 0;
  spr_bg = load_sprite("spr_short_50_bg", "shorts/short_50/short_bg.png");
  // The hook lives outside this room, so on_room_end() has to take it back.
  set_hand_grab_end_in_short_50(start_demonstration);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  pillow = tc::create<obj_short_50_pillow>(fw.g_x + kPillowStartX * s, fw.g_y + kPillowStartY * s,
                                           kPillowDepth);
  make_colors_list(2, 1);
  cat = tc::create<obj_short_50_cat>(fw.g_x, fw.g_y, kCatDepth);
  if (obj_short_50_cat* c = cat.get()) {
    c->pillow = pillow;
    if (tc::Skeleton* sk = tc::skeleton_of(*c)) {
      for (int k = 0; k < kCupCount && k < static_cast<int>(colors_list.size()); ++k)
        sk->set_slot_colour_prefix("slot" + std::to_string(k + 1), colors_list[k], 1);
    }
    // Colour index, slot, stop and animation share one numbering from 1: a target at index 2 tints
    // slot3, makes correct_p 3, and is won at p3 after "action3".
    for (int k = 0; k < static_cast<int>(colors_list.size()); ++k)
      if (same_colour(colors_list[k], global.short_color)) c->correct_p = k + 1;
    // A list too short to hold the target still gives the cat a cup to walk to.
    if (c->correct_p < 1) c->correct_p = 1;
  }
  if (obj_short_50_pillow* p = pillow.get()) p->cat = cat;
  create_hand(-s, -s, -38);
}

void obj_short_50_contr::on_draw() {
  ShortController::on_draw();
  if (!picture_exists(spr_bg)) return;
  const FrameworkGlobals& fw = framework_global();
  tc::renderer().draw_sprite(spr_bg, 0, fw.g_x, fw.g_y, global.g_scale, global.g_scale);
}

void obj_short_50_contr::enable_play_objects() {
  if (obj_short_50_pillow* p = pillow.get()) p->mt_enable = 1;
}

void obj_short_50_contr::idle_hint() {
  // The hand points at the pillow's present place, which need not be its start.
  if (obj_short_50_pillow* p = pillow.get()) call_short_help_hand(hint_line(), p->x, p->y);
}

void obj_short_50_contr::on_room_end() {
  ShortController::on_room_end();
  set_hand_grab_end_in_short_50(nullptr);
}

}  // namespace game
