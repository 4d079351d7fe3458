/*
 * Runs the asteroid game: the controller builds the rocket and two touch halves, keeps asteroids
 * coming and stops play after enough target hits. Events drive it: the start of play spawns the
 * first asteroids, and until the win one that is blown up or drifts out asks for a replacement.
 * The asteroids share the controller's cnt, cur_asters and list of start points, and update them
 * before asking. The halves write the rocket's move flags, and the rocket's own step moves it.
 * After the win the rocket's closing animation, not the controller, reports the game over.
 */
#include "shorts/short_33/short_33.h"

#include <algorithm>
#include <cmath>

#include "curriculum/learning.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
#include "game/globals.h"
#include "platform/motion/geometry.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(33, obj_short_33_contr);
TC_REGISTER_KIND(obj_short_33_mask);

// ---- the game's script ----

double new_bb(int kind) {
  // The asteroid's radius by kind, used for the hit circle, the start offset and the leaving test.
  switch (kind) {
    case 2: return 25;
    case 3: return 35;
    default: return 40;
  }
}

double x_on_dir(int side, double bb) {
  const double gx = framework_global().g_x, edge = kSceneHalf * global.g_scale;
  // One radius past the edge, so the asteroid starts just out of sight: with a centre of 500, an
  // edge of 300 and a radius of 40, x is 160 or 840.
  return side == 1 ? gx - edge - bb : gx + edge + bb;
}

double y_on_dir(double bb) {
  const double gy = framework_global().g_y, s = global.g_scale;
  // Heights lie above the scene centre, with the radius kept inside the band. At a centre of 400,
  // scale 1 and radius 25 the range is 115 to 360. A tiny scale could put hi below lo; the max
  // then leaves the single value lo.
  const auto lo = static_cast<int64_t>(std::ceil(gy - 310 * s + bb));
  const auto hi = static_cast<int64_t>(std::floor(gy - 15 * s - bb));
  return static_cast<double>(tc::rng().int_range(lo, std::max(lo, hi)));
}

obj_short_33_asteroid* creat_asteroid(double x, double y, int side, double bb, int kind, int colour,
                                      int tr_id) {
  auto a = tc::create<obj_short_33_asteroid>(x, y, kShort33AsteroidDepth);
  obj_short_33_asteroid* p = a.get();
  if (!p) return nullptr;
  // These fields are filled after creation, so the caller must send kShort33AsteroidSetUp
  // afterwards to apply them.
  p->num = kind;
  p->bb = bb;
  p->dir = side;
  p->color = colour;
  p->tr_id = tr_id;
  p->move_speed = tc::rng().real_range(0.5, 1);
  take_galaxy_skeleton(*p);
  return p;
}

// ---- controller ----

std::string obj_short_33_contr::intro() { return "shorts_g33_p1_" + global.short_color_name; }

void obj_short_33_contr::on_create() {
  open_short("color_galaxy", kShort33Weight, kShort33Weight);
  intro_line = intro();
  task_start = TaskStart::unconditional;
  hint_from_intro = true;
  hint_repeat_seconds = kShort33HintSeconds;
  gauge_total = kShort33Targets;
  cnt = 0;
  spr_bg = loadSprite("shorts/short_33/fon.png", "spr_short_33_bg");

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const auto me = tc::ref_cast<obj_short_33_contr>(self());
  ship = tc::create<obj_short_33_ship>(fw.g_x, fw.g_y + kShort33ShipLift * s, kShort33ShipDepth);
  if (obj_short_33_ship* sh = ship.get()) sh->contr = me;
  zone_right = tc::create<obj_short_33_mask>(fw.g_x + kShort33ZoneOffset * s, fw.g_y,
                                             kShort33ZoneDepth);
  zone_left = tc::create<obj_short_33_mask>(fw.g_x - kShort33ZoneOffset * s, fw.g_y,
                                            kShort33ZoneDepth);
  for (auto* z : {zone_right.get(), zone_left.get()}) {
    if (!z) continue;
    z->contr = me;
    // The halves wait for the task start, on a restart too.
    z->mt_enable = 0;
  }
  // The links are made once both halves exist, so that each can ask whether the other is held.
  if (obj_short_33_mask* r = zone_right.get()) {
    r->move_diraction = 1;
    r->other = zone_left;
  }
  if (obj_short_33_mask* l = zone_left.get()) {
    l->move_diraction = 0;
    l->other = zone_right;
  }

  forbidden_colors = {kBlack};
  make_colors_list(10, 0);
  colors_list2 = create_colors_list(global, tc::world().current_room(), tc::rng(), 10, 1,
                                    forbidden_colors);
  cur_asters = 0;
  create_hand(s, 1);
  asteroids_tr.clear();
  src_prog_bar(*this);
}

void obj_short_33_contr::on_user(int n) {
  switch (n) {
    case kShort33SpawnThree:
      // Spawning one by one lets each asteroid's colour depend on the cur_asters left by the one
      // before.
      for (int i = 0; i < kShort33InFlight; ++i) event_user(kShort33SpawnOne);
      break;
    // This game speaks no task line, so its slot 3 spawns instead.
    case kShort33SpawnOne: spawn_one(); break;
    case kShort33Win: win(); break;
    default: ShortController::on_user(n); break;
  }
}

void obj_short_33_contr::spawn_one() {
  if (cnt >= kShort33Targets) return;
  tc::Random& r = tc::rng();
  const int kind = static_cast<int>(r.int_range(1, 3));
  const double bb = new_bb(kind);
  const int side = static_cast<int>(r.int_range(0, 1));
  // With no target in flight the new asteroid takes the task colour. With one it draws from
  // colors_list2, with more from colors_list; an empty list falls back to the task colour.
  int colour = global.short_color;
  if (cur_asters == 1 && !colors_list2.empty())
    colour = r.choice(colors_list2);
  else if (cur_asters >= 2 && !colors_list.empty())
    colour = r.choice(colors_list);
  const double sx = x_on_dir(side, bb);
  auto taken = [&](double y) {
    return std::any_of(asteroids_tr.begin(), asteroids_tr.end(), [&](const Short33Start& p) {
      return tc::point_distance(sx, y, p.x, p.y) < kShort33StartGap;
    });
  };
  double sy = y_on_dir(bb);
  // Two other start points cannot cover the heights, so a free one turns up soon; the bound
  // only keeps a broken list from looping.
  for (int tries = 0; tries < 1000 && taken(sy); ++tries) sy = y_on_dir(bb);
  const int id = next_start_id_++;
  // The entry stays until the asteroid is blown up or leaves, so starts too close to it are
  // refused meanwhile.
  asteroids_tr.push_back({id, sx, sy});
  obj_short_33_asteroid* a = creat_asteroid(sx, sy, side, bb, kind, colour, id);
  if (!a) return;
  // Compares the colour itself, so a drawn colour that happens to be the task's counts as a target
  // too.
  if (colour == global.short_color) {
    a->cur_color = 1;
    a->depth = kShort33TargetDepth;
    ++cur_asters;
  }
  // At least 2, while move_speed is at most 1, so the asteroid's on_step() first brakes it into
  // the scene.
  const int start_speed = static_cast<int>(r.int_range(2, 4));
  a->speed = start_speed;
  a->image_speed = start_speed;
  a->event_user(kShort33AsteroidSetUp);
}

void obj_short_33_contr::forget_start(int id) {
  std::erase_if(asteroids_tr, [id](const Short33Start& p) { return p.id == id; });
}

void obj_short_33_contr::win() {
  if (obj_short_33_ship* sh = ship.get()) {
    sh->fire = 0;
    sh->move_speed = 0;
    sh->move_left = sh->move_right = 0;
    sh->alarm[kShort33AlarmFlyAway] = tc::seconds_to_frames(1);
  }
  for (auto* z : {zone_right.get(), zone_left.get()}) {
    if (!z) continue;
    z->mt_enable = 0;
    // With md at 0 a finger still down can lift without touching the rocket or arming a hint.
    z->md = 0;
  }
  tc::for_each<obj_short_33_fire>([](obj_short_33_fire& f) { tc::destroy(f.self()); });
  tc::for_each<obj_short_33_asteroid>([](obj_short_33_asteroid& a) {
    // touched ends the asteroid's own step checks, and the random delay of 10 to 30 frames
    // staggers the blasts. One already blowing ignores its alarm.
    a.touched = 1;
    a.alarm[kShort33AlarmBlowUp] = static_cast<int>(tc::rng().int_range(10, 30));
  });
}

void obj_short_33_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
}

void obj_short_33_contr::on_room_end() {
  ShortController::on_room_end();
  colors_list2.clear();
  colors_list2.shrink_to_fit();
}

void obj_short_33_contr::enable_play_objects() {
  event_user(kShort33SpawnThree);
  if (obj_short_33_ship* sh = ship.get()) {
    sh->fire = 1;
    // The first shot comes after 0.7 seconds; from then on the rocket's alarm rearms itself with
    // fire_interval.
    sh->alarm[kShort33AlarmShoot] = tc::seconds_to_frames(0.7);
  }
  for (auto* z : {zone_right.get(), zone_left.get()})
    if (z) z->mt_enable = 1;
}

void obj_short_33_contr::idle_hint() {
  obj_short_33_asteroid* target = nullptr;
  tc::for_each<obj_short_33_asteroid>([&](obj_short_33_asteroid& a) {
    // Takes the first target still booked; blown and escaped ones have booked at 0.
    if (!target && a.cur_color == 1 && a.booked == 1) target = &a;
  });
  if (!target) return;
  const double s = global.g_scale;
  if (obj_short_hand_help* h = hand.get())
    h->image_xscale = tc::approx_ge(target->x, framework_global().g_x) ? -s : s;
  call_short_help_hand(intro(), target->x, target->y - 20);
}

// ---- steering zones ----

tc::HitRect obj_short_33_mask::mt_bbox() const {
  const double s = global.g_scale;
  const double hw = kShort33ZoneWidth * s / 2, hh = kShort33ZoneHeight * s / 2;
  return {x - hw, y - hh, x + hw, y + hh};
}

void obj_short_33_mask::choose_dir() {
  obj_short_33_contr* c = contr.get();
  if (obj_short_33_ship* sh = c ? c->ship.get() : nullptr) {
    // Both flags are written, so taking over from the other half also clears its direction.
    sh->move_right = move_diraction == 1 ? 1 : 0;
    sh->move_left = move_diraction == 1 ? 0 : 1;
  }
  snd(snd_short_33_click);
}

void obj_short_33_mask::on_mt_press() {
  // A second finger on a held half takes the touch over from the first, whose lift the
  // pool no longer reports: the half stays held until the newer finger lifts.
  if (md == 1) {
    hold_dev_ = mt_devId_p;
    return;
  }
  md = 1;
  hold_dev_ = mt_devId_p;
  hide_short_help_hand();
  // The half held first keeps steering. Holding left and then pressing right goes on left; lifting
  // left hands over to right.
  if (obj_short_33_mask* o = other.get(); o && o->md == 1) return;
  choose_dir();
}

void obj_short_33_mask::on_mt_global_release() {
  if (md != 1 || mt_devId_p != hold_dev_) return;
  md = 0;
  hold_dev_ = -1;
  obj_short_33_contr* c = contr.get();
  if (obj_short_33_ship* sh = c ? c->ship.get() : nullptr) {
    if (move_diraction == 1)
      sh->move_right = 0;
    else
      sh->move_left = 0;
  }
  // A half that is still held takes over the steering; the idle hint is armed only when both are
  // free.
  if (obj_short_33_mask* o = other.get(); o && o->md == 1) {
    o->choose_dir();
    return;
  }
  if (c) c->arm_idle_hint(kShort33HintSeconds);
}

}  // namespace game
