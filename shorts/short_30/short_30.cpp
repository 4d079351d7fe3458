/*
 * Runs a game of moles that pop up in waves and can be tapped. The controller picks resting moles,
 * gives each a colour and sets its pop-up alarm; from there the mole's own animations lead it
 * through rising, standing, perhaps being hit, and hiding. Taps land on one invisible mask, which
 * looks up the mole and sends it a user event. Each mole reports back once hidden, and the last
 * one back sets the alarm for the next wave.
 */
#include "shorts/short_30/short_30.h"

#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(30, obj_short_30_contr);
TC_REGISTER_KIND(obj_short_30_mole);
TC_REGISTER_KIND(obj_short_30_mask);

namespace {

constexpr const char* kMoleSkeleton = "shorts/short_30/mole_31.json";
constexpr const char* kPopUp = "snd_short_30_up";
constexpr const char* kHitRight = "snd_short_30_hit";       // a target mole is bonked
constexpr const char* kHitWrong = "snd_short_30_hit_wrong"; // a mole of another colour
constexpr int kMaskDepth = -1000;

}  // namespace

// ---- mole ----

void obj_short_30_mole::on_create() {
  take_skeleton(*this, kMoleSkeleton, "spr_short_30_mole");
  image_xscale = image_yscale = global.g_scale;
  image_speed = kMoleAnimationSpeed;
  play_animation(*this, "idle");
  // Kept so that each pop-up can tint the slots without fetching the names again.
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) slot_names = sk->slot_names();
}

bool obj_short_30_mole::at_rest() const {
  // A chosen mole still plays "idle" until its delay runs out. Without the alarm test a second
  // wave could choose it again and count it twice in mole_active.
  return alarm[kMoleAlarmPopUp] < 0 && animation_of(*this) == "idle";
}

void obj_short_30_mole::on_alarm(int n) {
  if (n != kMoleAlarmPopUp) return;
  obj_short_30_contr* c = contr.get();
  if (same_colour(color, global.short_color)) {
    cur_color = 1;
    if (c) {
      // Set at pop-up rather than when the wave is drawn: next_wave clears the flag as it ends,
      // then reads it for the following wave.
      c->last_cur = 1;
      if (c->helper_ready == 1) {
        call_short_help_hand(obj_short_30_contr::line(), x, y);
        c->helper_ready = 0;
        c->arm_idle_hint(kMoleHintSeconds);
      }
    }
  } else {
    cur_color = 0;
  }
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    for (const std::string& s : slot_names)
      if (s.find("slot") != std::string::npos) sk->set_slot_colour(s, color, 1);
  }
  snd(kPopUp);
  play_animation(*this, "action_1", /*loop=*/false);
}

void obj_short_30_mole::on_user(int n) {
  // can_hit is 1 only between the end of the rise and the hit or the retreat, so a second tap on
  // the same mole does nothing.
  if (n != kMoleUserHit || can_hit != 1) return;
  const bool right = cur_color == 1;
  snd(right ? kHitRight : kHitWrong);
  can_hit = 0;
  play_animation(*this, right ? "action_4" : "action_5", /*loop=*/false);
  if (obj_short_30_contr* c = contr.get()) {
    // After a hit the next wave comes in 30 frames, even if other moles are still up. If the last
    // mole gets back sooner, mole_back shortens the wait to one frame.
    c->alarm[kAlarmNextWave] = kWaveAfterHitFrames;
    c->helper_ready = 0;
    c->arm_idle_hint(kMoleHintSeconds);
  }
  snd(right ? snd_right_answer : snd_wrong_answer);
}

void obj_short_30_mole::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_1") {
    can_hit = 1;
    play_animation(*this, "action_2", /*loop=*/false);
  } else if (animation == "action_4" || animation == "action_5") {
    // A hit is counted when its animation ends, not at the tap, so the game over cannot cut the
    // fourth hit's animation short.
    if (animation == "action_4")
      if (obj_short_30_contr* c = contr.get()) c->target_hit();
    cur_color = 0;
    play_animation(*this, "action_3", /*loop=*/false);
  } else if (animation == "action_3") {
    play_animation(*this, "idle");
    if (obj_short_30_contr* c = contr.get()) c->mole_back();
  }
}

void obj_short_30_mole::on_end_step() {
  if (animation_of(*this) != "action_2") return;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  // "action_2" is left by frame number, not by its end. At 1/6 of a frame per step, frame 11 is
  // reached after about 66 steps.
  if (!sk || !tc::approx_ge(sk->frame(0), kMoleUpFrames)) return;
  can_hit = 0;
  cur_color = 0;
  play_animation(*this, "action_3", /*loop=*/false);
}

void obj_short_30_mole::on_room_end() {
  slot_names.clear();
  slot_names.shrink_to_fit();
}

// ---- tap zone ----

tc::HitRect obj_short_30_mask::mt_bbox() const {
  const double h = kMoleZoneSide / 2 * global.g_scale;
  return {x - h, y - h, x + h, y + h};
}

obj_short_30_mole* obj_short_30_mask::mole_at(double px, double py) const {
  // The first match wins, not the nearest. At scale 1 the holes at (-190, -120) and (-170, 30) are
  // about 151 apart, so a tap midway is within 80 of both and goes to the one listed earlier.
  for (const auto& r : mole_arr) {
    obj_short_30_mole* m = r.get();
    if (m && tc::approx_le(std::hypot(m->x - px, m->y - py), kMoleReach)) return m;
  }
  return nullptr;
}

void obj_short_30_mask::on_mt_press() {
  // The press is judged where that finger landed, whichever device it is.
  obj_short_30_mole* m = mole_at(mt_mouse_x, mt_mouse_y);
  if (!m) return;
  hide_short_help_hand();
  m->event_user(kMoleUserHit);
}

// ---- controller ----

std::string obj_short_30_contr::line() { return "shorts_g30_p1_" + global.short_color_name; }

void obj_short_30_contr::on_create() {
  open_short("colored_mole-hole", kMoleWeight, kMoleWeight);
  cnt = 0;
  intro_line = line();
  hint_from_intro = true;
  task_start = TaskStart::unconditional;
  gauge_total = kMoleHits;
  const MeadowPictures meadow = load_meadow(kMeadowClouds, spr_clouds);
  spr_bg_back = meadow.back;
  spr_bg_front = meadow.front;
  cloud_offsets = {0, 0, 0};

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  mask = tc::create<obj_short_30_mask>(fw.g_x, fw.g_y, kMaskDepth);
  // The mask holds the references to the moles, so it has to exist first; without it no moles are
  // made, and next_wave returns at once.
  if (obj_short_30_mask* z = mask.get()) {
    for (size_t i = 0; i < coord_moles.size(); ++i) {
      const MoleHole& h = coord_moles[i];
      auto m = tc::create<obj_short_30_mole>(fw.g_x + h.x * s, fw.g_y + h.y * s, h.depth);
      if (!m) continue;
      m->contr = tc::ref_cast<obj_short_30_contr>(self());
      z->mole_arr[i] = m;
    }
  }
  create_hand(s, s);
  helper_ready = 0;
  mole_active = 0;
  last_cur = 0;
  src_prog_bar(*this);
}

void obj_short_30_contr::on_alarm(int n) {
  if (n == kAlarmNextWave) {
    next_wave();
    return;
  }
  if (n == kAlarmIdleHint) {
    // The hint waits for the next target mole to pop up; that mole shows it and re-arms it.
    if (finish_g == 1 || cnt >= kMoleHits) return;
    helper_ready = 1;
    return;
  }
  ShortController::on_alarm(n);
}

void obj_short_30_contr::next_wave() {
  if (cnt >= kMoleHits) return;
  obj_short_30_mask* z = mask.get();
  if (!z) return;
  std::vector<obj_short_30_mole*> resting;
  for (auto& r : z->mole_arr)
    if (obj_short_30_mole* m = r.get(); m && m->at_rest()) resting.push_back(m);
  tc::Random& rnd = tc::rng();
  // Moles still up from an earlier wave stay out of this one: a wave takes what rests.
  int size = static_cast<int>(rnd.int_range(2, 3));
  // With no mole at rest the wave is empty. The moles still up then bring the next one, through a
  // hit or through mole_back.
  if (size > static_cast<int>(resting.size())) size = static_cast<int>(resting.size());
  ind.clear();
  std::vector<int> places;
  for (size_t i = 0; i < resting.size(); ++i) places.push_back(static_cast<int>(i));
  rnd.shuffle(places);
  // These are places in resting, not in mole_arr. Taking the front of a shuffled list keeps them
  // distinct, so no mole is drawn twice in a wave.
  ind.assign(places.begin(), places.begin() + size);
  // A target is added only if no target has popped up since the last draw. A wave of three is then
  // two other colours and one target; the wave after it asks for three others and none.
  const int targets = last_cur == 0 && size > 0 ? 1 : 0;
  std::vector<int> colours = create_colors_list(global, tc::world().current_room(), rnd,
                                                size - targets, targets);
  for (int i = 0; i < size; ++i) {
    obj_short_30_mole* m = resting[static_cast<size_t>(ind[static_cast<size_t>(i)])];
    // A short list (too few colours to choose from) gives the rest the target's colour.
    m->color = static_cast<size_t>(i) < colours.size() ? colours[static_cast<size_t>(i)]
                                                       : global.short_color;
    ++mole_active;
    // The delay is 1 to 21 frames, drawn for each mole, so the moles of a wave seldom rise
    // together.
    m->alarm[kMoleAlarmPopUp] = 1 + static_cast<int>(rnd.integer(kPopUpDelayMax));
  }
  last_cur = 0;
}

void obj_short_30_contr::target_hit() {
  ++cnt;
  // finish_g keeps the game over from being sent again if another target hit finishes after the
  // fourth.
  if (cnt >= kMoleHits && finish_g == 0) event_user(kUserGameOver);
}

void obj_short_30_contr::mole_back() {
  --mole_active;
  // The count spans overlapping waves, so this is reached only when every raised mole is back. By
  // then the caller already plays "idle" and can be chosen again.
  if (mole_active <= 0) {
    mole_active = 0;
    alarm[kAlarmNextWave] = 1;
  }
}

void obj_short_30_contr::on_draw() {
  ShortController::on_draw();
  draw_meadow({spr_bg_back, spr_bg_front}, kMeadowClouds, spr_clouds, cloud_offsets);
}

}  // namespace game
