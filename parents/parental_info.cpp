/*
 * Shows a scrollable list of colours with the progress made in each. The room's creation function
 * places the back button, the list and the strip beside it, and the list creates one row per entry
 * of global.shorts_map.colors. The list and the strip can both be dragged: in each step the
 * dragged one clamps its offset, moves the rows and writes the negated value to the other, which
 * keeps the two in agreement. Each row clips its own drawing to the list band.
 */
#include "parents/parental_info.h"

#include <algorithm>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "shell/draw_utils.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/swap_room.h"
#include "shell/view.h"

namespace game {
inline namespace parents {

TC_REGISTER_KIND(obj_btnBackInfo);
TC_REGISTER_KIND(obj_parent_info_control);
TC_REGISTER_KIND(obj_scroll_info);
TC_REGISTER_KIND(obj_color_info);

namespace {
constexpr double kBackScale = 0.8;
constexpr double kListWidth = 510, kListHeight = 850;
constexpr double kStripWidth = 40, kStripHeight = 780;
constexpr double kRowX = 100, kRowTop = 240, kRowPitch = 100;
constexpr int kFirstNameSlot = 67;
constexpr double kBandTop = 180, kBandBottom = 1000, kBandRight = 575;
constexpr double kStarsLeft = 100, kStarsBand = 300;
constexpr int kStarCount = 5;
constexpr double kFirstStarDx = 130, kStarPitch = 60;

void draw_picture(int picture, double x, double y, int colour = tc::kWhite) {
  if (picture == tc::kNoPicture || !tc::renderer().picture_exists(picture)) return;
  tc::renderer().draw_sprite(picture, 0, x, y, 1, 1, 0, colour);
}

}  // namespace

void rm_parental_info_create() {
  setup_view();
  tc::create<obj_btnBackInfo>(90, 90, -10);
  tc::create<obj_parent_info_control>(0, 180, 0);
  tc::create<obj_scroll_info>(520, 200, 0);
}

void place_info_rows(double offset) {
  // Counts from ystart and not from the current y, so repeated calls do not add up: a row that
  // starts at 340 stands at 240 for offset -100, however often this runs.
  tc::world().for_each<obj_color_info>([&](obj_color_info& r) { r.y = r.ystart + offset; });
}

// The 300 units cover five stars of 60 each, so progress 0.5 shows two and a half. For a row at x
// 100, y 190 that gives 200 to 350 across and 180 to 240 down, the top being cut at the band. A
// row wholly above or below the band gets a box of no height.
tc::HitRect info_star_clip(double x, double y, double progress) {
  return {x + kStarsLeft, std::clamp(y - 50, kBandTop, kBandBottom),
          x + kStarsLeft + kStarsBand * progress, std::clamp(y + 50, kBandTop, kBandBottom)};
}

// Averages each 8-bit channel with 0 or 255, rounding down: 200 becomes 100, and the 0 of the
// black row becomes 127. All three channels are treated alike, so their order does not matter.
int info_name_tint(int colour, const std::string& name) {
  const int toward = name == "black" ? 255 : 0;
  int out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = (colour >> shift) & 0xFF;
    out |= ((c + toward) / 2) << shift;
  }
  return out;
}

// ---- back button ----

void obj_btnBackInfo::on_create() {
  image_xscale = image_yscale = kBackScale;
  track_back_key = true;
  sprite_index = loadSprite("UI/parents/btn_back.png", "spr_btn_back_parental");
}

void obj_btnBackInfo::on_user(int n) {
  if (n == kBtnAction) room_goto_f(rm_menu);
}

void obj_btnBackInfo::on_back_key() {
  // While a room swap is running the key is ignored, so it cannot ask for a second change.
  if (tc::exists<obj_swap_room>()) return;
  event_user(kBtnAction);
}

// ---- the list ----

void obj_parent_info_control::on_create() {
  mt_enable = 1;
  mt_global = 1;
  spr_scrol_line = loadSprite("UI/info/scroll_1.png", "spr_parent_info_scrol_line");
  spr_scrol_btn = loadSprite("UI/info/scroll_3.png", "spr_parent_info_scrol_btn");
  loadSprite("UI/info/slot_line.png", "spr_parent_info_line");
  loadSprite("UI/info/slot_0_shadow.png", "spr_parent_info_shadow");
  loadSprite("UI/info/star_0.png", "spr_parent_info_star_0");
  loadSprite("UI/info/star_1.png", "spr_parent_info_star_1");
  drag = 0;
  prev_y = 0;
  offset = 0;
  scr_spd = 0;

  const auto& colors = global.shorts_map.colors;
  for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
    tc::Ref<obj_color_info> row = instance_create<obj_color_info>(kRowX, kRowTop + kRowPitch * i);
    obj_color_info* r = row.get();
    if (!r) continue;
    r->color = colors[i].col;
    r->color_name = colors[i].col_name;
    r->color_progress = colors[i].col_learn_prog;
    // Names are matched by position: colour 0 takes slot 67, colour 1 slot 68, so the colours must
    // stay in the order of the text pictures. Past the end of spr_text the row simply has no name
    // picture.
    const int slot = kFirstNameSlot + i;
    r->spr_color_name =
        slot < static_cast<int>(global.spr_text.size()) ? global.spr_text[slot] : tc::kNoPicture;
  }
}

void obj_parent_info_control::on_mt_press() {
  // Only one of the list and the strip may drag at a time, or both would move the rows and
  // overwrite each other's offset.
  if (tc::Ref<obj_scroll_info> h = tc::world().first<obj_scroll_info>(); h && h->drag == 1) return;
  drag = 1;
  // Taking the press position as the start keeps the list from jumping in the first step.
  prev_y = mt_mouse_y;
}

void obj_parent_info_control::on_mt_global_release() { drag = 0; }

void obj_parent_info_control::on_step() {
  if (drag != 1) return;
  tc::Ref<obj_scroll_info> handle = tc::world().first<obj_scroll_info>();
  if (handle && handle->drag == 1) return;
  scr_spd = mt_mouse_y - prev_y;
  // Movement past an end is dropped, not saved up: from -400 a move of -20 stops at -405, and a
  // move of 10 back then gives -395 at once.
  offset = std::clamp(offset + scr_spd, -kInfoScrollLimit, 0.0);
  prev_y = mt_mouse_y;
  place_info_rows(offset);
  if (handle) handle->offset = -offset;
}

void obj_parent_info_control::on_draw() {
  draw_picture(spr_scrol_line, 540, 592);
  // Offset 0 puts the handle at y 230 and -405 puts it at 955; half-way, -202.5 gives 592.5.
  draw_picture(spr_scrol_btn, 540, 230 + 725 * (offset / -kInfoScrollLimit));
}

tc::HitRect obj_parent_info_control::mt_bbox() const {
  return {x, y, x + kListWidth, y + kListHeight};
}

// ---- the handle's strip ----

void obj_scroll_info::on_create() {
  mt_enable = 1;
  mt_global = 1;
}

void obj_scroll_info::on_mt_press() {
  if (tc::Ref<obj_parent_info_control> l = tc::world().first<obj_parent_info_control>();
      l && l->drag == 1)
    return;
  drag = 1;
  prev_y = mt_mouse_y;
}

void obj_scroll_info::on_mt_global_release() { drag = 0; }

void obj_scroll_info::on_step() {
  if (drag != 1) return;
  tc::Ref<obj_parent_info_control> list = tc::world().first<obj_parent_info_control>();
  if (list && list->drag == 1) return;
  scr_spd = mt_mouse_y - prev_y;
  // The sign is opposite to the list's: pulling down by 10 here adds 10 to this offset and moves
  // the rows up by 10.
  offset = std::clamp(offset + scr_spd, 0.0, kInfoScrollLimit);
  prev_y = mt_mouse_y;
  place_info_rows(-offset);
  if (list) list->offset = -offset;
}

tc::HitRect obj_scroll_info::mt_bbox() const {
  return {x, y, x + kStripWidth, y + kStripHeight};
}

// ---- a row ----

void obj_color_info::on_create() {
  sprite_index = loadSprite("UI/info/slot_0_0.png", "spr_parent_info_col");
}

void obj_color_info::on_draw() {
  tc::Renderer& r = tc::renderer();
  clip_to_rect(0, kBandTop, kBandRight, kBandBottom, 10);
  draw_picture(named_picture("spr_parent_info_shadow"), x + 3, y + 3);
  draw_picture(sprite_index, x, y, color);
  draw_picture(named_picture("spr_parent_info_line"), x, y);
  draw_picture(spr_color_name, x, y, info_name_tint(color, color_name));
  const int empty = named_picture("spr_parent_info_star_0");
  for (int i = 0; i < kStarCount; ++i) draw_picture(empty, x + kFirstStarDx + kStarPitch * i, y);

  const tc::HitRect stars = info_star_clip(x, y, color_progress);
  // The full stars go over the empty ones already drawn, and this narrower clip hides the part not
  // yet earned.
  clip_to_rect(stars.left, stars.top, stars.right, stars.bottom, 1);
  const int full = named_picture("spr_parent_info_star_1");
  for (int i = 0; i < kStarCount; ++i) draw_picture(full, x + kFirstStarDx + kStarPitch * i, y);
  r.reset_shader();
}

}  // namespace parents
}  // namespace game
