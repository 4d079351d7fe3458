/*
 * Runs the potion game from the dealing of the bottle colours to the score. A pressed bottle
 * remembers where it lay, and its release either sends it gliding into the cauldron or back to
 * that spot; on_path_end then tells the two landings apart by done. A bottle that lands in the
 * cauldron is handed first to the boiler, which plays the reaction, and then to the controller,
 * which counts it, before it is destroyed. bottles_locked is shared by these steps: the controller
 * sets it, landing bottles read it, and the boiler lifts it when its animations end.
 */
#include "shorts/short_2/short_2.h"

#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(2, obj_short_2_contr);
TC_REGISTER_KIND(obj_short_2_item);

namespace {

// One bottle is worth 1.3 / 4 = 0.325. A wrong bottle takes off the same amount, so four right and
// one wrong add up to 0.975.
constexpr double kStep = kPotionWeight / kTargetBottles;
// Added to g_scale, not multiplied by it: a g_scale of 0.5 gives bottles at 0.55.
constexpr double kBottleExtraScale = 0.05;
// The glass of a bottle picture, in its pixels from the top-left corner.
constexpr double kGlassLeft = 0, kGlassTop = 10, kGlassRight = 110, kGlassBottom = 130;

// Offset from the scene centre, multiplied by g_scale when the bottles are created.
struct Spot {
  double dx, dy;
};
// Three bottles in the upper row and five in the lower. The index is also the picture number and
// the place in bottles[].
constexpr Spot kBottleSpots[kBottleCount] = {{-117, -235}, {23, -235},  {143, -235},
                                             {-230, -100}, {-115, -100}, {0, -100},
                                             {115, -100},  {230, -100}};

double distance(double ax, double ay, double bx, double by) {
  return std::hypot(ax - bx, ay - by);
}

}  // namespace

// Null when no controller exists in the world, so callers test the result before using it.
obj_short_2_contr* short_2_controller() { return tc::world().first<obj_short_2_contr>().get(); }

// ---- bottle ----

bool obj_short_2_item::is_target() const { return same_colour(col, global.short_color); }

bool obj_short_2_item::flying() const { return tc::path_active(*this); }

// The touch box is given relative to the picture's origin, hence the subtraction. With an origin
// of (55, 70) the glass runs from (-55, -60) to (55, 60).
void obj_short_2_item::take_picture(int number) {
  const std::string n = std::to_string(number);
  sprite_index = load_sprite("spr_short_2_item" + n, "shorts/short_2/spr_" + n + ".png");
  tc::Renderer& r = tc::renderer();
  const tc::PictureInfo* info = r.picture_info(sprite_index);
  // The fallback picture is shared by every failed load: it keeps its own box.
  if (!info || sprite_index == fallback_picture()) return;
  const double xo = info->xorigin, yo = info->yorigin;
  r.set_touch_box(sprite_index, kGlassLeft - xo, kGlassTop - yo, kGlassRight - xo,
                  kGlassBottom - yo);
}

void obj_short_2_item::on_create() {
  image_xscale = image_yscale = global.g_scale + kBottleExtraScale;
  // Touchable at once on a restart; otherwise the bottle waits for enable_play_objects. The
  // controller's bottles_locked starts from the same test, so the two agree.
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  const FrameworkGlobals& fw = framework_global();
  targ_xx = fw.g_x - 1 * global.g_scale;
  targ_yy = fw.g_y + 78 * global.g_scale;
  start_xx = x;
  start_yy = y;
}

void obj_short_2_item::on_mt_press() {
  obj_short_2_contr* c = short_2_controller();
  // One bottle at a time; a bottle in flight finishes its flight before it can be taken.
  if ((c && c->any_bottle_held()) || flying() || done == 1) return;
  hide_short_help_hand();
  obj_drag::on_mt_press();
  depth = kHeldBottleDepth;
  // Home moves with each pick-up, so a missed drop returns the bottle to where it last rested, not
  // to its first spot.
  start_xx = x;
  start_yy = y;
}

void obj_short_2_item::on_mt_global_release() {
  // Lets a bottle that is not being dragged ignore the release.
  if (md != 1) return;
  obj_drag::on_mt_global_release();
  // No touches while the bottle's fate is decided or while it flies. The snap branch below
  // restores them at once, a flight home restores them in on_path_end, and a bottle bound for the
  // cauldron never needs them again.
  mt_enable = 0;
  const FrameworkGlobals& fw = framework_global();
  // The zone starts at the scene centre and reaches downwards, edges included. With the centre at
  // (400, 300) it covers x 280 to 520 and y 300 to 540, whatever g_scale is.
  const bool in_zone = x >= fw.g_x - kZoneHalfWidth && x <= fw.g_x + kZoneHalfWidth &&
                       y >= fw.g_y && y <= fw.g_y + kZoneDepth;
  if (in_zone) {
    // Set before the glide, because on_path_end uses it to tell a flight into the cauldron from a
    // flight home.
    done = 1;
    glide_to(targ_xx, targ_yy, kFlyInSpeed);
  } else if (send_home_or_snap(start_xx, start_yy, kHomeSnap)) {
    snd(snd_short_return);
  } else {
    depth = kBottleDepth;
    mt_enable = 1;
  }
  if (obj_short_2_contr* c = short_2_controller()) c->arm_idle_hint(12);
}

void obj_short_2_item::on_path_end() {
  // Landings are recognised by position, within one unit of the goal, and by done. A path that
  // ends anywhere else changes nothing here.
  if (done != 1 && distance(x, y, start_xx, start_yy) <= 1) {
    depth = kBottleDepth;
    // A bottle that lands while the others are held out of play stays out with them.
    const obj_short_2_contr* c = short_2_controller();
    mt_enable = c && c->bottles_locked ? 0 : 1;
    return;
  }
  if (done != 1 || distance(x, y, targ_xx, targ_yy) > 1) return;
  obj_short_2_contr* c = short_2_controller();
  if (c) {
    // The boiler starts its reaction first, but its outcome is chosen when that animation ends, by
    // which time count_bottle has updated the total. Both calls read the bottle, so they come
    // before destroy.
    if (obj_short_2_boiler* b = c->boiler.get()) b->take(*this);
    c->count_bottle(*this);
  }
  tc::destroy(self());
}

void obj_short_2_item::on_draw() {
  if (!picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, col, 1);
}

// ---- controller ----

std::string obj_short_2_contr::line() { return "shorts_g2_p1_" + global.short_color_name; }

void obj_short_2_contr::on_create() {
  open_short("colored_potion", kPotionWeight, 0);
  correct_answ_cnt = 0;
  bottles_locked = global.is_game_restart == 1 ? 0 : 1;
  intro_line = "shorts_g2_p1";
  task_start = TaskStart::task_line;
  task_line = line();
  hint_repeat_seconds = 14;
  gauge_total = kTargetBottles;
  spr_bg = load_sprite("spr_short_2_bg", "shorts/short_2/short_bg.png");

  forbidden_colors = {kWhite, kBlack};
  // The list is shuffled before it is dealt out by index, which puts the target bottles on random
  // spots.
  make_colors_list(kBottleCount - kTargetBottles, kTargetBottles);
  tc::rng().shuffle(colors_list);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // Turns an offset from the scene centre into room coordinates. At a g_scale of 0.5, (-225, 213)
  // lands 112.5 left of the centre and 106.5 below it.
  auto at = [&](double dx, double dy) { return std::pair{fw.g_x + dx * s, fw.g_y + dy * s}; };
  auto [bx, by] = at(-225, 213);
  bellows = tc::create<obj_short_2_bellows>(bx, by, -1);
  auto [cx, cy] = at(-1, 253);
  boiler = tc::create<obj_short_2_boiler>(cx, cy, -5);
  auto [fx, fy] = at(-1, 255);
  fire = tc::create<obj_short_2_fire>(fx, fy, -6);
  auto [mx, my] = at(193, 103);
  magic_ball = tc::create<obj_short_2_magic_ball>(mx, my, -1);
  for (int i = 0; i < kBottleCount; ++i) {
    auto [px, py] = at(kBottleSpots[i].dx, kBottleSpots[i].dy);
    auto b = tc::create<obj_short_2_item>(px, py, kBottleDepth);
    if (obj_short_2_item* item = b.get()) {
      item->take_picture(i);
      // If the list is shorter than the row of bottles, the remaining ones keep the default col.
      if (static_cast<size_t>(i) < colors_list.size()) item->col = colors_list[i];
    }
    bottles[i] = b;
  }
  create_hand(s, s);
  src_prog_bar(*this);
}

void obj_short_2_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
}

void obj_short_2_contr::on_user(int n) {
  // A late wrong bottle can end a second reaction after the game is already over.
  if (n == kUserGameOver && finish_g == 1) return;
  ShortController::on_user(n);
}

void obj_short_2_contr::enable_play_objects() { set_bottles_touchable(true); }

void obj_short_2_contr::start_scene() {
  if (obj_short_2_boiler* b = boiler.get()) b->image_speed = 1;
  if (obj_short_2_fire* f = fire.get()) f->image_speed = 1;
}

void obj_short_2_contr::set_bottles_touchable(bool on) {
  // Stored before the loop because a bottle in flight is passed over when play is unlocked; it
  // reads this flag on landing and sets its own touch state.
  bottles_locked = on ? 0 : 1;
  for (auto& r : bottles) {
    obj_short_2_item* b = r.get();
    if (!b) continue;
    if (!on) {
      b->mt_enable = 0;
    } else if (!b->flying() && b->done == 0) {
      b->mt_enable = 1;
    }
  }
}

bool obj_short_2_contr::any_bottle_held() const {
  for (const auto& r : bottles)
    if (const obj_short_2_item* b = r.get(); b && b->md == 1) return true;
  return false;
}

void obj_short_2_contr::count_bottle(const obj_short_2_item& bottle) {
  // A right bottle leaves the others in play unless it is the fourth. A wrong one locks them until
  // the boiler's animation handler unlocks them.
  if (bottle.is_target()) {
    ++correct_answ_cnt;
    f_koef += kStep;
    if (correct_answ_cnt == kTargetBottles) {
      set_bottles_touchable(false);
      hide_help();
    }
  } else {
    set_bottles_touchable(false);
    f_koef -= kStep;
  }
}

void obj_short_2_contr::idle_hint() {
  // Points at the first target bottle in array order that has not been dropped in. With none left,
  // no hint is given.
  for (auto& r : bottles) {
    obj_short_2_item* b = r.get();
    if (!b || !b->is_target() || b->done != 0) continue;
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    // The hand is mirrored for a bottle at or right of the centre.
    if (obj_short_hand_help* h = hand.get()) h->image_xscale = tc::approx_ge(b->x, fw.g_x) ? -s : s;
    call_short_help_hand(line(), b->x, b->y - 20, fw.g_x, fw.g_y + 70 * s);
    return;
  }
}

}  // namespace game
