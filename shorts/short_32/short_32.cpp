/*
 * Runs the ducks of a shooting game. An alarm that renews itself spawns a pair, one for each row,
 * and every duck then moves, fades past the far edge and destroys itself. An invisible collision
 * square is created with each duck, follows it and goes when it goes. Both rows take their colours
 * from lists read with one shared index. The slingshot is created here too, but stays disabled
 * until play starts.
 */
#include "shorts/short_32/short_32.h"

#include <algorithm>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/collision.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/draw_utils.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_32/slingshot.h"

namespace game {

TC_REGISTER_SHORT(32, obj_short_32_contr);
TC_REGISTER_KIND(obj_short_32_duck);
TC_REGISTER_KIND(obj_short_32_mask);

namespace {
constexpr const char* kDuckSkeleton = "shorts/short_32/short_33.json";
// A duck fades by this much a frame once it is past the far edge.
constexpr double kDuckFade = 0.1;
// Nothing of a duck shows below the lower rail: the clip's bottom, times g_scale.
constexpr double kDuckClipBottom = 30;
}  // namespace

int short_32_sprite(const std::string& file, const std::string& name) {
  const int held = named_picture(name);
  return held == fallback_picture() ? held : loadSprite(file, name);
}

Short32Row short_32_row(int dir) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // The start distance is not scaled: a duck begins 100 room units beyond the edge at any g_scale,
  // while the gap between the rows does grow with it.
  if (dir == 0) return {fw.g_x + kSceneHalf * s + kShort32RowStart, fw.g_y, 0};
  return {fw.g_x - kSceneHalf * s - kShort32RowStart, fw.g_y - kShort32UpperRow * s, 1};
}

Short32Launch short_32_launch(double tx, double ty, double rest_x, double rest_y, double scale) {
  // The pull is measured as a share of its full length, so scale must not be zero. At scale 1 a
  // touch 112.5 below the rest point gives p = 0.5 and speed_y 41.25; at or above the rest point
  // it stays 27.5. A touch 137.5 to the left gives q = 0.5 and speed_x 11, away from the pull.
  // Longer pulls are clamped to 55 and 22.
  const double p = std::clamp((ty - rest_y) / (225 * scale), 0.0, 1.0);
  const double q = std::clamp((rest_x - tx) / (275 * scale), -1.0, 1.0);
  return {22 * q, 27.5 + 27.5 * p, -4};
}

// ---- controller ----

std::string obj_short_32_contr::intro() { return "shorts_g32_p1_" + global.short_color_name; }
std::string obj_short_32_contr::hint() { return "shorts_g32_p2_" + global.short_color_name; }

void obj_short_32_contr::on_create() {
  open_short("color_duck_shooting", kShort32Weight, 0);
  intro_line = intro();
  task_start = TaskStart::unconditional;
  hint_from_intro = true;
  hint_repeat_seconds = kShort32HintSeconds;
  gauge_total = kShort32Hits;
  cnt = 0;
  spr_bg = loadSprite("shorts/short_32/33_bg_new.png", "spr_short_32_bg");

  make_colors_list(kShort32Others, kShort32TargetCopies);
  colors_list2 = create_colors_list(global, tc::world().current_room(), tc::rng(), kShort32Others,
                                    kShort32TargetCopies, forbidden_colors);
  col_i = 0;

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  gun = tc::create<obj_short_32_gun>(fw.g_x, fw.g_y + kShort32GunLift * s, kShort32GunDepth);
  if (obj_short_32_gun* g = gun.get()) {
    g->contr = tc::ref_cast<obj_short_32_contr>(self());
    // The slingshot waits for the task start, on a restart too.
    g->mt_enable = 0;
  }
  create_hand(s, 1);
  start_play = 0;
  src_prog_bar(*this);
}

void obj_short_32_contr::on_alarm(int n) {
  if (n == kShort32AlarmSpawn) {
    spawn_ducks();
    // Setting the alarm again here keeps the pairs coming after the single start in
    // enable_play_objects.
    alarm[kShort32AlarmSpawn] = tc::seconds_to_frames(kShort32SpawnSeconds);
    return;
  }
  ShortController::on_alarm(n);
}

void obj_short_32_contr::spawn_ducks() {
  if (start_play == 0) {
    snd(snd_short_32_duck_conveyor, 1, 1);
    start_play = 1;
  }
  const std::vector<int>* lists[2] = {&colors_list, &colors_list2};
  for (int dir = 0; dir < 2; ++dir) {
    const Short32Row row = short_32_row(dir);
    auto d = tc::create<obj_short_32_duck>(row.x, row.y, kShort32DuckDepth);
    if (!d) continue;
    const std::vector<int>& list = *lists[dir];
    // The modulo covers a list shorter than a full row: with four entries, index 5 reads entry 1.
    // An empty list gives a duck of the target colour.
    d->col = list.empty() ? global.short_color : list[static_cast<size_t>(col_i) % list.size()];
    d->dir = row.dir;
    // Must follow col and dir, because the set-up derives the tint, the target flag and the
    // mirroring from them.
    d->event_user(kShort32DuckSetUp);
  }
  // The index runs from 0 to 6, so a full list of seven is used up once before both lists are
  // shuffled for the next round.
  if (++col_i >= kShort32RowLength) {
    col_i = 0;
    tc::rng().shuffle(colors_list);
    tc::rng().shuffle(colors_list2);
  }
}

void obj_short_32_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg, /*double_size=*/true, /*clipped=*/true);
}

void obj_short_32_contr::on_room_end() {
  ShortController::on_room_end();
  colors_list2.clear();
  colors_list2.shrink_to_fit();
}

void obj_short_32_contr::enable_play_objects() {
  // A slingshot with no balls left stays disabled even when play is enabled.
  if (obj_short_32_gun* g = gun.get()) g->mt_enable = g->ball_cnt > 0 ? 1 : 0;
  alarm[kShort32AlarmSpawn] = tc::seconds_to_frames(kShort32FirstSpawnSeconds);
}

void obj_short_32_contr::idle_hint() {
  obj_short_32_duck* d = tc::world().first<obj_short_32_duck>().get();
  if (!d) return;
  const double s = global.g_scale;
  if (obj_short_hand_help* h = hand.get())
    h->image_xscale = tc::approx_ge(d->x, framework_global().g_x) ? -s : s;
  call_short_help_hand(hint(), d->x, d->y - 20);
}

// ---- duck ----

void obj_short_32_duck::on_user(int n) {
  if (n != kShort32DuckSetUp) return;
  const double s = 0.9 * global.g_scale;
  sprite_index = short_32_sprite(kDuckSkeleton, "spr_short_32_utka");
  if (!is_skeleton_sprite(sprite_index)) tc::set_skeleton(*this, tc::fallback_skeleton(kDuckSkeleton));
  image_xscale = dir == 1 ? -s : s;
  image_yscale = s;
  cur_color = same_colour(col, global.short_color) ? 1 : 0;
  // Duck and square refer to each other: the square reads its position from the duck, and the duck
  // destroys the square in on_destroy.
  mask = tc::create<obj_short_32_mask>(x, y - kShort32MaskLift, kShort32MaskDepth);
  if (obj_short_32_mask* m = mask.get()) {
    m->par = tc::ref_cast<obj_short_32_duck>(self());
    m->fit();
  }
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    for (const std::string& slot : sk->slot_names())
      if (slot.find("slot") != std::string::npos) sk->set_slot_colour(slot, col, 1);
  }
  play_animation(*this, "idle");
}

void obj_short_32_duck::on_step() {
  const FrameworkGlobals& fw = framework_global();
  const double edge = kSceneHalf * global.g_scale;
  if (dir == 0) {
    x -= duck_speed;
    if (x < fw.g_x - edge) image_alpha -= kDuckFade;
  } else {
    x += duck_speed;
    if (x > fw.g_x + edge) image_alpha -= kDuckFade;
  }
  // The fade tests only the far edge, so a duck entering from beyond the near one stays opaque.
  // From an alpha of 1 it takes ten frames, or 30 units at speed 3. Ten subtractions of 0.1 leave
  // a tiny remainder instead of exactly 0, hence the approximate test.
  if (tc::approx_le(image_alpha, 0)) tc::destroy(self());
}

void obj_short_32_duck::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  // A duck is removed only once "right" has played out; after "wrong" it goes back to "idle" and
  // rides on.
  if (animation == "right")
    tc::destroy(self());
  else if (animation == "wrong")
    play_animation(*this, "idle");
}

void obj_short_32_duck::on_draw() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  clip_to_rect(fw.g_x - kSceneHalf * s, fw.g_y - kSceneHalf * s, fw.g_x + kSceneHalf * s,
               fw.g_y + kDuckClipBottom * s, 1);
  draw_self();
  // Ends the clip, which would otherwise also cut whatever is drawn next.
  tc::renderer().reset_shader();
}

void obj_short_32_duck::on_destroy() {
  if (mask) tc::destroy(mask);
}

// ---- hit square ----

void obj_short_32_mask::fit() {
  // At scale 1 the half side is 55. With the centre lifted by 60, the square covers 5 to 115 units
  // above the duck's own position.
  const double h = kShort32MaskSide * global.g_scale / 2;
  tc::set_collision_box(*this, tc::Box{-h, -h, h, h});
}

void obj_short_32_mask::on_step() {
  obj_short_32_duck* d = par.get();
  // Covers a duck that is gone while its square still exists, so no square is left behind to be
  // hit.
  if (!d) {
    tc::destroy(self());
    return;
  }
  x = d->x;
  y = d->y - kShort32MaskLift;
}

}  // namespace game
