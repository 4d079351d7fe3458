#include "shorts/short_49/short_49.h"

#include <cmath>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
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

TC_REGISTER_SHORT(49, obj_short_49_contr);
TC_REGISTER_KIND(obj_short_49_mushroom);
TC_REGISTER_KIND(obj_short_49_basket);

namespace {

constexpr const char* kTapRight = "snd_short_49_tap";        // a mushroom of the target colour
constexpr const char* kTapWrong = "snd_short_49_tap_wrong";  // a mushroom of another colour
constexpr const char* kJump = "snd_short_49_jump";           // into the basket
constexpr const char* kHoleFile = "shorts/short_49/hole.png";
constexpr const char* kHoleName = "spr_short_49_hole";

// Room units inside the scene square's edge where its soft clip starts to show.
constexpr double kClipMargin = 2;

int depth_for(double y) { return -static_cast<int>(std::lround(y)); }

// True while some button's press dip runs: every other button is locked until it ends.
bool a_dip_runs() {
  bool runs = false;
  tc::world().for_each<obj_btn>([&](obj_btn& b) { runs = runs || b.btn_frozen == 1; });
  return runs;
}

}  // namespace

// ---- mushroom ----

void obj_short_49_mushroom::on_create() {
  btn_auto_align = 0;
  // Untouchable until it has grown out of the ground.
  mt_enable = 0;
}

bool obj_short_49_mushroom::hidden() const {
  return image_speed == 0 && animation_of(*this) == "action_1";
}

void obj_short_49_mushroom::on_user(int n) {
  if (n == kMushroomUserSetUp) {
    const std::string kind = std::to_string(num);
    take_skeleton(*this, "shorts/short_49/50_" + kind + ".json", "spr_short_49_mushroom_" + kind);
    if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
      for (const std::string& s : sk->slot_names())
        if (s.find("slot") != std::string::npos) sk->set_slot_colour(s, col, 1);
    }
    depth = depth_for(y);
    image_xscale = image_yscale = global.g_scale;
    play_animation(*this, "action_1", /*loop=*/false);
    image_speed = 0;
    return;
  }
  if (n != kBtnAction) return;
  if (cur_color == 1) {
    walk_to_basket();
  } else {
    play_animation(*this, "action_2", /*loop=*/false);
    hole = 1;
  }
  if (obj_short_49_contr* c = contr.get()) c->arm_idle_hint(kMushroomHintSeconds);
}

void obj_short_49_mushroom::walk_to_basket() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Random& rnd = tc::rng();
  targ_xx = static_cast<double>(
      rnd.int_range(std::lround(fw.g_x + kWalkLeft * s), std::lround(fw.g_x + kWalkRight * s)));
  targ_yy = static_cast<double>(
      rnd.int_range(std::lround(fw.g_y + kWalkTop * s), std::lround(fw.g_y + kWalkBottom * s)));
  tc::Path p;
  p.add_point(x, y);
  p.add_point(targ_xx, targ_yy);
  tc::path_start(*this, p, kMushroomWalkSpeed, tc::PathEnd::Stop, true);
  play_animation(*this, "walk");
}

void obj_short_49_mushroom::on_mt_press() {
  if (hitted == 1 || btn_frozen == 1) return;
  // Still under the ground (a dip elsewhere unlocks every button, even before the task
  // start), or the game is already decided: nothing to tap.
  if (hidden()) return;
  if (const obj_short_49_contr* c = contr.get(); c && (c->finish_g == 1 || c->decision_complete()))
    return;
  if (btn_pos == 0) {
    snd(cur_color == 1 ? kTapRight : kTapWrong);
    start_dip();
  }
  set_buttons_enabled(0, this);
  hide_short_help_hand();
  hitted = 1;
}

void obj_short_49_mushroom::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_1") {
    play_animation(*this, "idle");
    // A press dip running elsewhere unlocks this one too when it ends.
    if (!a_dip_runs()) mt_enable = 1;
  } else if (animation == "action_2") {
    depth = kSunkDepth;
    image_speed = 0;
  } else if (animation == "jump") {
    play_animation(*this, "idle");
  }
}

void obj_short_49_mushroom::on_path_end() {
  play_animation(*this, "idle");
  if (obj_short_49_contr* c = contr.get()) c->mushroom_arrived();
}

void obj_short_49_mushroom::on_end_step() {
  // Judged every frame, drawn or not, so that a frame left undrawn cannot lose the jump.
  // Only a walker has a destination: the others' (0, 0) is no basket.
  const bool walks = targ_xx != 0 || targ_yy != 0;
  if (jumped == 0 && walks &&
      std::hypot(x - targ_xx, y - targ_yy) < kJumpReach) {
    play_animation(*this, "jump", /*loop=*/false);
    snd(kJump);
    jumped = 1;
  }
  if (hole == 1) return;
  const int d = depth_for(y);
  if (d < depth) depth = d < kWalkDepthFloor ? kWalkDepthFloor : d;
}

void obj_short_49_mushroom::on_draw() {
  // The clip costs a shader change on each side of the drawing; a mushroom wholly inside the
  // scene square looks the same without it.
  const tc::HitRect b = mt_bbox();
  const FrameworkGlobals& fw = framework_global();
  const double h = kSceneHalf * global.g_scale - kClipMargin;
  if (b.empty() || (b.left >= fw.g_x - h && b.right <= fw.g_x + h && b.top >= fw.g_y - h &&
                    b.bottom <= fw.g_y + h)) {
    draw_self();
    return;
  }
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

tc::HitRect obj_short_49_mushroom::mt_bbox() const {
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    if (std::optional<tc::Box> b = sk->bounds(tc::placement_of(*this)))
      return {b->left, b->top, b->right, b->bottom};
  }
  return Touchable::mt_bbox();
}

// ---- basket ----

void obj_short_49_basket::on_create() {
  sprite_index = loadSprite("shorts/short_49/basket1.png", "spr_short_94_basket1");
  image_xscale = image_yscale = kBasketScale * global.g_scale;
}

void obj_short_49_basket::on_draw() {
  if (!picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale);
}

// ---- controller ----

std::string obj_short_49_contr::line() { return "shorts_g49_p1_" + global.short_color_name; }

void obj_short_49_contr::on_create() {
  open_short("colored_mushrooms", kMushroomWeight, kMushroomWeight);
  cnt = 0;
  intro_line = line();
  hint_from_intro = true;
  hint_repeat_seconds = kMushroomHintSeconds;
  task_start = TaskStart::unconditional;
  gauge_total = kMushroomTargets;
  const MeadowPictures meadow = load_meadow(kMushroomClouds, spr_clouds);
  spr_bg_back = meadow.back;
  spr_bg_front = meadow.front;
  spr_hole = load_sprite(kHoleName, kHoleFile);
  cloud_offsets = {0, 0};

  make_colors_list(kMushroomCount - kMushroomTargets, kMushroomTargets);
  std::vector<int> kind_list;
  for (int k = 1; k <= kMushroomKinds; ++k)
    kind_list.insert(kind_list.end(), kMushroomCount / kMushroomKinds, k);
  tc::rng().shuffle(kind_list);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  basket = tc::create<obj_short_49_basket>(fw.g_x + kBasketDx * s, fw.g_y + kBasketDy * s,
                                           kBasketDepth);
  for (size_t i = 0; i < coord_mushrooms.size(); ++i) {
    kinds[i] = kind_list[i];
    auto m = tc::create<obj_short_49_mushroom>(fw.g_x + coord_mushrooms[i].dx * s,
                                               fw.g_y + coord_mushrooms[i].dy * s, 0);
    if (!m) continue;
    m->num = kinds[i];
    // A short list (too few colours to choose from) gives the rest the target's colour.
    m->col = i < colors_list.size() ? colors_list[i] : global.short_color;
    m->cur_color = same_colour(m->col, global.short_color) ? 1 : 0;
    m->contr = tc::ref_cast<obj_short_49_contr>(self());
    m->event_user(kMushroomUserSetUp);
    mushrooms[i] = m;
  }
  create_hand(s, s);
  src_prog_bar(*this);
}

void obj_short_49_contr::on_draw() {
  ShortController::on_draw();
  draw_meadow({spr_bg_back, spr_bg_front}, kMushroomClouds, spr_clouds, cloud_offsets);
  // The holes stay in the ground when their mushrooms have walked away or sunk.
  if (!picture_exists(spr_hole)) return;
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (const MushroomPlace& p : coord_mushrooms)
    tc::renderer().draw_sprite(spr_hole, 0, fw.g_x + p.dx * s, fw.g_y + p.dy * s, s, s);
}

void obj_short_49_contr::enable_play_objects() {
  for (auto& m : mushrooms)
    if (m) m->grow();
}

void obj_short_49_contr::set_mushrooms_enabled(int on) {
  for (auto& m : mushrooms)
    if (m) m->mt_enable = on;
}

void obj_short_49_contr::mushroom_arrived() {
  ++cnt;
  if (cnt < kMushroomTargets) return;
  set_mushrooms_enabled(0);
  event_user(kUserGameOver);
}

void obj_short_49_contr::idle_hint() {
  for (auto& r : mushrooms) {
    obj_short_49_mushroom* m = r.get();
    if (!m || m->cur_color != 1 || m->hitted != 0) continue;
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    if (obj_short_hand_help* h = hand.get()) {
      h->image_xscale = tc::approx_ge(m->x, fw.g_x) ? -s : s;
      h->image_yscale = tc::approx_ge(m->y, fw.g_y + kHintFlipBelow) ? -s : s;
    }
    call_short_help_hand(line(), m->x, m->y - kHintAbove);
    return;
  }
}

}  // namespace game
