/*
 * Carries the shared drag game from press to game over. A press raises a piece, and the release
 * either hands it to taken() or sends it home, where on_path_end() puts it back in play. The
 * pieces look their controller up in the world and ask it about the zone and about held pieces.
 * piece_reaction_ended() closes the game once the picture has reacted.
 */
#include "shorts/common/piece_game.h"

#include <algorithm>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_short_piece);
TC_REGISTER_KIND(PieceGameContr);

// ---- piece ----

PieceGameContr* obj_short_piece::contr() const {
  return tc::world().first<PieceGameContr>().get();
}

bool obj_short_piece::is_target() const { return same_colour(col, global.short_color); }

void obj_short_piece::on_mt_press() {
  PieceGameContr* c = contr();
  // Asked before the base press, so the refusal is judged on the pieces as they were before this
  // one is picked up.
  if (c && c->presses_ignored()) return;
  obj_drag::on_mt_press();
  hide_short_help_hand();
  depth = kPieceHeldDepth;
}

void obj_short_piece::on_mt_global_release() {
  // A release leaves pieces that are not held alone.
  if (md != 1) return;
  obj_drag::on_mt_global_release();
  PieceGameContr* c = contr();
  if (taken_at_release() && c && c->in_zone(x, y)) {
    taken();
    return;
  }
  // True means a flight home has begun: the piece takes no presses and keeps its held depth until
  // on_path_end(). A snap has no flight, so the depth is put back here.
  if (send_home_or_snap(home_x, home_y, kPieceSnapDistance)) {
    mt_enable = 0;
    flying_home = true;
    snd(snd_short_piece_return);
  } else {
    depth = kPieceDepth;
  }
  if (c) c->arm_idle_hint(12);
}

void obj_short_piece::on_path_end() {
  // A path that is not the flight home must not put the piece back in play.
  if (!flying_home) return;
  flying_home = false;
  depth = kPieceDepth;
  if (done == 0) mt_enable = 1;
}

// ---- controller ----

void PieceGameContr::open_piece_game(const std::string& short_name,
                                     const std::string& line_prefix) {
  open_short(short_name, kPieceWeight, kPieceWeight);
  hint_line = line_prefix + global.short_color_name;
  intro_line = hint_line;
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
}

bool PieceGameContr::in_zone(double px, double py) const {
  // Edges count as inside. With zone_left -50 and a scale of 2, the left edge lies at g_x - 100.
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  return px >= fw.g_x + zone_left * s && px <= fw.g_x + zone_right * s &&
         py >= fw.g_y + zone_top * s && py <= fw.g_y + zone_bottom * s;
}

bool PieceGameContr::presses_ignored() const {
  return std::any_of(std::begin(pieces), std::end(pieces), [](const auto& r) {
    const obj_short_piece* p = r.get();
    return p && p->held();
  });
}

void PieceGameContr::enable_play_objects() {
  for (auto& r : pieces)
    if (obj_short_piece* p = r.get()) p->mt_enable = 1;
}

void PieceGameContr::clear_pieces() {
  for (auto& r : pieces) {
    if (obj_short_piece* p = r.get()) {
      p->mt_enable = 0;
      p->visible = false;
    }
  }
}

void PieceGameContr::idle_hint() {
  for (auto& r : pieces) {
    const obj_short_piece* p = r.get();
    if (!p || !p->is_target()) continue;
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    call_short_help_hand(hint_line, p->x, p->y, fw.g_x + hint_dx * s, fw.g_y + hint_dy * s);
    return;
  }
}

void piece_reaction_ended(tc::Instance& picture, bool success) {
  // The reaction holds its last frame; nothing more moves in the picture.
  picture.image_speed = 0;
  PieceGameContr* c = tc::world().first<PieceGameContr>().get();
  if (!c) return;
  // The score is settled before the event, so the game over finds its final value.
  if (!success) c->f_koef = 0;
  c->event_user(kUserGameOver);
}

}  // namespace game
