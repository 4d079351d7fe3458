/*
 * Runs the talking bear as a small state machine and the sound waves it sends out. The state must
 * be 0 or 2 before kBearUserComeIn arrives, because that event picks the side from it. The step
 * then leans the bear in, starts the wave alarm, waits for the help hand's talk_end_bear and leans
 * it out until it is hidden. Waves move, grow and fade on their own after creation.
 */
#include "curriculum/short_bear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curriculum/short_controller.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_shorts_bear);
TC_REGISTER_KIND(obj_shorts_bear_soundwave);

namespace {
constexpr double kLean = 45;
constexpr double kLeanStep = 5;
constexpr int kWavePeriod = 9;
}  // namespace

void obj_shorts_bear::on_create() {
  take_skeleton(*this, kBearSkeleton, "spr_shorts_bear");
  play_animation(*this, "idle");
  image_speed = 0.6;
  image_xscale = image_yscale = global.g_scale;
  visible = false;
  state = -1;
}

void obj_shorts_bear::on_user(int n) {
  if (n != kBearUserComeIn) return;
  const double g = global.g_scale;
  // With a state other than 0 or 2 only the height changes, and the bear does not start talking.
  y = framework_global().g_y - 30 * g;
  if (state == 0) {
    x = global.view_x + global.game_width + 70 * g;
    image_xscale = g;
    talk = 1;
  } else if (state == 2) {
    x = global.view_x - 70 * g;
    image_xscale = -g;
    talk = 1;
  }
}

void obj_shorts_bear::on_step() {
  // The right side leans to +45 degrees, the left side mirrors it.
  const bool right = state == 0 || state == 1;
  const double sign = right ? 1 : -1;
  if ((state == 0 || state == 2) && talk == 1) {
    // The size of the angle is stepped and the sign put back afterwards, so both sides share one
    // calculation; 0 to 45 takes nine steps.
    const double lean = std::min(std::fabs(image_angle) + kLeanStep, kLean);
    image_angle = sign * lean;
    if (tc::approx_eq(lean, kLean)) {
      // Armed only on the first fully leaned frame. Setting it on every frame would keep
      // overriding the nine-frame wave period.
      if (bear_speak == 0) alarm[kBearAlarmWave] = 1;
      bear_speak = 1;
      obj_short_hand_help* h = help_hand();
      if (h && h->talk_end_bear == 1) {
        // The permission is used up here, so it cannot also end the next talk.
        h->talk_end_bear = 0;
        state = right ? 1 : 3;
        talk = 0;
      }
    }
  } else if (state == 1 || state == 3) {
    const double lean = std::max(std::fabs(image_angle) - kLeanStep, 0.0);
    image_angle = sign * lean;
    bear_speak = 0;
    alarm[kBearAlarmWave] = -1;
    if (lean <= 0) {
      image_angle = 0;
      state = -1;
      visible = false;
    }
  }
}

void obj_shorts_bear::on_alarm(int n) {
  if (n != kBearAlarmWave) return;
  const double g = global.g_scale;
  const double s = image_xscale < 0 ? -1 : 1;
  tc::Ref<obj_shorts_bear_soundwave> w =
      tc::create<obj_shorts_bear_soundwave>(x - 120 * g * s, y - 60 * g, depth - 1);
  if (obj_shorts_bear_soundwave* p = w.get()) {
    p->image_xscale = 0.35 * g * -s;
    p->image_yscale = 0.35 * g;
    p->start_im_xsc = -s;
    // Mirrored by side: at full lean the first wave gets -8 + 58.5 = 50.5 degrees on the right and
    // -50.5 on the left.
    p->image_angle = arr[static_cast<size_t>(cnt)] * s + image_angle * 1.3;
  }
  cnt = (cnt + 1) % static_cast<int>(arr.size());
  alarm[kBearAlarmWave] = kWavePeriod;
}

void obj_shorts_bear_soundwave::on_create() {
  sprite_index = load_sprite("spr_sound_all", kSoundWavePicture);
  image_alpha = 0.7;
  image_xscale = image_yscale = 0.35 * global.g_scale;
}

void obj_shorts_bear_soundwave::on_step() {
  const double sign = image_xscale < 0 ? -1 : 1;
  const double a = image_angle * std::numbers::pi / 180;
  // A negative scale reverses the travel: at 50.5 degrees the right bear's wave moves about 4.5
  // left and 5.4 down per frame.
  x += 7 * sign * std::cos(a);
  y -= 7 * sign * std::sin(a);
  const double g = global.g_scale;
  const double mag = std::min(std::fabs(image_xscale) + 0.02 * g, 2 * g);
  image_xscale = (start_im_xsc < 0 ? -1 : 1) * mag;
  image_yscale = mag;
  ++steps;
  image_alpha = 0.7 - 0.05 * steps;
  if (steps >= kWaveFrames) tc::destroy(self());
}

}  // namespace game
