/*
 * Builds the developer room and runs its buttons. obj_debug_key opens the room, whose controller
 * lays out one button per game and the colour switch; the switch in turn creates and destroys the
 * swatches. They work together through the globals: a swatch writes short_color, the grid greys
 * its buttons by it, and a game button sets the partner colour and game number before it changes
 * room. While shorts_debug is 1, choose_color_game skips its roll, which lets the chosen colour
 * carry over to later games.
 */
#include "curriculum/debug_room.h"

#include <algorithm>
#include <initializer_list>

#include "curriculum/colour_table.h"
#include "curriculum/menu.h"
#include "curriculum/menu_globals.h"
#include "curriculum/short_buttons.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/view.h"

namespace game {

TC_REGISTER_KIND(obj_debug_shorts);
TC_REGISTER_KIND(obj_btn_debug);
TC_REGISTER_KIND(obj_debug_shorts_col);
TC_REGISTER_KIND(obj_debug_btn_col);
TC_REGISTER_KIND(obj_debug_prog);
TC_REGISTER_KIND(obj_debug_key);

namespace {
constexpr int kGridColumns = 5;
constexpr int kGridGames = 55;
// The side column starts at row 7, so its four games, 55 to 58, end at row 10, level with the
// grid's last row.
constexpr int kGridSideRow = 7;
constexpr int kBlackText = 0;
constexpr int kOnColour = 32768, kOffColour = 255;
constexpr int kTintRotation = 32768, kTintSpecial = 65535, kNoTint = 16777215;
constexpr int kChosenColour = 7927039;

bool in(std::initializer_list<int> set, int v) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

tc::FontId debug_font() { return tc::renderer().create_font(14); }

void debug_text(double x, double y, const std::string& text, int colour) {
  tc::Renderer& r = tc::renderer();
  r.set_font(debug_font());
  r.set_text_align(tc::HAlign::Left, tc::VAlign::Top);
  r.draw_text(x, y, text, 1, 1, 0, colour);
  // Puts the default font back so that later text is not drawn in the debug font.
  r.set_font(tc::kDefaultFont);
}

// Takes the centre and full size: 40 by 40 at (100, 100) fills 80 to 120 both ways.
void fill_centred(double x, double y, double w, double h, int colour) {
  tc::renderer().fill_rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, colour);
}

int gear_picture() { return loadSprite("UI/debug/gear.png", "spr_gear"); }
}  // namespace

// The grid reads these lists and not those of is_excluded, so a change to one does not reach the
// other.
bool debug_greyed(int colour, int game) {
  switch (colour) {
    case kWhite: return in({1, 2, 10, 14, 17, 20, 29, 36, 38, 51}, game);
    case kBlack: return in({1, 2, 3, 9, 14, 20}, game);
    case kGrey: return in({9, 51}, game);
    case kBrown: return in({3}, game);
    case kYellow: return in({19}, game);
    case kLightBlue:
    case kLightBlueAlt: return in({17, 29, 51}, game);
    case kGreen: return in({4, 13}, game);
    default: return false;
  }
}

int debug_tint(int game) {
  if (in({0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 13, 14, 17, 19, 20,
          21, 26, 28, 29, 35, 36, 38, 41, 43, 45, 46, 50, 51, 53, 54},
         game))
    return kTintRotation;
  if (in({37, 52}, game)) return kTintSpecial;
  return kNoTint;
}

void rm_sdebug_create() {
  // Comes first because the controller places the colour switch by the view globals as soon as it
  // is created.
  setup_view();
  tc::create<obj_debug_shorts>(-500, -500, 0);
}

// ---- the grid ----

void obj_debug_shorts::on_create() {
  visible = false;
  for (int i = 0; i < kDebugGames; ++i) {
    // Game 13 falls in column 3 of row 2, at x 70 + 240 = 310 and y 150 + 160 = 310.
    double bx = 70 + 80 * (i % kGridColumns), by = 150 + 80 * (i / kGridColumns);
    // The games past the grid's 55 stand in a sixth column beside its last rows, so that no
    // button of the grid moves and the colour swatches above stay clear.
    if (i >= kGridGames) {
      bx = 70 + 80 * kGridColumns;
      by = 150 + 80 * (kGridSideRow + i - kGridGames);
    }
    auto b = tc::create<obj_btn_debug>(bx, by, -10);
    const int room = short_room_by_number(i);
    // A number without a room leaves `rm` at its default, rm_sdebug, so pressing that button leads
    // back to this room.
    if (room != tc::kNoRoom) b->rm = room;
    b->rm_num = i;
  }
  tc::create<obj_debug_shorts_col>(global.view_x_end - 40 + global.view_x, global.view_y + 150,
                                   -2001);
  // Without a controller the back button leads to the menu and saves nothing.
  tc::create<obj_short_btn_back>(70, 70, -10);
}

void obj_btn_debug::on_create() {
  btn_auto_align = 0;
  // The button also serves outside the debug room, where it is smaller and, as on_draw returns
  // early there, gets no label, greying or tint.
  const double s = tc::world().current_room() == rm_sdebug ? 0.8 : 0.6;
  image_xscale = image_yscale = s;
  sprite_index = loadSprite("UI/debug/btn_debug.png", "spr_btn_debug");
}

void obj_btn_debug::on_user(int n) {
  if (n != kBtnAction) return;
  // Cleared first so that a partner left from an earlier game does not reach one that uses a
  // single colour.
  global.short_second_color = kNoColour;
  if (rm == rm_short(kTwoColourGame))
    global.short_second_color = get_second_col(global.short_color, tc::rng());
  // A restart of this game takes its own entry out of the queue, not the menu's choice's.
  if (rm != rm_sdebug) global.short_game_num = rm_num;
  room_goto_f(rm);
}

void obj_btn_debug::on_draw() {
  obj_btn::on_draw();
  if (tc::world().current_room() != rm_sdebug) return;
  debug_text(x - 25, y + 20, "game_" + std::to_string(rm_num), kBlackText);
  const bool greyed = debug_greyed(global.short_color, rm_num);
  image_alpha = greyed ? 0.5 : 1;
  // A greyed button also stops taking touches. This is worked out on every draw, so choosing
  // another swatch updates the whole grid.
  mt_enable = greyed ? 0 : 1;
  image_blend = debug_tint(rm_num);
}

// ---- the colour switch ----

void obj_debug_shorts_col::on_create() {
  btn_auto_align = 0;
  sprite_index = gear_picture();
  // The switch outlives the room in the global, so a room entered with it on has to show its
  // swatches at once.
  if (global.shorts_debug == 1) create_swatches();
}

void obj_debug_shorts_col::create_swatches() {
  const std::vector<std::string_view> names = all_colour_names();
  for (int i = 0; i < kColourCount; ++i) {
    // Two columns of six: swatch 3 stands at x - 60 + 60 = x and y + 80 + 80 = y + 160.
    auto s = tc::create<obj_debug_btn_col>(x - 60 + 60 * (i % 2), y + 80 + 80 * (i / 2), -2);
    // If the colour list is shorter than the names, the swatch keeps its default value instead of
    // reading past the end.
    if (i < static_cast<int>(global.shorts_all_colors.size())) s->col = global.shorts_all_colors[i];
    s->col_name = std::string(names[i]);
    s->choose_col = s->col == global.short_color ? 1 : 0;
  }
}

void obj_debug_shorts_col::on_user(int n) {
  if (n != kBtnAction) return;
  global.shorts_debug = global.shorts_debug == 1 ? 0 : 1;
  if (global.shorts_debug == 0) {
    tc::world().for_each<obj_debug_btn_col>([](obj_debug_btn_col& s) { tc::destroy(s.self()); });
  } else {
    create_swatches();
  }
}

void obj_debug_shorts_col::on_draw() {
  obj_btn::on_draw();
  const bool on = global.shorts_debug == 1;
  fill_centred(x, y, 40, 40, on ? kOnColour : kOffColour);
  debug_text(on ? x - 10 : x - 11, y - 10, on ? "on" : "off", 0xFFFFFF);
}

// ---- a colour swatch ----

void obj_debug_btn_col::on_create() {
  btn_auto_align = 0;
  sprite_index = gear_picture();
}

void obj_debug_btn_col::on_user(int n) {
  if (n != kBtnAction) return;
  // All marks are cleared, this one's included, before its own is set, so just one swatch is
  // marked.
  tc::world().for_each<obj_debug_btn_col>([](obj_debug_btn_col& s) { s.choose_col = 0; });
  choose_col = 1;
  // Value and name are set together, as set_target does in the game choice, so the two stay in
  // step.
  global.short_color = col;
  global.short_color_name = col_name;
}

void obj_debug_btn_col::on_draw() {
  obj_btn::on_draw();
  // Drawn before the swatch itself, 10 wider and 10 higher, so it shows as a border 5 wide.
  if (choose_col == 1) fill_centred(x, y, 60, 80, kChosenColour);
  fill_centred(x, y, 50, 70, col);
}

// ---- the progress overlay ----

void obj_debug_prog::on_draw_gui() {
  const int room = tc::world().current_room();
  if (room == rm_menu || room == rm_sdebug || room == rm_parental || room == rm_langSel) return;
  const int n = static_cast<int>(global.col_pool.size());
  if (n == 0) return;
  tc::renderer().fill_rect(415, 13, 555, 35 + 20 * (n - 1), 8421376, 65280, 65280, 8421376);
  const auto& colors = global.shorts_map.colors;
  // Only the size of the last pool is used; the figures come from the present record. The second
  // bound covers a record that has fewer entries than that pool.
  for (int f = 0; f < n && f < static_cast<int>(colors.size()); ++f) {
    const ColourEntry& e = colors[f];
    debug_text(340, 13 + 20 * f, std::to_string(e.col_reminder_cnt), kBlackText);
    debug_text(355, 13 + 20 * f, "/", kBlackText);
    debug_text(365, 13 + 20 * f, std::to_string(e.col_learn_prog), kBlackText);
    // The bar starts 10 wide so that progress 0 can still be seen; 0.7 ends at 445 + 70 = 515, and
    // full progress at 545, inside the panel's edge at 555.
    tc::renderer().fill_rect(435, 20 + 20 * f, 445 + 100 * e.col_learn_prog, 30 + 20 * f, e.col);
  }
}

// ---- the Space key ----

void obj_debug_key::on_create() {
  // Persistence carries the listener over room changes, so one instance is enough for the run.
  persistent = true;
  visible = false;
}

void obj_debug_key::on_key_press(int key) {
  if (key != tc::kKeySpace || global.os_type != 0) return;
  // The debug room and the games it starts run on what the menu's first visit prepares (the
  // progress record above all); before that visit there is nothing for them to play with.
  if (menu_global().shorts_game_end != 1) {
    tc::debug_log("debug room: not before the menu has been entered once");
    return;
  }
  // Goes only if the world knows the debug room; otherwise the key does nothing.
  if (tc::world().room(rm_sdebug)) room_goto_f(rm_sdebug);
}

}  // namespace game
