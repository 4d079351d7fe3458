/*
 * Runs a flock in which an animal is a lamb if its colour matches the target and a wolf if not.
 * The controller creates the animals and holds the count and weight they share; start_scene() sets
 * them moving and enable_play_objects() lets them be tapped. A tap updates the controller through
 * the animal's `contr` and starts an animation. When a run or jump ends, the animal checks whether
 * all wolves are found and, if so, raises the game-over event once.
 */
#include "shorts/short_13/short_13.h"

#include <cmath>
#include <numbers>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(13, obj_short_13_contr);
TC_REGISTER_KIND(obj_short_13_lamb);

namespace {

// 1.3 / 5 = 0.26 for each wolf found; a tap on a lamb takes the same share away.
constexpr double kStep = kFlockWeight / kWolfCount;
constexpr const char* kWolfSkeleton = "shorts/short_13/wolf.json";
constexpr const char* kLambSkeleton = "shorts/short_13/sheep.json";
constexpr const char* kAmbience = "snd_short_13_ambience";
constexpr const char* kWolfFound = "snd_short_13_wolf";
constexpr const char* kLambJump = "snd_short_13_jump";
// How far below the scene centre a wolf must stand for the hint hand to point up at it.
constexpr double kHintFlipBelow = 100;

const char* idle_at_random() { return tc::rng().integer(1) == 0 ? "idle" : "idle_2"; }

int depth_for(double y) { return -static_cast<int>(std::lround(y)); }

}  // namespace

// ---- animal ----

void obj_short_13_lamb::set_up(int place, int facing) {
  const double s = global.g_scale;
  correct = same_colour(col, global.short_color) ? 0 : 1;
  double scale = s;
  if (correct == 1) {
    take_skeleton(*this, kWolfSkeleton, "spr_short_13_wolf");
    play_animation(*this, "idle");
    if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour_prefix("slot_1", col);
    scale = 0.9 * s;
  } else {
    take_skeleton(*this, kLambSkeleton, "spr_short_13_lamb_" + std::to_string(place));
    play_animation(*this, idle_at_random());
    if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour_prefix("slot_0", col);
  }
  // The sign of image_xscale is read again later, for the direction of a wolf's run and the side
  // the hint points to.
  image_xscale = facing < 0 ? -scale : scale;
  image_yscale = scale;
  // After a restart the animals can be tapped at once; otherwise they wait for
  // enable_play_objects().
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  // Held still under the canvas; the intro sets the flock moving.
  image_speed = 0;
}

void obj_short_13_lamb::on_mt_press() {
  hide_short_help_hand();
  obj_short_13_contr* c = contr.get();
  if (correct == 1) {
    // A wolf counts once, so it stops taking taps here. Lambs stay tappable, and each tap on one
    // costs another share.
    mt_enable = 0;
    run = 1;
    if (c) {
      c->f_koef += kStep;
      ++c->cnt;
      if (c->cnt == kWolfCount) {
        // With the last wolf found the whole flock is switched off, so a late tap on a lamb can no
        // longer lower the weight.
        c->disable_animals();
        hide_help();
      }
    }
    play_animation(*this, "action_2", /*loop=*/false);
    snd(kWolfFound);
    return;
  }
  if (c) {
    c->f_koef -= kStep;
    c->arm_idle_hint(kFlockHintSeconds);
  }
  // Anything but "idle" leads to "jump_2", so a lamb tapped again in the middle of "jump" switches
  // to "jump_2".
  play_animation(*this, animation_of(*this) == "idle" ? "jump" : "jump_2", /*loop=*/false);
  snd(kLambJump);
}

void obj_short_13_lamb::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_2") {
    play_animation(*this, "run");
    // The run is a diagonal, so each axis gets 600 * 0.7071, about 424, which makes the path 600
    // long: 20 frames at 30 per frame. An unmirrored wolf runs down to the left, a mirrored one
    // down to the right.
    const double d = kWolfRun * std::numbers::sqrt2 / 2;
    tc::Path p;
    p.add_point(x, y);
    p.add_point(image_xscale > 0 ? x - d : x + d, y + d);
    tc::path_start(*this, p, kWolfRunSpeed, tc::PathEnd::Stop, true);
    if (obj_short_13_contr* c = contr.get()) c->arm_idle_hint(kFlockHintSeconds);
  } else if (animation == "jump" || animation == "jump_2") {
    play_animation(*this, idle_at_random());
    // A lamb may still be in the air when the last wolf is tapped, so its landing can end the game
    // before the wolf's run does.
    end_if_all_found();
  }
}

void obj_short_13_lamb::on_path_end() {
  done = 1;
  end_if_all_found();
}

void obj_short_13_lamb::end_if_all_found() {
  obj_short_13_contr* c = contr.get();
  // game_task_done is set by before_game_over(), which keeps the animals that finish later from
  // raising the event again.
  if (c && c->cnt == kWolfCount && c->game_task_done == 0) c->event_user(kUserGameOver);
}

void obj_short_13_lamb::on_step() {
  if (run == 1) depth = depth_for(y);
}

void obj_short_13_lamb::on_draw() {
  clip_to_scene_square(kSceneHalf, 2);
  draw_self();
  tc::renderer().reset_shader();
}

tc::HitRect obj_short_13_lamb::mt_bbox() const {
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    if (std::optional<tc::Box> b = sk->bounds(tc::placement_of(*this)))
      return {b->left, b->top, b->right, b->bottom};
  }
  return Touchable::mt_bbox();
}

// ---- controller ----

std::string obj_short_13_contr::line() { return "shorts_g13_p2_" + global.short_color_name; }

void obj_short_13_contr::on_create() {
  open_short("suspicious_colored_sheep", kFlockWeight, 0);
  game_task_done = 0;
  cnt = 0;
  intro_line = "shorts_g13_p1";
  task_start = TaskStart::task_line;
  task_line = line();
  hint_repeat_seconds = 14;
  gauge_total = kWolfCount;
  const MeadowPictures meadow = load_meadow(kMeadowClouds, spr_clouds);
  spr_bg_back = meadow.back;
  spr_bg_front = meadow.front;
  snd(kAmbience, 1);

  forbidden_colors = {kGreen};
  make_colors_list(kWolfCount, kFlockSize - kWolfCount);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (size_t l = 0; l < coord_sheeps.size(); ++l) {
    const FlockPlace& p = coord_sheeps[l];
    const double ax = fw.g_x + p.x * s, ay = fw.g_y + p.y * s;
    auto a = tc::create<obj_short_13_lamb>(ax, ay, depth_for(ay));
    // A failed creation leaves an empty reference in `animals`, which is why the loops over it
    // test each one.
    if (!a) continue;
    // A short list (too few colours to choose from) leaves the rest as lambs.
    a->col = l < colors_list.size() ? colors_list[l] : global.short_color;
    a->contr = tc::ref_cast<obj_short_13_contr>(self());
    a->set_up(static_cast<int>(l), p.facing);
    animals[l] = a;
  }
  create_hand(s, s);
  src_prog_bar(*this);
}

void obj_short_13_contr::on_draw() {
  ShortController::on_draw();
  draw_meadow({spr_bg_back, spr_bg_front}, kMeadowClouds, spr_clouds, cloud_offsets);
}

void obj_short_13_contr::enable_play_objects() {
  for (auto& a : animals)
    if (a) a->mt_enable = 1;
}

void obj_short_13_contr::disable_animals() {
  for (auto& a : animals)
    if (a) a->mt_enable = 0;
}

void obj_short_13_contr::start_scene() {
  for (auto& a : animals)
    if (a) a->image_speed = 1;
}

// Points at the first wolf in place order that has not been tapped; with none left it does
// nothing.
void obj_short_13_contr::idle_hint() {
  for (auto& r : animals) {
    obj_short_13_lamb* w = r.get();
    if (!w || w->correct != 1 || w->run != 0 || w->done != 0) continue;
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    if (obj_short_hand_help* h = hand.get()) {
      h->image_xscale = tc::approx_ge(w->x, fw.g_x) ? -s : s;
      // The 100 is in room units and not scaled: a wolf placed 191 below the centre flips the hand
      // at g_scale 1, but not at 0.5, where it stands only 95.5 below.
      h->image_yscale = tc::approx_ge(w->y, fw.g_y + kHintFlipBelow) ? -s : s;
    }
    const double dx = w->image_xscale > 0 ? -20 * s : 20 * s;
    call_short_help_hand(line(), w->x + dx, w->y - 30 * s);
    return;
  }
}

}  // namespace game
