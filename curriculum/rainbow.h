#pragma once
// The menu's rainbow: rings in ten colours are born at its centre every 50 units of growth
// and spread outwards without end; a tap on a ring flashes it white and plays its note.
#include <array>
#include <string>
#include <vector>

#include "kit/touchable.h"
#include "platform/gfx/types.h"

namespace game {

inline constexpr double kRingSpacing = 50;
inline constexpr double kRingGrowth = 0.3;

// Ring colours by palette index; new rings take them from the top down.
inline constexpr std::array<int, 10> kRainbowColours{16776960, 16749824, 16711680, 8388736, 7798942,
                                                     255,      4235519,  65535,    65280,   32768};

struct RainbowRing {
  int base = 0;  // its palette colour
  double radius = 0;
  double r = 0, g = 0, b = 0;  // drawn colour by channel; fades back to the base colour
  int drawn_colour() const;
};

class obj_menu_rainbow : public tc::Touchable {
  TC_KIND(obj_menu_rainbow, tc::Touchable)

 public:
  std::array<int, 10> rainbow_arr = kRainbowColours;
  double max_radius = 0;               // half the visible width; the reach of a tap
  std::vector<RainbowRing> draw_list;  // outermost first
  int col_ind = 9;                     // palette index the next new ring takes

  /// Lays out the first rings from the outer edge inwards.
  void on_create() override;
  /// Holds the rainbow on the room's centre line.
  void on_step() override;
  /// Paints the rings, then grows them (rings are born and retired here).
  void on_draw() override;
  /// A tap on a ring flashes it and plays its note.
  void on_mt_global_press() override;
  void on_room_end() override;
  void on_cleanup() override;

  // One frame's growth: every ring fades back and grows, a ring is born at the centre once
  // the innermost is a spacing wide, and the outermost goes once the next one covers it.
  void advance_rings();
  // The ring a touch at distance d from the centre lies on, as a list index; -1 for none.
  int ring_at(double d) const;
  // The palette index of the k-th ring counted from the inside (0 the innermost): its note.
  int note_index(int k) const;
  // "snd_short_menu_1" .. "snd_short_menu_6": the last four colours repeat notes 1 to 4.
  static std::string note_sound(int note_index);

 private:
  void add_ring(double radius);
};

}  // namespace game
