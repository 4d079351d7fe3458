/*
 * Runs a game in which coloured batteries are dragged into a robot with two places. A battery
 * handles its own drag, shrinks near the robot, and on release either goes in or heads back to its
 * start. Going in updates the robot's count and colours and the controller's score. The second
 * battery triggers the robot's reaction, and the end of that animation sends the game-over event
 * to the controller. The batteries reach the robot through the controller, so their contr must be
 * set.
 */
#include "shorts/short_19/short_19.h"

#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/colours.h"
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

TC_REGISTER_SHORT(19, obj_short_19_contr);
TC_REGISTER_KIND(obj_short_19_battery);
TC_REGISTER_KIND(obj_short_19_robot);

namespace {

constexpr const char* kRobotFile = "shorts/short_19/20_robot.json";
constexpr const char* kSndInsert = "snd_short_19_insert";
constexpr const char* kSndTwoRight = "snd_short_19_two";
constexpr const char* kSndOneRight = "snd_short_19_one";
constexpr const char* kSndNoneRight = "snd_short_19_none";

// Zero counts as positive, so multiplying by the result never wipes out a size.
double sign_of(double v) { return v < 0 ? -1 : 1; }

}  // namespace

// The limits are offsets from the scene centre that grow with the scale. The approximate
// comparisons let a point on the edge count as inside.
bool SceneZone::holds(double px, double py) const {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  return tc::approx_ge(px, fw.g_x + left * s) && tc::approx_le(px, fw.g_x + right * s) &&
         tc::approx_ge(py, fw.g_y + top * s) && tc::approx_le(py, fw.g_y + bottom * s);
}

// ---- battery ----

void obj_short_19_battery::on_create() {
  spr_body = load_sprite("spr_short_19_battery", "shorts/short_19/bat.png");
  spr_top = load_sprite("spr_short_19_battery_1", "shorts/short_19/bat_1.png");
  // The picture gives the touch box and the box the drag keeps inside the scene.
  sprite_index = spr_body;
  const double full = global.g_scale + kBatteryFullAdd;
  // The sign only mirrors the picture; on_step() changes the size and keeps the sign.
  image_xscale = tc::rng().integer(1) == 0 ? -full : full;
  image_yscale = full;
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

bool obj_short_19_battery::is_target() const { return same_colour(col, global.short_color); }

void obj_short_19_battery::on_mt_press() {
  obj_short_19_contr* c = contr.get();
  // One battery at a time: while any is held, a press on another is ignored.
  if (c && c->battery_held()) return;
  obj_drag::on_mt_press();
  hide_short_help_hand();
  depth = kBatteryHeldDepth;
}

void obj_short_19_battery::on_step() {
  obj_drag::on_step();
  const double s = global.g_scale;
  const double mag = std::fabs(image_yscale);
  double next = mag;
  // A held battery shrinks a little each step inside the zone and grows back outside it or once
  // let go. One already in the robot matches neither case while not held and keeps its size.
  if (md == 1 && kShrinkZone.holds(x, y))
    next = std::max(s + kBatterySmallAdd, mag - kBatteryResize);
  else if (done == 0)
    next = std::min(s + kBatteryFullAdd, mag + kBatteryResize);
  image_xscale = sign_of(image_xscale) * next;
  image_yscale = next;
}

void obj_short_19_battery::on_mt_global_release() {
  // Only the battery that is being held reacts to the release.
  if (md != 1) return;
  obj_drag::on_mt_global_release();
  obj_short_19_contr* c = contr.get();
  obj_short_19_robot* robot = c ? c->robot.get() : nullptr;
  // The drop zone is tested first, so a battery let go at the robot is not sent home.
  if (robot && kDropZone.holds(x, y)) {
    go_in(*robot);
  } else if (send_home_or_snap(start_x, start_y, kBatterySnap)) {
    // Out of reach during the flight; on_path_end() makes it touchable again.
    mt_enable = 0;
    flying = 1;
    snd(snd_short_return);
  } else {
    depth = kBatteryLyingDepth;
  }
  // The idle hint is set again only while the robot still has a free place.
  if (c && robot && robot->bat_cnt < kRobotPlaces) c->arm_idle_hint(kRobotHintSeconds);
}

void obj_short_19_battery::go_in(obj_short_19_robot& robot) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  obj_short_19_contr* c = contr.get();
  done = 1;
  // A battery in the robot stays there: it cannot be taken out or put in a second time.
  mt_enable = 0;
  depth = kBatteryLyingDepth;
  x = fw.g_x - 10 * s;
  // Uses the count before it goes up, so the first battery lies at the base position and the
  // second one kBatteryStack further down the y axis.
  y = fw.g_y + 40 * s + kBatteryStack * s * robot.bat_cnt;
  snd(kSndInsert);
  if (c) {
    ++c->cnt;
    // Each battery of the target colour adds half of koef, so two give all of it and one gives
    // half.
    if (is_target()) c->f_koef += c->koef / 2;
  }
  ++robot.bat_cnt;
  const double small = s + kBatterySmallAdd;
  tc::Skeleton* sk = tc::skeleton_of(robot);
  // The count already includes this battery: 1 means the first place was filled, and the method
  // returns early to wait for another.
  if (robot.bat_cnt == 1) {
    if (sk) sk->set_slot_colour("slot1_1", col, 1);
    robot.col1 = col;
    image_xscale = small;
    image_yscale = small;
    return;
  }
  if (sk) sk->set_slot_colour("slot1_2", col, 1);
  robot.col2 = col;
  image_xscale = -small;
  image_yscale = small;
  if (c) {
    // With both places filled, all batteries are hidden and locked, the two inserted ones
    // included; the robot's coloured slots now show what was put in.
    for (auto& r : c->batteries) {
      if (obj_short_19_battery* b = r.get()) {
        b->mt_enable = 0;
        b->image_alpha = 0;
      }
    }
  }
  // Comes after col1 and col2 are set, because the reaction is chosen by comparing both with the
  // target colour.
  robot.event_user(kRobotUserReact);
  hide_help();
}

void obj_short_19_battery::on_path_end() {
  // Only a flight home is handled; the end of another path changes nothing.
  if (flying == 0) return;
  flying = 0;
  depth = kBatteryLyingDepth;
  // Once the robot is full the hidden batteries stay out of play.
  obj_short_19_contr* c = contr.get();
  obj_short_19_robot* robot = c ? c->robot.get() : nullptr;
  if (done == 0 && (!robot || robot->bat_cnt < kRobotPlaces)) mt_enable = 1;
}

void obj_short_19_battery::on_draw() {
  tc::Renderer& r = tc::renderer();
  if (picture_exists(spr_body))
    r.draw_sprite(spr_body, 0, x, y, image_xscale, image_yscale, 0, col, image_alpha);
  if (picture_exists(spr_top))
    r.draw_sprite(spr_top, 0, x, y, image_xscale, image_yscale, 0, kRobotNoColour, image_alpha);
}

// ---- robot ----

void obj_short_19_robot::on_create() {
  take_skeleton(*this, kRobotFile, "spr_short_19_robot");
  image_xscale = global.g_scale;
  image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

void obj_short_19_robot::on_user(int n) {
  if (n != kRobotUserReact) return;
  const bool first = same_colour(col1, global.short_color);
  const bool second = same_colour(col2, global.short_color);
  // Order does not matter: one match in either place gives the mixed reaction.
  if (first && second) {
    play_animation(*this, "true", /*loop=*/false);
    snd(kSndTwoRight);
  } else if (first || second) {
    play_animation(*this, "true_false", /*loop=*/false);
    snd(kSndOneRight);
  } else {
    play_animation(*this, "false", /*loop=*/false);
    snd(kSndNoneRight);
  }
}

void obj_short_19_robot::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  // Other animations, such as idle, must not end the game.
  if (animation != "true" && animation != "true_false" && animation != "false") return;
  // The reaction holds its last frame.
  image_speed = 0;
  if (obj_short_19_contr* c = tc::world().first<obj_short_19_contr>().get())
    c->event_user(kUserGameOver);
}

void obj_short_19_robot::on_draw() {
  // The clip stays on for later drawing unless the shader is reset after the robot is drawn.
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

// ---- controller ----

std::string obj_short_19_contr::line() { return "shorts_g19_p2_" + global.short_color_name; }

void obj_short_19_contr::on_create() {
  open_short("colored_robot_batteries", kRobotWeight, 0);
  cnt = 0;
  intro_line = "shorts_g19_p1_" + global.short_color_name;
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  gauge_total = kRobotPlaces;

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  forbidden_colors = {kYellow};
  robot = tc::create<obj_short_19_robot>(fw.g_x - 20 * s, fw.g_y - 70 * s, kRobotDepth);
  make_colors_list(3, 2);
  for (size_t i = 0; i < coords_bat.size(); ++i) {
    const double bx = fw.g_x + coords_bat[i].x * s, by = fw.g_y + coords_bat[i].y * s;
    auto b = tc::create<obj_short_19_battery>(bx, by, kBatteryDepth);
    if (!b) continue;
    // The start point is stored as the place a missed drop returns to.
    b->start_x = bx;
    b->start_y = by;
    // A short list (too few colours to choose from) leaves the rest in the target colour.
    b->col = i < colors_list.size() ? colors_list[i] : global.short_color;
    b->contr = tc::ref_cast<obj_short_19_contr>(self());
    batteries[i] = b;
  }
  create_hand(-s, 1, -90);
  src_prog_bar(*this);
}

bool obj_short_19_contr::battery_held() const {
  return std::any_of(batteries.begin(), batteries.end(), [](const auto& r) {
    const obj_short_19_battery* b = r.get();
    return b && b->md == 1;
  });
}

void obj_short_19_contr::enable_play_objects() {
  for (auto& r : batteries)
    if (obj_short_19_battery* b = r.get()) b->mt_enable = 1;
}

// Points from the first unused target-coloured battery to the robot, and does nothing if none is
// left.
void obj_short_19_contr::idle_hint() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (auto& r : batteries) {
    const obj_short_19_battery* b = r.get();
    if (!b || b->done != 0 || !b->is_target()) continue;
    if (obj_short_hand_help* h = hand.get()) {
      // The hand is mirrored and turned by side: a battery left of the centre gives angle 90, one
      // on the right -90.
      const bool left = b->x < fw.g_x;
      h->image_xscale = left ? s : -s;
      h->image_angle = left ? 90 : -90;
    }
    call_short_help_hand(line(), b->x, b->y - 20, fw.g_x - 7 * s, fw.g_y + 60 * s);
    return;
  }
}

}  // namespace game
