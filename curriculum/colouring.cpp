/*
 * Serves colouring scenes with fixed tables and with a count of the pixels in each region. The
 * lookups search small constant arrays and report a miss as an empty optional, or as 0 for a
 * scene's category. The intro colour text and the list of palette values are built on first use
 * and then shared. __gen_pix_count runs the other path: it draws an instance to a surface, reads
 * the pixels back, has pix_count_block turn them into a block and pix_count_name name it, and
 * writes the file.
 */
#include "curriculum/colouring.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "platform/storage/storage.h"

namespace game {

namespace {

// Values carry red in the low byte: yellow, 62207, is 0x00F2FF, that is red 255, green 242, blue
// 0.
struct PaletteColour {
  int value;
  const char* name;
};

// The colouring palette, in its own order. "english_violet " keeps its trailing blank: a
// scene's saved colours name it so.
constexpr std::array<PaletteColour, 36> kPalette = {{
    {12333924, "indigo"},       {16742337, "violet"},       {13931007, "pink"},
    {7542742, "magenta"},       {3490034, "red"},           {9540095, "light_red"},
    {2194684, "orange"},        {62207, "yellow"},          {8579578, "sand"},
    {90377, "dark_green"},      {2995737, "green"},         {6421364, "lime"},
    {15369056, "blue"},         {12172307, "turqoise"},     {16707228, "light_blue"},
    {3228555, "brown"},         {5807046, "tan"},           {13824252, "flesh"},
    {2039583, "black"},         {11380127, "gray"},         {15458277, "white"},
    {3932774, "tyrian_purple"}, {6044758, "english_violet "}, {13382297, "orchid"},
    {273502, "gingerbread"},    {200859, "lipstick"},       {15058430, "blush_pink"},
    {155857, "marmalade"},      {1233151, "banana"},        {7667199, "butter"},
    {2118475, "army_green"},    {7915600, "paris_green"},   {3734704, "chartreuse"},
    {12726824, "lapis"},        {9591296, "imperial_blue"}, {12689522, "air_blue"},
}};

struct Hint {
  int region;
  HelpPos pos;
};

// These repeat the palette's own blue, green, yellow and red, so get_color_name finds a name for
// every hint colour. A change to one of those palette values has to be made here too.
constexpr int kBlue = 15369056, kGreen = 2995737, kYellow = 62207, kRed = 3490034;

// Each region stands once, as the search stops at the first match. None of them is in
// kIntroColoured, and a region added here must stay out of that table.
constexpr std::array<Hint, 18> kHints = {{
    {0, {kBlue, 371, 223}},    {2, {kGreen, 345, 298}},  {4, {kYellow, 475, 405}},
    {5, {kGreen, 684, 303}},   {7, {kRed, 432, 270}},    {9, {kGreen, 294, 302}},
    {10, {kRed, 40, 298}},     {11, {kRed, 263, 277}},   {12, {kGreen, 59, 202}},
    {13, {kGreen, 226, 177}},  {14, {kYellow, 163, 301}}, {15, {kBlue, 344, 533}},
    {18, {kRed, 56, 492}},     {20, {kYellow, 148, 367}}, {22, {kGreen, 401, 416}},
    {23, {kRed, 610, 474}},    {37, {kBlue, 158, 346}},  {59, {kRed, 381, 318}},
}};

// The regions that start coloured in the introduction scene; those the hints point at start
// uncoloured, for the child to fill.
constexpr std::array<std::pair<int, int>, 11> kIntroColoured = {{
    {1, 62207},     {3, 5807046},  {6, 15458277}, {8, 2995737},  {16, 90377},    {17, 15369056},
    {19, 9540095},  {21, 3490034}, {24, 13931007}, {25, 11380127}, {26, 12333924},
}};

struct SceneType {
  const char* name;
  int type;
};

// Categories: 0 animals, 1 vehicles, 2 places, 3 characters, 4 the sea, 5 tales; the four
// numbered prefixes are the series of the numbered scenes.
constexpr std::array<SceneType, 67> kSceneTypes = {{
    {"cat", 0},         {"dog", 0},          {"cow", 0},         {"horse", 0},
    {"pig", 0},         {"sheep", 0},        {"goat", 0},        {"duck", 0},
    {"hen", 0},         {"rabbit", 0},       {"fox", 0},         {"bear", 0},
    {"lion", 0},        {"tiger", 0},        {"elephant", 0},    {"giraffe", 0},
    {"zebra", 0},       {"monkey", 0},       {"car", 1},         {"bus", 1},
    {"truck", 1},       {"tractor", 1},      {"train", 1},       {"plane", 1},
    {"boat", 1},        {"bicycle", 1},      {"rocket", 1},      {"helicopter", 1},
    {"fire_engine", 1}, {"digger", 1},       {"farm", 2},        {"castle", 2},
    {"house", 2},       {"garden", 2},       {"beach", 2},       {"forest", 2},
    {"city", 2},        {"playground", 2},   {"zoo", 2},         {"school", 2},
    {"princess", 3},    {"knight", 3},       {"pirate", 3},      {"clown", 3},
    {"robot", 3},       {"fairy", 3},        {"wizard", 3},      {"astronaut", 3},
    {"cook", 3},        {"doctor", 3},       {"fish", 4},        {"whale", 4},
    {"octopus", 4},     {"crab", 4},         {"turtle", 4},      {"dolphin", 4},
    {"seahorse", 4},    {"starfish", 4},     {"dragon", 5},      {"unicorn", 5},
    {"dinosaur", 5},    {"mermaid", 5},      {"monster", 5},     {"0_", 0},
    {"2_", 2},          {"5_", 5},           {"7_", 3},
}};

// The surface is 1024 pixels square, and the block happens to be 1024 bytes; the two sizes are
// independent. The 200 counts fill 200 * 4 = 800 bytes of the block and leave 224 at zero.
constexpr int kPixSide = 1024;
constexpr size_t kBlockBytes = 1024;
constexpr int kCountedRegions = 200;
constexpr uint32_t kHitBase = 16777472;  // n / 255 for a hit pixel

std::string hex_of(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a byte of 128 or more held in a signed char would shift to a
  // negative index. The character "{" is 0x7b and becomes "7b".
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

}  // namespace

const std::string& intro_colors() {
  static const std::string text = [] {
    nlohmann::json map = nlohmann::json::object();
    // Every region is entered as uncoloured first and the coloured ones overwrite theirs, so the
    // order of the two loops matters. The keys are text and the JSON object sorts them as text, so
    // "10" comes before "2" in the result.
    for (int r = 0; r < kIntroRegions; ++r) map[std::to_string(r)] = kUncoloured;
    for (const auto& [region, colour] : kIntroColoured) map[std::to_string(region)] = colour;
    return hex_of(map.dump());
  }();
  return text;
}

int dravel_get_type(const std::string& scene_name) {
  for (const SceneType& s : kSceneTypes)
    if (scene_name == s.name) return s.type;
  // An unknown name gets the same answer as an animal; the caller cannot tell the two apart.
  return 0;
}

int dravel_type_count() { return static_cast<int>(kSceneTypes.size()); }

std::optional<HelpPos> intro_help_pos(int region) {
  for (const Hint& h : kHints)
    if (h.region == region) return h.pos;
  return std::nullopt;
}

// kUncoloured is not a palette value, so a region still uncoloured has no name here. Names are
// returned as stored, with the trailing blank of "english_violet ".
std::optional<std::string> get_color_name(int value) {
  for (const PaletteColour& c : kPalette)
    if (c.value == value) return std::string(c.name);
  return std::nullopt;
}

const std::vector<int>& palette_values() {
  static const std::vector<int> values = [] {
    std::vector<int> v;
    for (const PaletteColour& c : kPalette) v.push_back(c.value);
    return v;
  }();
  return values;
}

std::vector<uint8_t> pix_count_block(const std::vector<uint8_t>& rgba) {
  std::array<uint32_t, 255> counts{};
  // The i + 3 test drops an incomplete last pixel, and an empty picture gives a block of zeros.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const uint32_t n = static_cast<uint32_t>(rgba[i]) | static_cast<uint32_t>(rgba[i + 1]) << 8 |
                       static_cast<uint32_t>(rgba[i + 2]) << 16 |
                       static_cast<uint32_t>(rgba[i + 3]) << 24;
    // A pixel with red 7, green 255, blue 0 and alpha 255 reads as 0xFF00FF07; divided by 255 that
    // is 16777472 with remainder 7, so region 7 gains one. Red 255 would raise the quotient by one
    // and is not counted. The remainder is at most 254, which fits the 255 counters.
    if (n / 255 == kHitBase) ++counts[n % 255];
  }
  std::vector<uint8_t> block(kBlockBytes, 0);
  for (int r = 0; r < kCountedRegions; ++r)
    for (int b = 0; b < 4; ++b) block[static_cast<size_t>(r) * 4 + b] = (counts[r] >> (8 * b)) & 255;
  return block;
}

std::string pix_count_name(const std::string& scene, int scenarios_n) {
  std::string name = "pc_" + scene;
  // rfind with position 0 tests only the start of the name. Scene "sc_farm" with 3 gives
  // "pix_cnt/pc_sc_farm_3", and "cat" gives "pix_cnt/pc_cat".
  if (scene.rfind("sc_", 0) == 0) name += "_" + std::to_string(scenarios_n);
  return "pix_cnt/" + name;
}

void __gen_pix_count(tc::Instance& inst, tc::SurfaceId& tap_surf) {
  tc::Renderer& r = tc::renderer();
  // The surface is kept in the caller's variable and used again on the next call; it is made anew
  // when it no longer exists.
  if (tap_surf == tc::kNoSurface || !r.surface_exists(tap_surf))
    tap_surf = r.create_surface(kPixSide, kPixSide);
  if (tap_surf == tc::kNoSurface) return;
  // The hit drawing: this game has no scene whose regions carry their index in their
  // colours, so the instance is drawn as it is.
  r.set_target(tap_surf);
  // Clearing to alpha 0 makes untouched pixels read as 0, which belongs to no region. An instance
  // without a picture therefore still saves a block, with all counts zero.
  r.clear(tc::kBlack, 0);
  if (inst.sprite_index != tc::kNoPicture && r.picture_exists(inst.sprite_index))
    r.draw_sprite(inst.sprite_index, inst.image_index, inst.x, inst.y,
                  inst.image_xscale, inst.image_yscale, inst.image_angle, inst.image_blend,
                  inst.image_alpha);
  r.reset_target();
  const tc::PictureId pic = r.picture_from_surface(tap_surf, 0, 0, kPixSide, kPixSide);
  const tc::Image pixels = r.read_picture(pic);
  // The picture is only a bridge for reading the surface; without this each call would leave one
  // behind.
  r.free_picture(pic);
  const std::vector<uint8_t> block = pix_count_block(pixels.rgba);

  const std::string name = pix_count_name(global.scene, global.scenarios_n);
  // Cuts at the first slash, the one after "pix_cnt". A slash inside the scene name stays in
  // `file`, where the check below can see it.
  const std::string file = name.substr(name.find('/') + 1);
  if (!tc::is_plain_file_name(file)) {
    tc::debug_log("pix count: no file for the scene \"" + global.scene + "\"");
    return;
  }
  const std::filesystem::path folder = tc::storage().save_dir() / "pix_cnt";
  std::error_code ec;
  // With the error code this overload reports a failure without throwing, and a folder that
  // already exists is no error.
  std::filesystem::create_directories(folder, ec);
  tc::write_atomic(folder / file,
                   std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  tc::debug_log("Save PIX CNT buff");
}

}  // namespace game
