#pragma once
// Short 50, cups, cat and pillow: a cat on a shelf with three cups, one of them in the target
// colour, and a pillow on the floor. The child slides the pillow under a cup; once it settles
// the cat walks to the target cup and pushes it off. Where the pillow lies when the cat gets
// there decides: the cup lands softly (won) or breaks on the floor (lost).
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "shell/drag.h"

namespace game {

class obj_short_50_cat;

inline constexpr int kPillowDepth = -2;
inline constexpr int kCatDepth = -3;
inline constexpr int kCupCount = 3;
// The stops' x from the scene centre, times g_scale; stop k lies under cup k.
inline constexpr std::array<double, kCupCount> kPillowStops{-80, 50, 190};
inline constexpr double kPillowStartX = -212;  // from the scene centre, times g_scale
inline constexpr double kPillowStartY = 213;
inline constexpr double kPillowSnap = 60;      // a release nearer the start puts it back
inline constexpr double kPillowSlide = 35;     // to a stop, units a frame
inline constexpr double kPillowDemoStep = 8;   // the hint's demonstration, units a frame
inline constexpr double kPillowDemoReach = 280;  // times g_scale
// The pillow's touch box in its picture's pixels from the top-left corner: it reaches
// beyond the picture so that small fingers find it.
inline constexpr double kPillowTouchLeft = -20, kPillowTouchTop = -30;
inline constexpr double kPillowTouchRight = 180, kPillowTouchBottom = 110;

inline constexpr const char* snd_short_50_pillow_under = "snd_short_50_pillow_under";

class obj_short_50_pillow : public obj_drag {
  TC_KIND(obj_short_50_pillow, obj_drag)

 public:
  double p1 = 0, p2 = 0, p3 = 0;   // the stops' x
  double start_x = 0, start_y = 0;
  int help = 0;  // 1 while the hint's demonstration moves it
  int cnt = 0;   // demonstration phase: 0 out to the right, 1 back
  tc::Ref<obj_short_50_cat> cat;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  /// The drag, kept on the start line, its sliding sound, then the demonstration.
  void on_step() override;
  /// Arrival at a stop.
  void on_path_end() override;

  // The stop nearest to x (1 to 3); a tie goes to the lower one.
  int nearest_stop() const;
  double stop_x(int stop) const;
  bool sliding() const;

 private:
  double last_x_ = 0;
};

class obj_short_50_cat : public tc::Instance {
  TC_KIND(obj_short_50_cat, tc::Instance)

 public:
  int correct_p = -1;  // the cup of the target colour, 1 to 3
  tc::Ref<obj_short_50_pillow> pillow;

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to the scene square.
  void on_draw() override;

  bool idle() const;
  bool walking() const;
  // Starts the walk to the target cup (only from "idle").
  void walk();
  // The walk has ended: the pillow's stop decides.
  void judge();
};

class obj_short_50_contr : public ShortController {
  TC_KIND(obj_short_50_contr, ShortController)

 public:
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_50_pillow> pillow;
  tc::Ref<obj_short_50_cat> cat;

  void on_create() override;
  void on_draw() override;
  void enable_play_objects() override;
  void idle_hint() override;
  void on_room_end() override;

  static std::string hint_line();
};

}  // namespace game
