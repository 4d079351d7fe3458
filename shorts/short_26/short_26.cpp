/*
 * Runs the string choice as a chain of hand-offs between the strings and the musician. A decision
 * plays the pluck and sets an alarm; the alarm starts the slide and the musician's ending, and the
 * end of that animation calls finish_game back on the strings. The two hold refs to each other,
 * which create_scene links once the picture exists. They also share the background music's gain:
 * the strings lower it and the musician restores it.
 */
#include "shorts/short_26/short_26.h"

#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(26, obj_short_26_contr);
TC_REGISTER_KIND(obj_short_26_guitar);
TC_REGISTER_KIND(obj_short_26_artist);

namespace {

constexpr const char* kAmbience = "snd_short_26_idle";

// The gain stays as set until the next call, so code that lowers it relies on a later call with 1.
// When the lookup finds no asset, nothing happens.
void set_music_gain(double gain) {
  tc::Audio& a = tc::audio();
  if (tc::SoundAsset m = a.lookup(snd_music_bg)) a.set_gain(m, gain);
}

}  // namespace

// ---- strings ----

void obj_short_26_guitar::after_decision(int k) {
  image_speed = 1;
  if (tc::Skeleton* s = tc::skeleton_of(*this))
    s->set_animation(0, "action_string_" + std::to_string(k), false);
  // The alarm, not the end of the pluck animation, times the slide, so a longer or shorter
  // animation does not move the ending.
  alarm[0] = tc::seconds_to_frames(kStringsWaitSeconds);
}

void obj_short_26_guitar::on_alarm(int n) {
  if (n != 0 || !decided()) return;
  sliding = 1;
  // Taken before the first sliding step, because on_step measures the bottom from it.
  start_y = y;
  set_music_gain(kPlayingMusicGain);
  if (obj_short_26_artist* a = artist.get()) a->play_ending(right());
  else finish_game();  // no musician to wait for: the game still ends
}

void obj_short_26_guitar::on_step() {
  if (sliding != 1) return;
  const double bottom = start_y + kStringsSlideDepth * global.g_scale;
  if (tc::approx_ge(y, bottom)) return;
  // At a g_scale of 1 the strings sink 320 units in 32 frames. At 0.77 the depth is 246.4, so the
  // 25th step is cut to 6.4 and the strings stop exactly at the bottom.
  y = std::min(y + kStringsSlide, bottom);
}

void obj_short_26_guitar::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || animation == "idle") return;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(0, "idle", true);
}

// ---- musician ----

void obj_short_26_artist::on_create() {
  const int sprite = load_sprite("spr_short_26_artist", "shorts/short_26/guitar_hero.json");
  sprite_index = sprite;
  // A sprite that is not a skeleton gets the fallback one, since on_draw shows nothing without a
  // skeleton.
  if (!is_skeleton_sprite(sprite))
    tc::set_skeleton(*this, tc::fallback_skeleton("shorts/short_26/guitar_hero.json"));
  image_xscale = image_yscale = global.g_scale;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(0, "idle", true);
  image_speed = 0;  // still until the intro
}

void obj_short_26_artist::on_draw() {
  if (!tc::skeleton_of(*this)) return;
  clip_to_scene_square();
  tc::draw_skeleton_instance(tc::renderer(), *this);
  // The clip belongs to the shared renderer, so it is taken off again before other instances draw.
  tc::renderer().reset_shader();
}

void obj_short_26_artist::play_ending(bool right) {
  // A choice made before start_scene leaves the musician at speed 0, so the ending has to set the
  // speed itself.
  image_speed = 1;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(0, right ? "action1" : "action2", false);
  snd(right ? "snd_short_26_right" : "snd_short_26_wrong");
}

void obj_short_26_artist::on_animation_end(int track, const std::string& animation) {
  // The name test keeps the end of an "idle" loop from finishing the game.
  if (track != 0 || (animation != "action1" && animation != "action2")) return;
  set_music_gain(1);
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(0, "idle", true);
  // The stage hums on behind the end panel until the room ends.
  snd(kAmbience, 1);
  if (obj_short_26_guitar* g = strings.get()) g->finish_game();
}

// ---- controller ----

const PictureChoiceSpec& obj_short_26_contr::spec() const {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_musician";
    s.other_colours = 2;
    s.ambience = kAmbience;
    s.intro_line = "shorts_g26_p1_";
    s.hint_line = "shorts_g26_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 10;
    s.skeleton_file = "shorts/short_26/strings.json";
    s.cache_name = "spr_short_26_strings";
    s.retrying_loader = true;
    s.depth = -2;
    s.picture_dx = 20;
    s.picture_dy = -30;
    s.frozen = false;
    s.rect_anchor_dx = s.hint_anchor_dx = 0;
    s.rect_anchor_dy = s.hint_anchor_dy = 105;
    // The rectangles stack three bands of 70 below the anchor: 0 to 70, 70 to 140 and 140 to 210.
    // Each reaches further right than the one above, and the lower two hint points, 105 and 175,
    // lie at mid-band.
    s.choices = {
        make_choice({exact_slot("slot1")}, scaled_rect(-320, 120, 0, 70), -100, 45),
        make_choice({exact_slot("slot2")}, scaled_rect(-320, 195, 70, 140), -50, 105),
        make_choice({exact_slot("slot3")}, scaled_rect(-320, 260, 140, 210), 0, 175),
    };
    s.tap_sounds = {"snd_short_26_pluck"};
    s.hold = EndingHold::none;
    return s;
  }();
  return spec;
}

// The picture has to be this subclass, or the cast in create_scene gives null and the strings
// never meet the musician.
tc::Ref<ChoicePicture> obj_short_26_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_26_guitar>(px, py, depth);
}

void obj_short_26_contr::create_scene() {
  spr_bg = load_sprite("spr_short_26_bg", "shorts/short_26/short_bg.png");
  const FrameworkGlobals& fw = framework_global();
  artist = tc::create<obj_short_26_artist>(fw.g_x, fw.g_y, -1);
  obj_short_26_guitar* g = dynamic_cast<obj_short_26_guitar*>(picture.get());
  if (obj_short_26_artist* a = artist.get()) {
    if (g) a->strings = tc::ref_cast<obj_short_26_guitar>(g->self());
  }
  // With either side absent this link stays empty, and on_alarm then ends the game without an
  // ending animation.
  if (g) g->artist = artist;
}

void obj_short_26_contr::start_scene() {
  ChoiceContr::start_scene();
  // Wakes a musician who is still at rest and has no choice to answer. After a decision his speed
  // is left to play_ending.
  if (obj_short_26_artist* a = artist.get(); a && canvas.get() && a->image_speed == 0 &&
                                              !(picture.get() && picture->decided()))
    a->image_speed = 1;
}

void obj_short_26_contr::on_draw() {
  // Drawn first, so that whatever the base class draws lands over it.
  draw_backdrop(spr_bg);
  ChoiceContr::on_draw();
}

}  // namespace game
