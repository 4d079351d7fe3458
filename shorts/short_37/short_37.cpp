/*
 * Runs the whole salad game on one skeleton, in which each food has its own animation track and
 * tap region. The controller colours the foods from colors_list and opens the picture for touch; a
 * press inside a region picks a food, locks the picture and starts its walk. From then on the
 * picture's step handler leads the chosen track from one animation to the next by name, until it
 * sends the controller the game-over event. A wrong jump zeroes f_koef first; the dance leaves it
 * alone.
 */
#include "shorts/short_37/short_37.h"

#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/colours.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(37, obj_short_37_contr);
TC_REGISTER_KIND(obj_short_37_chopper);

namespace {

constexpr const char* kSkeletonFile = "shorts/short_37/38_vinegret.json";
constexpr const char* kAmbience = "snd_short_37_ambience";
constexpr int kPictureDepth = -1;
constexpr int kSwatchDepth = -1;

std::string food_sound(const std::string& food, const char* what) {
  return "snd_short_37_" + food + "_" + what;
}

obj_short_37_contr* controller() { return tc::world().first<obj_short_37_contr>().get(); }

// Has the track reached the last frame of its animation? The frame is rounded up, so a
// track that stepped over the last frame still counts.
bool at_last_frame(const tc::Skeleton& sk, int track) {
  // With 30 frames the last index is 29: frame 28.3 rounds up to 29 and passes, 28 does not.
  // Taking off the epsilon first keeps a value a hair above 28 from rounding up too.
  const double count = sk.frame_count(track);
  if (count <= 0) return false;
  return tc::approx_ge(std::ceil(sk.frame(track) - tc::kEpsilon), count - 1);
}

}  // namespace

// Regions are laid out from the scene centre and grow with g_scale. At scale 1 with g_x 400, left
// is 185, so a press at x 300 is 115 along and means the bread, index 1.
int food_at(double px, double py) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const double left = fw.g_x + kFoodLeftX * s;
  const double top = fw.g_y + (kFoodRowY - kFoodRowHalf) * s;
  const double bottom = fw.g_y + (kFoodRowY + kFoodRowHalf) * s;
  if (!tc::approx_ge(py, top) || !tc::approx_le(py, bottom)) return -1;
  for (size_t i = 0; i < kFoods.size(); ++i) {
    if (tc::approx_ge(px, left + kFoods[i].left * s) && tc::approx_le(px, left + kFoods[i].right * s))
      return static_cast<int>(i);
  }
  return -1;
}

// ---- food picture ----

int& obj_short_37_chopper::colour_of(int i) {
  switch (i) {
    case 0: return col_1;
    case 1: return col_2;
    case 2: return col_3;
    case 3: return col_4;
    case 4: return col_5;
    default: return col_6;
  }
}

int obj_short_37_chopper::colour_of(int i) const {
  return const_cast<obj_short_37_chopper*>(this)->colour_of(i);
}

void obj_short_37_chopper::on_create() {
  take_skeleton(*this, kSkeletonFile, "spr_short_37_vinigret");
  image_xscale = global.g_scale;
  image_yscale = global.g_scale;
  // A restarted game accepts taps at once; otherwise the picture stays deaf until
  // enable_play_objects opens it.
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  // Separate tracks let the tapped food walk and jump while the other five go on idling.
  if (tc::Skeleton* sk = tc::skeleton_of(*this))
    for (const Food& f : kFoods) sk->set_animation(f.track, std::string("idle_") + f.name);
}

tc::HitRect obj_short_37_chopper::mt_bbox() const {
  const double hx = 320 * std::fabs(image_xscale), hy = 320 * std::fabs(image_yscale);
  return {x - hx, y - hy, x + hx, y + hy};
}

void obj_short_37_chopper::on_mt_press() {
  hide_short_help_hand();
  obj_short_37_contr* c = controller();
  // The point of the touch that made this press, whichever finger it was.
  const int i = food_at(mt_mouse_x, mt_mouse_y);
  // A press between or outside the foods decides nothing: the picture stays touchable and only the
  // hint timer is armed again.
  if (i < 0) {
    if (c) c->arm_idle_hint(kSaladHintSeconds);
    return;
  }
  const Food& f = kFoods[i];
  col = colour_of(i);
  action_name = f.name;
  track_num = f.track;
  snd(snd_short_tap);
  // The first valid tap is final. Clearing mt_enable stops further taps from changing col and
  // track_num in mid-animation, and done both starts on_step's chain and makes decision_complete
  // true.
  mt_enable = 0;
  done = 1;
  hide_help();
  if (tc::Skeleton* sk = tc::skeleton_of(*this))
    sk->set_animation(track_num, "walk_" + action_name, /*loop=*/false);
  snd(food_sound(action_name, "walk"));
}

// The name of the playing animation is the sole record of the stage, so the strings tested here
// must match those set in on_mt_press and below. The empty-name test ends the chain once the track
// holds no animation.
void obj_short_37_chopper::on_step() {
  if (done != 1) return;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (!sk) return;
  const std::string& now = sk->animation(track_num);
  if (now.empty() || !at_last_frame(*sk, track_num)) return;
  const std::string& f = action_name;
  if (now == "walk_" + f) {
    if (same_colour(col, global.short_color)) {
      sk->set_animation(track_num, "jump_" + f + "_true", /*loop=*/false);
      snd(food_sound(f, "jamp_correct"));
    } else {
      sk->set_animation(track_num, "jump_" + f + "_false", /*loop=*/false);
      snd(food_sound(f, "jamp_wrong"));
    }
  } else if (now == "jump_" + f + "_true") {
    sk->set_animation(track_num, "dance_" + f, /*loop=*/false);
    snd(food_sound(f, "dance"));
  } else if (now == "jump_" + f + "_false") {
    sk->clear_track(track_num);
    if (obj_short_37_contr* c = controller()) {
      // Zeroed before the event is sent, so the game-over handling already finds the lost score.
      c->f_koef = 0;
      c->event_user(kUserGameOver);
    }
  } else if (now == "dance_" + f) {
    sk->clear_track(track_num);
    if (obj_short_37_contr* c = controller()) c->event_user(kUserGameOver);
  }
}

void obj_short_37_chopper::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

// ---- controller ----

std::string obj_short_37_contr::line() { return "shorts_g37_p2_" + global.short_color_name; }

void obj_short_37_contr::on_create() {
  open_short("colored_vinaigrette", kSaladWeight, kSaladWeight);
  intro_line = "";
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  forbidden_colors = {kWhite, kBlack, kGrey};

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::create<obj_short_task>(fw.g_x, fw.g_y - 420 * s, kSwatchDepth);
  // Five other colours and one target make six entries, matching the list_entry values 0 to 5 in
  // kFoods.
  make_colors_list(5, 1);

  chopper = tc::create<obj_short_37_chopper>(fw.g_x, fw.g_y, kPictureDepth);
  if (obj_short_37_chopper* p = chopper.get()) {
    tc::Skeleton* sk = tc::skeleton_of(*p);
    for (size_t i = 0; i < kFoods.size(); ++i) {
      const Food& f = kFoods[i];
      // A short list (too few colours to choose from) leaves the food in the target colour.
      const int c = static_cast<size_t>(f.list_entry) < colors_list.size()
                        ? colors_list[f.list_entry]
                        : global.short_color;
      if (sk) sk->set_slot_colour_prefix(f.slot_prefix, c, 1);
      p->colour_of(static_cast<int>(i)) = c;
    }
  }
  snd(kAmbience, 1);
  create_hand(s, 1);
}

void obj_short_37_contr::enable_play_objects() {
  if (obj_short_37_chopper* p = chopper.get()) p->mt_enable = 1;
}

bool obj_short_37_contr::decision_complete() const {
  const obj_short_37_chopper* p = chopper.get();
  return p && p->done == 1;
}

void obj_short_37_contr::idle_hint() {
  const obj_short_37_chopper* p = chopper.get();
  if (!p) return;
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (size_t i = 0; i < kFoods.size(); ++i) {
    if (!same_colour(p->colour_of(static_cast<int>(i)), global.short_color)) continue;
    const double hx = fw.g_x + (kFoodLeftX + kFoods[i].hint) * s;
    const double hy = fw.g_y + kFoodRowY * s;
    // The hand is mirrored for foods at or right of the centre. At scale 1 the pepper's hint is at
    // -215 + 270 = 55 and flips it; the lemon's, at -25, does not.
    if (obj_short_hand_help* h = hand.get()) h->image_xscale = tc::approx_ge(hx, fw.g_x) ? -s : s;
    call_short_help_hand(line(), hx, hy);
    return;
  }
}

}  // namespace game
