#pragma once
// Short 5, the plumber: three pipe pieces under a water pipe with a gap. The piece let go
// with its foot in the gap is fitted; the water flows through a piece of the target colour
// and spills from any other.
#include <string>

#include "platform/runtime/ref.h"
#include "shorts/common/piece_game.h"

namespace game {

inline constexpr const char* kPlumberSkeleton = "shorts/short_5/color_plumber.json";
inline constexpr const char* kPlumberMarker = "shorts/short_5/t.png";

inline constexpr const char* snd_short_5_ambience = "snd_short_5_ambience";  // loop
inline constexpr const char* snd_short_5_fit = "snd_short_5_fit";
inline constexpr const char* snd_short_5_water_yes = "snd_short_5_water_yes";
inline constexpr const char* snd_short_5_water_no = "snd_short_5_water_no";

inline constexpr double kMarkerStep = 0.2;  // the marker's opacity change a frame

class obj_short_5_toobe : public obj_short_piece {
  TC_KIND(obj_short_5_toobe, obj_short_piece)

 public:
  int spr_t = tc::kNoPicture;  // the rest marker
  double t_alpha = 1;          // the marker's own opacity

  void on_step() override;
  void on_draw() override;

 protected:
  bool taken_at_release() const override { return true; }
  void taken() override;
};

class obj_short_5_water : public tc::Instance {
  TC_KIND(obj_short_5_water, tc::Instance)

 public:
  int num = 0;  // the fitted piece
  int success = 0;

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  // The fitted piece arrives.
  void react(int piece_num, bool target);
  const std::string& animation() const;
};

class obj_short_5_contr : public PieceGameContr {
  TC_KIND(obj_short_5_contr, PieceGameContr)

 public:
  tc::Ref<obj_short_5_water> water;

  void on_create() override;
};

}  // namespace game
