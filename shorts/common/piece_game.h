#pragma once
// The plumber (5) and sewing (6) games: three pieces in a row under a picture with a gap.
// One piece carried into the gap decides the game; the picture reacts with it and the game
// ends with the reaction. Here are the parts both games share.
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/runtime/ref.h"
#include "shell/drag.h"

namespace game {

inline constexpr int kPieceCount = 3;
inline constexpr int kPieceDepth = -3;
inline constexpr int kPieceHeldDepth = -4;
inline constexpr double kPieceWeight = 0.7;
inline constexpr double kPieceFlySpeed = 35;  // into the gap (sewing)
inline constexpr double kPieceSnapDistance = 10;  // closer than this it is put home at once
inline constexpr const char* snd_short_piece_return = "snd_short_piece_return";

class PieceGameContr;

// A piece of either game: dragged, sent home, or taken by the gap.
class obj_short_piece : public obj_drag {
  TC_KIND(obj_short_piece, obj_drag)

 public:
  int col = 16777215;  // entry num - 1 of the colour list
  int num = 1;         // 1 to 3; the picture's animations are named after it
  int done = 0;        // sewing only: the hole has taken the patch
  double home_x = 0, home_y = 0;

  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_path_end() override;

  bool is_target() const;
  bool held() const { return md == 1; }
  PieceGameContr* contr() const;

 protected:
  // The zone takes the piece at its release (plumber); false for the sewing game.
  virtual bool taken_at_release() const { return false; }
  // What the gap does with a piece it takes at the release; nothing where none is taken.
  virtual void taken() {}
  bool flying_home = false;
};

// The controller of either game.
class PieceGameContr : public ShortController {
  TC_KIND(PieceGameContr, ShortController)

 public:
  tc::Ref<obj_short_piece> pieces[kPieceCount];
  std::string hint_line;  // the intro line, also the hint's
  double hint_dx = 0, hint_dy = 0;  // the hint's destination from the centre, times g_scale
  // The target zone from the centre, times g_scale.
  double zone_left = 0, zone_top = 0, zone_right = 0, zone_bottom = 0;

  bool in_zone(double px, double py) const;
  // A press is refused: a piece is held (or, sewing, a patch is taken).
  virtual bool presses_ignored() const;
  void enable_play_objects() override;
  void idle_hint() override;
  // Every piece out of play and out of sight.
  void clear_pieces();

 protected:
  // Name, intro, the direct task start and the hint's rhythm, common to both games.
  void open_piece_game(const std::string& short_name, const std::string& line_prefix);
};

// The picture's reaction has ended: stops it where it is and ends the game.
void piece_reaction_ended(tc::Instance& picture, bool success);

}  // namespace game
