/*
 * Sets up three numbered, tinted pipe pieces and one water skeleton, then lets a dropped piece
 * decide the round. A piece the base class accepts runs taken(), which clears the pieces through
 * the controller and passes its number and whether it is the target to the water. The water plays
 * the matching flow or spill animation, and only when that animation ends does it report the
 * result, so the round waits for the picture. The pieces find the controller through the world,
 * and the controller holds the reference to the water.
 */
#include "shorts/short_5/short_5.h"

#include <algorithm>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(5, obj_short_5_contr);
TC_REGISTER_KIND(obj_short_5_toobe);
TC_REGISTER_KIND(obj_short_5_water);

namespace {

constexpr double kRowDy = 230, kMiddleDrop = 35, kPieceGap = 200;  // times g_scale
constexpr int kWaterDepth = -1;

}  // namespace

// ---- pipe piece ----

void obj_short_5_toobe::on_step() {
  // The base step runs first, so held() is tested on this frame's state. At 0.2 a frame the marker
  // fades fully in five frames; a piece neither held nor visible keeps its marker as it was.
  obj_short_piece::on_step();
  if (held())
    t_alpha = std::max(0.0, t_alpha - kMarkerStep);
  else if (visible)
    t_alpha = std::min(1.0, t_alpha + kMarkerStep);
}

void obj_short_5_toobe::on_draw() {
  // The marker is drawn first and at the home place, so it lies under the piece and stays behind
  // when the piece is dragged.
  tc::Renderer& r = tc::renderer();
  if (picture_exists(spr_t))
    r.draw_sprite(spr_t, 0, home_x, home_y, image_xscale, image_yscale, 0, 0xFFFFFF, t_alpha);
  if (picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, col, image_alpha);
}

void obj_short_5_toobe::taken() {
  snd(snd_short_5_fit);
  obj_short_5_contr* c = tc::world().first<obj_short_5_contr>().get();
  if (!c) return;
  c->clear_pieces();
  if (obj_short_5_water* w = c->water.get()) w->react(num, is_target());
  hide_help();
}

// ---- water ----

void obj_short_5_water::on_create() {
  take_skeleton(*this, kPlumberSkeleton, "spr_short_5_color_plumber");
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

const std::string& obj_short_5_water::animation() const { return animation_of(*this); }

void obj_short_5_water::react(int piece_num, bool target) {
  num = piece_num;
  success = target ? 1 : 0;
  const std::string n = std::to_string(num);
  // Piece 2 plays "action2" when right and "action2_2" when wrong. Neither loops, since the result
  // is reported from the end of the animation.
  play_animation(*this, target ? "action" + n : "action" + n + "_2", false);
  snd(target ? snd_short_5_water_yes : snd_short_5_water_no);
}

void obj_short_5_water::on_animation_end(int track, const std::string& anim) {
  // The "action" prefix lets both outcomes through and keeps "idle" out; num is 0 until a piece
  // has been fitted.
  if (track != 0 || num == 0 || anim.rfind("action", 0) != 0) return;
  piece_reaction_ended(*this, success == 1);
}

// ---- controller ----

void obj_short_5_contr::on_create() {
  open_piece_game("colored_plumber", "shorts_g5_p1_");
  hint_line = "shorts_g5_p2_" + global.short_color_name;
  zone_left = 20;
  zone_top = -180;
  zone_right = 260;
  zone_bottom = 20;
  hint_dx = 150;
  hint_dy = -40;

  make_colors_list(2, 1);
  tc::rng().shuffle(colors_list);
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (int i = 0; i < kPieceCount; ++i) {
    // The three stand at -200, 0 and +200 from the centre, the middle one 35 lower, all times the
    // scale.
    const double px = fw.g_x - kPieceGap * s + kPieceGap * s * i;
    const double py = fw.g_y + kRowDy * s + (i == 1 ? kMiddleDrop * s : 0);
    auto p = tc::create<obj_short_5_toobe>(px, py, kPieceDepth);
    if (obj_short_5_toobe* t = p.get()) {
      t->num = i + 1;
      const size_t at = static_cast<size_t>(i);
      t->col = at < colors_list.size() ? colors_list[at] : 16777215;
      t->sprite_index = load_sprite("spr_short_6_toobe_" + std::to_string(i),
                                    "shorts/short_5/toobe_" + std::to_string(i) + ".png", 1, 2);
      t->spr_t = load_sprite("spr_short_6_t", kPlumberMarker);
      t->image_xscale = t->image_yscale = s;
      t->home_x = px;
      t->home_y = py;
      t->mt_enable = global.is_game_restart == 1 ? 1 : 0;
    }
    pieces[i] = p;
  }
  water = tc::create<obj_short_5_water>(fw.g_x, fw.g_y, kWaterDepth);
  if (obj_short_5_water* w = water.get()) {
    if (tc::Skeleton* sk = tc::skeleton_of(*w)) {
      sk->set_slot_colour_prefix("slot_3", global.short_color, 1);
      // Slots and pieces are numbered differently: the middle piece's colour goes to slot_0, the
      // left one's to slot_1. The size test keeps the fixed indices within the list.
      if (colors_list.size() == 3) {
        sk->set_slot_colour_prefix("slot_0", colors_list[1], 1);
        sk->set_slot_colour_prefix("slot_1", colors_list[0], 1);
        sk->set_slot_colour_prefix("slot_2", colors_list[2], 1);
      }
    }
  }
  snd(snd_short_5_ambience, 1);
  create_hand(-s, -s, -50);
}

}  // namespace game
