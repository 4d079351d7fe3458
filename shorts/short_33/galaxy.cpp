// The rocket, its shots and hit blasts, and the asteroids of short 33.
#include <algorithm>
#include <string>

#include "curriculum/short_globals.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/collision.h"
#include "platform/motion/geometry.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_33/short_33.h"

namespace game {

TC_REGISTER_KIND(obj_short_33_ship);
TC_REGISTER_KIND(obj_short_33_fire);
TC_REGISTER_KIND(obj_short_33_fire_blow);
TC_REGISTER_KIND(obj_short_33_asteroid);

namespace {
constexpr double kShotAbove = 120;      // the shot starts this far above the gun point
constexpr double kEdgeMargin = 50;      // the rocket stays this far inside the visible area
constexpr double kArrowOffset = 275;    // times g_scale, the steering arrows from the centre
constexpr double kArrowDrop = 280;      // times g_scale below the centre
constexpr double kBlowScale = 0.4;      // times g_scale
constexpr double kSlowDown = 0.1;       // speed lost a frame while entering or knocked back
constexpr double kKnockSpeed = 2;
constexpr double kFade = 0.1;
constexpr double kDamageScale = 0.45;
constexpr double kKindOneTurn = 140;    // kind 1's shadow bone stands turned by this much
constexpr int kHitPriority = 4;
constexpr int kBlowPriority = 5;
constexpr int kShotPriority = 3;

std::string kind_animation(int kind, const char* what) {
  return "aster" + std::to_string(kind) + what;
}
}  // namespace

// A name that already resolves to the fallback picture keeps it; otherwise the call goes to
// loadSprite.
int short_33_sprite(const std::string& file, const std::string& name) {
  const int held = named_picture(name);
  return held == fallback_picture() ? held : loadSprite(file, name);
}

// Rocket, blasts and asteroids share one skeleton file under one sprite name and differ by the
// animation they play. If the sprite is no skeleton, a fallback skeleton is attached instead.
void take_galaxy_skeleton(tc::Instance& inst) {
  inst.sprite_index = short_33_sprite(kShort33Skeleton, "spr_short_33_ship");
  if (!is_skeleton_sprite(inst.sprite_index))
    tc::set_skeleton(inst, tc::fallback_skeleton(kShort33Skeleton));
}

// ---- rocket ----

void obj_short_33_ship::on_create() {
  take_galaxy_skeleton(*this);
  image_xscale = image_yscale = global.g_scale;
  spr_right = loadSprite("shorts/short_33/b2.png", "spr_short_33_2");
  spr_left = loadSprite("shorts/short_33/b3.png", "spr_short_33_3");
  engine = snd(snd_short_33_rocket_flying, 1, 1);
  play_animation(*this, "ship_idle");
}

void obj_short_33_ship::on_alarm(int n) {
  if (n == kShort33AlarmShoot) {
    if (fire == 1) {
      const tc::BoneState gun = tc::skeleton_bone(*this, "st_plaine2");
      tc::create<obj_short_33_fire>(gun.x, gun.y - kShotAbove, kShort33ShotDepth);
    }
    // Rearmed even when fire is 0, so the alarm keeps ticking through a pause and shooting resumes
    // within one interval once fire is 1 again.
    alarm[kShort33AlarmShoot] = tc::seconds_to_frames(fire_interval);
  } else if (n == kShort33AlarmFlyAway) {
    // The closing flight plays once; its end, in on_animation_end(), removes the rocket and
    // reports the game over.
    play_animation(*this, "ship_action", /*loop=*/false);
    if (engine) tc::audio().stop(engine);
    snd(snd_short_33_leave);
  }
}

void obj_short_33_ship::on_step() {
  if (move_left == 1)
    x -= move_speed;
  else if (move_right == 1)
    x += move_speed;
  x = std::clamp(x, global.view_x + kEdgeMargin, global.view_x_end - kEdgeMargin);
}

void obj_short_33_ship::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || animation != "ship_action") return;
  tc::destroy(self());
  if (obj_short_33_contr* c = contr.get()) c->event_user(kUserGameOver);
}

void obj_short_33_ship::on_draw() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Renderer& r = tc::renderer();
  clip_to_scene_square();
  draw_self();
  r.draw_sprite(spr_right, 0, fw.g_x + kArrowOffset * s, fw.g_y + kArrowDrop * s, s, s);
  r.draw_sprite(spr_left, 0, fw.g_x - kArrowOffset * s, fw.g_y + kArrowDrop * s, s, s);
  r.reset_shader();
}

// ---- shot ----

void obj_short_33_fire::on_create() {
  sprite_index = short_33_sprite("shorts/short_33/fire.png", "spr_short_33_fire");
  image_alpha = 0;
  snd(snd_short_33_shot, 0, kShotPriority);
}

void obj_short_33_fire::on_end_step() {
  if (y < global.view_y) {
    tc::destroy(self());
    return;
  }
  // The shot appears over two frames, with alpha 0.5 and then 1.
  image_alpha = std::min(image_alpha + 0.5, 1.0);
  y -= move_speed;
}

void obj_short_33_fire::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

// ---- hit blast ----

void obj_short_33_fire_blow::on_create() {
  take_galaxy_skeleton(*this);
  image_xscale = image_yscale = kBlowScale * global.g_scale;
  play_animation(*this, "blow", /*loop=*/false);
}

void obj_short_33_fire_blow::on_animation_end(int track, const std::string& animation) {
  if (track == 0 && animation == "blow") tc::destroy(self());
}

void obj_short_33_fire_blow::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

// ---- asteroid ----

void obj_short_33_asteroid::on_user(int n) {
  // Runs as an event because it reads num, dir and color, which the creator fills in only once the
  // object exists. Kind 2 plays aster2_idle and uses bone ast2_shadow_0. A dir of 1 heads right
  // within 10 degrees of level; the other side heads left.
  if (n != kShort33AsteroidSetUp) return;
  play_animation(*this, kind_animation(num, "_idle"));
  direction = static_cast<double>(dir == 1 ? tc::rng().int_range(-10, 10)
                                           : tc::rng().int_range(170, 190));
  if (tc::Skeleton* sk = tc::skeleton_of(*this))
    for (const std::string& slot : sk->slot_names()) sk->set_slot_colour(slot, color, 1);
  bone = "ast" + std::to_string(num) + "_shadow_0";
}

// Read from the animation name, so that the win's alarm doesn't restart a blast already under way.
bool obj_short_33_asteroid::blowing() const {
  return animation_of(*this).find("_blow") != std::string::npos;
}

void obj_short_33_asteroid::blow_up(int priority) {
  // image_speed has been following the flight speed until now; the blast plays at the normal rate.
  image_speed = 1;
  play_animation(*this, kind_animation(num, "_blow"), /*loop=*/false);
  snd(snd_short_33_explosion, 0, priority);
}

void obj_short_33_asteroid::on_alarm(int n) {
  if (n == kShort33AlarmBlowUp && !blowing()) blow_up(10);
}

void obj_short_33_asteroid::take_hit(double from_x, double from_y) {
  ++state;
  obj_short_33_contr* c = tc::world().first<obj_short_33_contr>().get();
  if (state < kShort33HitsToBlow) {
    const std::string k = std::to_string(num), st = std::to_string(state);
    aster_dmg = short_33_sprite("shorts/short_33/as_" + k + "_" + st + ".png",
                                "spr_short_33_aster_" + k + "_dmg_" + st);
    const double away = tc::point_direction(from_x, from_y, x, y);
    // The knock follows the line from shot to asteroid but stays within 20 degrees of the travel
    // direction, so a hit can't turn the asteroid back. An angle of 90 becomes 20 for a
    // right-mover and 160 for a left-mover.
    direction = dir == 1 ? std::clamp(away, -20.0, 20.0) : std::clamp(away, 160.0, 200.0);
    // Both speeds are set to 2, and on_step() brings them down again by 0.1 a frame.
    speed = kKnockSpeed;
    image_speed = kKnockSpeed;
    return;
  }
  blow_up(kBlowPriority);
  touched = 1;
  booked = 0;
  if (!c) return;
  // The start point is freed and cur_asters lowered before the spawn event, since spawn_one()
  // reads both to place and colour the replacement. The winning hit returns first and spawns
  // nothing.
  c->forget_start(tr_id);
  if (cur_color == 1) {
    ++c->cnt;
    --c->cur_asters;
    if (c->cnt >= kShort33Targets) {
      c->event_user(kShort33Win);
      return;
    }
  }
  c->event_user(kShort33SpawnOne);
}

void obj_short_33_asteroid::on_step() {
  if (touched == 1) return;
  // Brakes both an entry and a knock: from 4 down to a move_speed of 0.5 takes 35 frames.
  if (image_speed > move_speed) {
    speed = std::max(speed - kSlowDown, move_speed);
    image_speed = std::max(image_speed - kSlowDown, move_speed);
  }
  // Asteroids start outside the scene, so the leaving test waits until the entry has slowed down.
  // A later knock doesn't clear the flag again.
  if (tc::approx_le(image_speed, move_speed)) pass_borders = 1;

  // An asteroid on its way out is past the scene's edge and takes no more shots.
  if (my_copy == 0) {
    if (auto shot = tc::instance_in_circle<obj_short_33_fire>(x, y, bb)) {
      obj_short_33_fire* f = shot.get();
      // Copied because the shot is destroyed before take_hit() needs its position.
      const double fx = f->x, fy = f->y;
      tc::create<obj_short_33_fire_blow>(fx, fy, depth - 1);
      snd(snd_short_33_hit, 0, kHitPriority);
      tc::destroy(shot);
      take_hit(fx, fy);
      // A blown asteroid has already given up its place; going on to the leaving test could count
      // it out twice.
      if (touched == 1) return;
    }
  }

  if (pass_borders != 1) return;
  // Fades out over about ten frames. Returning here keeps the block below to a single run for each
  // asteroid.
  if (my_copy == 1) {
    image_alpha -= kFade;
    if (tc::approx_le(image_alpha, 0)) tc::destroy(self());
    return;
  }
  const FrameworkGlobals& fw = framework_global();
  // Half the scene plus the radius: the whole circle must be past the edge before the asteroid
  // counts as gone.
  const double reach = kSceneHalf * global.g_scale + bb;
  if (x < fw.g_x - reach || x > fw.g_x + reach || y < fw.g_y - reach || y > fw.g_y + reach) {
    // A target that escapes lowers cur_asters but leaves cnt alone; the spawn that follows can
    // then bring the task colour back.
    my_copy = 1;
    booked = 0;
    if (obj_short_33_contr* c = tc::world().first<obj_short_33_contr>().get()) {
      c->forget_start(tr_id);
      if (cur_color == 1) --c->cur_asters;
      c->event_user(kShort33SpawnOne);
    }
  }
}

void obj_short_33_asteroid::on_animation_end(int track, const std::string& animation) {
  if (track == 0 && animation.find("blow") != std::string::npos) tc::destroy(self());
}

void obj_short_33_asteroid::on_draw() {
  clip_to_scene_square();
  draw_self();
  // The damage picture shows from the first hit until the blast, pinned to the kind's shadow bone
  // so that it turns with the skeleton.
  if (state >= 1 && state < kShort33HitsToBlow && touched == 0 && picture_exists(aster_dmg)) {
    const tc::BoneState b = tc::skeleton_bone(*this, bone);
    // Takes kind 1's built-in turn out again: a bone angle of 150 gives 10.
    const double angle = b.angle - (num == 1 ? kKindOneTurn : 0);
    tc::renderer().draw_sprite(aster_dmg, 0, b.x, b.y, kDamageScale, kDamageScale, angle, color,
                               image_alpha);
  }
  tc::renderer().reset_shader();
}

}  // namespace game
