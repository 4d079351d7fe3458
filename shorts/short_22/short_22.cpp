/*
 * Plays the balloon game on one skeleton picture, with a separate tap zone following the bone of
 * each balloon. A tap starts the pop on that balloon's track and removes its zone; the picture's
 * end step then moves the balloon on to its last phase and, once enough right ones are popped,
 * starts the success animation. Track 0 carries the endings, and its animation end sends the
 * game-over event. The parts find one another through the world, and correct_tap on the controller
 * links the taps to the ending.
 */
#include "shorts/short_22/short_22.h"

#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(22, obj_short_22_contr);
TC_REGISTER_KIND(obj_short_21_baloon);
TC_REGISTER_KIND(obj_short_22_baloon_mask);

namespace {

constexpr const char* kSkeletonFile = "shorts/short_22/23_baloons.json";
constexpr const char* kSndPop = "snd_short_22_pop";
constexpr const char* kSndWrong = "snd_short_22_wrong";
constexpr const char* kSndSuccess = "snd_short_22_success";
constexpr const char* kSndDance = "snd_short_22_dance";
constexpr const char* kSndWrong2 = "snd_short_22_wrong_2";
constexpr int kDanceTunePriority = 20;

obj_short_22_contr* controller() { return tc::world().first<obj_short_22_contr>().get(); }
obj_short_21_baloon* picture() { return tc::world().first<obj_short_21_baloon>().get(); }

// Does nothing if the background music is not loaded.
void set_music_gain(double gain) {
  tc::Audio& a = tc::audio();
  if (tc::SoundAsset m = a.lookup(snd_music_bg)) a.set_gain(m, gain);
}

}  // namespace

// Phase 0 is the balloon at rest, 1 its pop and 2 what follows the pop, so (2, 1) gives
// "balloon_2_1".
std::string balloon_animation(int num, int phase) {
  return "balloon_" + std::to_string(num) + "_" + std::to_string(phase);
}

// Called as soon as the outcome is settled, right or wrong, so no later tap can start the other
// ending.
void destroy_balloon_zones() {
  tc::for_each<obj_short_22_baloon_mask>([](obj_short_22_baloon_mask& z) { tc::destroy(z.self()); });
}

// ---- the balloon picture ----

void obj_short_21_baloon::on_create() {
  take_skeleton(*this, kSkeletonFile, "spr_balloon");
  const double s = global.g_scale;
  image_xscale = s;
  image_yscale = s;
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  // Held still under the canvas; the intro sets the balloons moving.
  image_speed = 0;
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    // Track 0 belongs to the whole scene; balloon n plays on track n + 1, so pops can overlap
    // without disturbing each other.
    sk->set_animation(0, "idle_0");
    for (int n = 0; n < kBalloonCount; ++n) sk->set_animation(n + 1, balloon_animation(n, 0));
  }
}

void obj_short_21_baloon::on_end_step() {
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (!sk) return;
  for (int track = 1; track <= kBalloonCount; ++track) {
    const int n = track - 1;
    // A balloon at rest or already past its pop is skipped, so each pop is followed up once.
    if (sk->animation(track) != balloon_animation(n, 1)) continue;
    // A stand-in skeleton's pop is shorter than the frame; its end counts as past it.
    const bool past = tc::approx_gt(sk->frame(track), kPopPastFrame) ||
                      tc::approx_ge(sk->frame(track), sk->frame_count(track) - 1);
    if (!past) continue;
    sk->clear_track(track);
    sk->set_animation(track, balloon_animation(n, 2));
    obj_short_22_contr* c = controller();
    const std::string& now = sk->animation(0);
    // Success waits for a pop to be seen through instead of starting at the tap. The two name
    // checks keep another balloon's pop, finishing later, from restarting an ending that is
    // already running.
    if (c && c->correct_tap >= kTargetBalloons && now != "action_right_3" && now != "dance") {
      sk->set_animation(0, "action_right_3", /*loop=*/false);
      snd(kSndSuccess);
    }
  }
}

void obj_short_21_baloon::on_animation_end(int track, const std::string& animation) {
  // Balloon tracks end here too, but they have no say in the ending.
  if (track != 0) return;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (animation == "action_right_3") {
    if (sk) sk->set_animation(0, "dance", /*loop=*/false);
    // The music is lowered under the dance tune and brought back to full gain when the dance ends.
    set_music_gain(0.2);
    snd(kSndDance, 0, kDanceTunePriority);
    return;
  }
  if (animation != "action_wrong_0" && animation != "dance") return;
  obj_short_22_contr* c = controller();
  // A single wrong balloon costs the whole score, however many right ones were popped before it.
  if (animation == "action_wrong_0" && c) c->f_koef = 0;
  image_speed = 0;
  set_music_gain(1);
  if (c) c->event_user(kUserGameOver);
}

void obj_short_21_baloon::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
  tc::Skeleton* sk = tc::skeleton_of(*this);
  // The frame stays past the mark for many draws; wrong_sound_done makes the second sound play
  // once.
  if (wrong_sound_done == 0 && sk && sk->animation(0) == "action_wrong_0" &&
      tc::approx_ge(sk->frame(0), kWrongSecondSoundFrame)) {
    wrong_sound_done = 1;
    snd(kSndWrong2);
  }
}

// ---- tap zone ----

void obj_short_22_baloon_mask::on_create() { mt_enable = 0; }

void obj_short_22_baloon_mask::on_step() {
  obj_short_21_baloon* p = picture();
  const tc::Skeleton* sk = p ? tc::skeleton_of(*p) : nullptr;
  // A stand-in skeleton has no bones to follow; asking would only repeat its debug lines.
  if (!sk || sk->is_fallback() || my_bone.empty()) return;
  const tc::BoneState b = tc::skeleton_bone(*p, my_bone);
  // With the bone not found, the zone stays where it was last.
  if (!b.found) return;
  x = b.x;
  y = b.y;
}

void obj_short_22_baloon_mask::on_mt_press() {
  hide_short_help_hand();
  obj_short_21_baloon* p = picture();
  tc::Skeleton* sk = p ? tc::skeleton_of(*p) : nullptr;
  // num counts from 0 while track 0 is the scene's, hence num + 1. A pop that is already playing
  // is not restarted.
  if (sk && sk->animation(num + 1) != balloon_animation(num, 1)) {
    sk->set_animation(num + 1, balloon_animation(num, 1), /*loop=*/false);
    snd(kSndPop);
  }
  tc::destroy(self());
  obj_short_22_contr* c = controller();
  // A wrong balloon starts its ending at once and clears the zones. A right one is counted, and
  // the zones go when the target number is reached, so leftover balloons cannot be tapped during
  // the success.
  if (cur_color == 0) {
    if (sk) sk->set_animation(0, "action_wrong_0", /*loop=*/false);
    snd(kSndWrong);
    destroy_balloon_zones();
  } else if (c) {
    ++c->correct_tap;
    if (c->correct_tap >= kTargetBalloons) destroy_balloon_zones();
  }
  if (c) c->arm_idle_hint(kBalloonHintSeconds);
}

// ---- controller ----

std::string obj_short_22_contr::line() { return "shorts_g22_p2_" + global.short_color_name; }

void obj_short_22_contr::on_create() {
  open_short("popping_balloons", kBalloonWeight, kBalloonWeight);
  correct_tap = 0;
  intro_line = "shorts_g22_p1_" + global.short_color_name;
  task_start = TaskStart::unconditional;
  hint_from_intro = true;
  hint_repeat_seconds = kBalloonHintSeconds;
  make_colors_list(1, kTargetBalloons);

  const FrameworkGlobals& fw = framework_global();
  balloons = tc::create<obj_short_21_baloon>(fw.g_x, fw.g_y, kBalloonPictureDepth);
  obj_short_21_baloon* p = balloons.get();
  tc::Skeleton* sk = p ? tc::skeleton_of(*p) : nullptr;
  std::array<bool, kBalloonCount> zoned{};
  if (sk) {
    for (const std::string& slot : sk->slot_names()) {
      // The size test protects the read of slot[5] below.
      if (slot.rfind("slot_", 0) != 0 || slot.size() < 6) continue;
      // One digit after "slot_" names the balloon, counted from 1: "slot_3_8" belongs to balloon 3
      // and takes colors_list[2]. A character outside the range is skipped.
      const int d = slot[5] - '0';
      if (d < 1 || d > kBalloonCount) continue;
      // A short list (too few colours to choose from) leaves the balloon in the target colour.
      const int col = static_cast<size_t>(d - 1) < colors_list.size() ? colors_list[d - 1]
                                                                       : global.short_color;
      sk->set_slot_colour(slot, col, 1);
      // All of a balloon's slots take its colour, but a name containing "_8" is what calls for a
      // zone. zoned keeps a second such slot from adding another zone.
      if (slot.find("_8") == std::string::npos) continue;
      if (!zoned[d - 1]) make_zone(d, col);
      zoned[d - 1] = true;
    }
  }
  // A skeleton that lost its marked slots (the stand-in of a file that failed to load) still
  // gets a zone per balloon, so the game can be played to its end.
  for (int d = 1; d <= kBalloonCount; ++d) {
    if (zoned[d - 1]) continue;
    make_zone(d, static_cast<size_t>(d - 1) < colors_list.size() ? colors_list[d - 1]
                                                                 : global.short_color);
  }
  create_hand(global.g_scale, 1);
}

void obj_short_22_contr::make_zone(int d, int col) {
  // The table joins two numberings: d comes from the slot names, while place.num is the number
  // used in the animation names and tracks.
  const BalloonPlace& place = kBalloons[d - 1];
  obj_short_21_baloon* p = balloons.get();
  const tc::Skeleton* sk = p ? tc::skeleton_of(*p) : nullptr;
  tc::BoneState b;
  // Starts on the bone, so the zone is in place before its first step. With a fallback skeleton it
  // takes the picture's own position and stays there, as on_step does not move it.
  if (sk && !sk->is_fallback()) b = tc::skeleton_bone(*p, place.bone);
  else if (p) b = {false, p->x, p->y};
  auto z = tc::create<obj_short_22_baloon_mask>(b.x, b.y, kZoneDepth);
  if (!z) return;
  z->num = place.num;
  z->my_bone = place.bone;
  z->cur_color = same_colour(col, global.short_color) ? 1 : 0;
  if (z->cur_color == 1) z->depth = kTargetZoneDepth;
}

void obj_short_22_contr::enable_play_objects() {
  // Zones are created untouchable, so taps have no effect until this runs.
  tc::for_each<obj_short_22_baloon_mask>([](obj_short_22_baloon_mask& z) { z.mt_enable = 1; });
}

void obj_short_22_contr::start_scene() {
  // Without a canvas the balloons stay still.
  if (!canvas.get()) return;
  if (obj_short_21_baloon* p = balloons.get()) p->image_speed = 1;
}

void obj_short_22_contr::idle_hint() {
  obj_short_22_baloon_mask* target = nullptr;
  tc::for_each<obj_short_22_baloon_mask>([&](obj_short_22_baloon_mask& z) {
    // Keeps the first target zone met. Popped balloons have lost their zones, so the hand never
    // points at one; with no target left there is no hint.
    if (!target && z.cur_color == 1) target = &z;
  });
  if (!target) return;
  const double s = global.g_scale;
  if (obj_short_hand_help* h = hand.get())
    h->image_xscale = tc::approx_ge(target->x, framework_global().g_x) ? -s : s;
  call_short_help_hand(line(), target->x, target->y - 20);
}

}  // namespace game
