#pragma once
// The helpers of colouring scenes: pictures divided into numbered regions that a child fills
// with colours. They keep a palette of their own, apart from the twelve learning colours.
// No colouring scene stands in this game; the tables are kept whole for one that will.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/types.h"
#include "platform/runtime/instance.h"

namespace game {

inline constexpr int kUncoloured = 16777215;
inline constexpr int kIntroRegions = 128;

// The regions' first colours of the introduction scene: the platform's serialised map of
// 128 entries (region number as text -> colour value), its JSON text written out as
// lower-case hexadecimal digits, two a byte.
const std::string& intro_colors();

// A colouring scene's category, 0 to 5, by its exact name; 0 for a name the table lacks.
int dravel_get_type(const std::string& scene_name);
// How many scene names the table holds.
int dravel_type_count();

// The hint for a region of the introduction scene: the colour it takes and where the hand
// points; nothing for a region without one.
struct HelpPos {
  int colour;
  double x, y;
  bool operator==(const HelpPos&) const = default;
};
std::optional<HelpPos> intro_help_pos(int region);

// The palette colour's name; nothing for a value outside the palette.
std::optional<std::string> get_color_name(int value);
// Every palette value, in the palette's order.
const std::vector<int>& palette_values();

// The pixel counts of a hit picture: a pixel read as a 32-bit little-endian number n counts
// for region n mod 255 when n / 255, rounded down, is 16777472 (0xFF00FF00..0xFF00FFFE);
// the counts of regions 0 to 199 as 32-bit little-endian numbers at the start of a
// 1024-byte block whose rest stays zero.
std::vector<uint8_t> pix_count_block(const std::vector<uint8_t>& rgba);
// Where the block of `scene` is kept: "pix_cnt/pc_" + scene, and "_" + scenarios_n after a
// scene whose name begins with "sc_".
std::string pix_count_name(const std::string& scene, int scenarios_n);

// Draws `inst` into its 1024 x 1024 hit picture (`tap_surf`, made when missing), counts the
// regions and saves the block in the save folder, then writes "Save PIX CNT buff".
void __gen_pix_count(tc::Instance& inst, tc::SurfaceId& tap_surf);

}  // namespace game
