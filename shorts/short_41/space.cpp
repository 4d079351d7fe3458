/*
 * Runs the search in the sky. Thing k has its own found flag, word, rectangle and base name, and
 * its animation plays on track k + 1, beside the idle picture on track 0. A press marks a thing
 * found and starts its appear animation, stepping turns that into the found idle, and the third
 * find sets an alarm that ends the game. The controller fills in words and rectangles after
 * creation, and the telescope turns touch on when its zoom ends.
 */
#include "shorts/short_41/space.h"

#include <cmath>

#include "curriculum/short_bear.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_controller.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/input/input.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "shorts/short_41/short_41.h"
#include "shorts/short_41/things.h"

namespace game {

TC_REGISTER_KIND(obj_short_41_space);

namespace {
// Find lines outrank the planet line (10) and each earlier find: 11, 12, 13.
constexpr int kFindPriority = 11;
}  // namespace

// Any k other than 0 and 1 falls to the third field, here and in the accessors below.
std::string& obj_short_41_space::star_name(int k) {
  return k == 0 ? star_name_1 : k == 1 ? star_name_2 : star_name_3;
}
std::array<double, 4>& obj_short_41_space::bbox(int k) {
  return k == 0 ? bbox_1 : k == 1 ? bbox_2 : bbox_3;
}
const std::array<double, 4>& obj_short_41_space::bbox(int k) const {
  return k == 0 ? bbox_1 : k == 1 ? bbox_2 : bbox_3;
}
std::string& obj_short_41_space::name(int k) { return k == 0 ? name_1 : k == 1 ? name_2 : name_3; }
int& obj_short_41_space::done(int k) { return k == 0 ? done_1 : k == 1 ? done_2 : done_3; }
int obj_short_41_space::done(int k) const { return k == 0 ? done_1 : k == 1 ? done_2 : done_3; }

void obj_short_41_space::on_create() {
  // Untouchable until the zoom has ended, also on a restart.
  mt_enable = 0;
  const std::string& colour = global.short_color_name;
  take_skeleton(*this, "shorts/short_41/42_" + colour + ".json", "spr_short_41_space_" + colour);
  image_xscale = image_yscale = global.g_scale;
  tc::Skeleton* s = tc::skeleton_of(*this);
  if (s) s->set_animation(0, "idle_space");
  if (const Short41Things* things = short_41_things(colour)) {
    for (int k = 0; k < 3; ++k) {
      name(k) = std::string((*things)[k].base);
      if (s) s->set_animation(k + 1, short_41_idle(colour, name(k), 1));
    }
  }
}

tc::HitRect obj_short_41_space::mt_bbox() const {
  // A negative scale would swap the edges, hence the absolute values.
  const double hx = 320 * std::fabs(image_xscale), hy = 320 * std::fabs(image_yscale);
  return {x - hx, y - hy, x + hx, y + hy};
}

void obj_short_41_space::on_mt_press() {
  const double px = tc::input().x(0), py = tc::input().y(0);
  hide_short_help_hand();
  obj_short_41_contr* c = short_41_controller();
  int found = -1;
  for (int k = 0; k < 3 && found < 0; ++k) {
    const std::array<double, 4>& r = bbox(k);
    // Edges count as inside, and where rectangles overlap the lowest k wins. A found thing no
    // longer matches, so a repeated press on it is a miss and cannot raise the count again.
    if (done(k) == 0 && !name(k).empty() && px >= r[0] && px <= r[2] && py >= r[1] && py <= r[3])
      found = k;
  }
  if (found < 0) {
    if (c) c->arm_idle_hint(12);
    return;
  }
  done(found) = 1;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(found + 1, "appear_" + name(found));
  // Read before the increment below, so the first find gets priority 11 and the third 13.
  const int count = c ? c->cnt : 0;
  snd_lfplay("shorts_g41_p5_" + star_name(found), count + kFindPriority);
  snd(snd_short_41_find);
  if (!c) return;
  ++c->cnt;
  // With all three found, every later press is a miss, so nothing sets this alarm again.
  if (c->cnt == 3)
    alarm[0] = tc::seconds_to_frames(2);
  else
    c->arm_idle_hint(12);
}

void obj_short_41_space::on_step() {
  tc::Skeleton* s = tc::skeleton_of(*this);
  if (!s) return;
  for (int k = 0; k < 3; ++k) {
    const int track = k + 1;
    // The last frame is frame_count - 1: with 30 frames the switch to the found idle comes at
    // frame 29.
    if (s->animation(track) == "appear_" + name(k) && s->frame(track) >= s->frame_count(track) - 1)
      s->set_animation(track, short_41_idle(global.short_color_name, name(k), 2));
  }
}

void obj_short_41_space::on_alarm(int n) {
  if (n != 0) return;
  for_each_repeat_task_btn([](obj_btn& b) {
    if (auto* r = dynamic_cast<obj_shorts_repeat_task_btn*>(&b)) r->game_fin = 1;
  });
  if (obj_shorts_bear* b = tc::world().first<obj_shorts_bear>().get()) {
    // State 0 ends as 1 and state 2 as 3; the first change cannot trigger the second test.
    if (b->state == 0) b->state = 1;
    if (b->state == 2) b->state = 3;
    b->talk = 0;
  }
  if (obj_short_41_contr* c = short_41_controller()) c->event_user(kUserGameOver);
}

}  // namespace game
