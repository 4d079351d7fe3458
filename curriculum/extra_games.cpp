/*
 * Runs a room where a cartridge is dragged into a console to bring up a play button, and keeps a
 * count per game in a stored map. The room's creation makes the controller, which takes the game
 * names from extra_map and creates the cartridges, the console, the button and the hint hand. A
 * press claims a cartridge through one_is_pressed, the release chooses the slot or home and starts
 * the flight, and the end of the flight drops the claim. The console's my_cartridg and the
 * button's vis have to change together, on insertion and on removal. The functions that write
 * counts save the file first and then refresh extra_map from it.
 */
#include "curriculum/extra_games.h"

#include <algorithm>
#include <climits>

#include "curriculum/menu_globals.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/storage/storage.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/view.h"

namespace game {

namespace {
constexpr int kExtraGames = 9;
constexpr int kFinishedCount = 4;
constexpr double kFlySpeed = 35;
// Added to the right and bottom edges of the back button's box, the two sides that face the room.
constexpr double kBackButtonClearance = 30;
constexpr int kHintDelay = 60;

// What the file holds now, falling back to the map in memory when it cannot be read.
void read_back(const tc::Map& written) {
  // Memory follows whatever load returns, even where that differs from the map just written.
  auto back = tc::storage().maps().load(kExtraGamesFile);
  if (!back) tc::debug_log(std::string(kExtraGamesFile) + ": did not read back; kept in memory");
  menu_global().extra_map = back ? *back : written;
}
}  // namespace

std::vector<std::string> extra_game_names() {
  std::vector<std::string> out;
  for (int i = 1; i <= kExtraGames; ++i) out.push_back("game" + std::to_string(i));
  return out;
}

void create_extra_games_file() {
  tc::ProtectedMaps& maps = tc::storage().maps();
  const std::vector<std::string> names = extra_game_names();
  tc::Map m = tc::Map::object();
  m["extra_names"] = names;
  // The names are saved alone and read back first. If that load fails, m still holds the names, so
  // the current game and the zero counts are added to a usable map before the second save.
  maps.save(kExtraGamesFile, m);
  if (auto back = maps.load(kExtraGamesFile)) m = *back;
  m["cur_extra"] = names.front();
  for (const std::string& name : names) m[name] = 0;
  maps.save(kExtraGamesFile, m);
  read_back(m);
}

bool extra_game_progress(const std::string& name) {
  const tc::Map& m = menu_global().extra_map;
  // A map that is no object, an unknown name or a value that is no number counts as not finished.
  // The contains check must come before m[name], because m is const and a lookup cannot add the
  // key.
  if (!m.is_object() || !m.contains(name) || !m[name].is_number()) return false;
  return m[name].get<double>() == kFinishedCount;
}

void extra_progress_change(const std::string& name) {
  tc::ProtectedMaps& maps = tc::storage().maps();
  // A file that does not load, or does not hold an object, is replaced by an empty object, so
  // writing m[name] below is valid.
  tc::Map m = maps.load(kExtraGamesFile).value_or(tc::Map::object());
  if (!m.is_object()) m = tc::Map::object();
  // A stored 3 becomes 4, while an absent name or a value that is no number starts at 1.
  const bool counted = m.contains(name) && m[name].is_number();
  // A stored count out of range (1e300, 2147483647) is clamped before it is counted on.
  m[name] = counted ? tc::clamped_int_at(m, name, 0, INT_MAX - 1, 0) + 1 : 1;
  maps.save(kExtraGamesFile, m);
  read_back(m);
}

// The room draws no progress, so there is nothing to draw.
void extra_progress_draw() {}

// ---- the room ----

namespace {
std::vector<std::string> names_in_map() {
  const tc::Map& m = menu_global().extra_map;
  std::vector<std::string> names;
  if (m.is_object() && m.contains("extra_names") && m["extra_names"].is_array()) {
    for (const auto& n : m["extra_names"])
      if (n.is_string()) names.push_back(n.get<std::string>());
  }
  // The controller reads names[0] to names[8], so a shorter list would be read past its end.
  // Entries that are not strings were skipped above, so eight strings and a number also bring back
  // the default list.
  if (names.size() < static_cast<size_t>(kExtraGames)) {
    tc::debug_log("extra games: no game list in memory; the nine default names are used");
    return extra_game_names();
  }
  return names;
}

tc::HitRect instance_box(const tc::Instance& i) { return tc::picture_hit_rect(i.sprite_index, i); }

// The hint of this room points without a word and leaves the music as it is.
void extra_drag_hint(double x, double y, double x_dest, double y_dest) {
  if (help_hand()) call_short_help_hand("", x, y, x_dest, y_dest);
}

void extra_hint_ends() {
  hide_short_help_hand();
  if (auto control = tc::world().first<obj_extra_control>()) control->first_press = 1;
}
}  // namespace

void rm_extra_create() {
  setup_view();
  const tc::Room& room = tc::world().current();
  // In a room of 575 by 1024 the controller stands at 287.5, 582. Its on_create takes x as the
  // centre of the scene and puts the hint hand at x, y.
  tc::create<obj_extra_control>(room.width / 2.0, room.height / 2.0 + 70, 0);
  // Without a controller the back button leads to the menu and saves nothing.
  tc::create<obj_short_btn_back>(70, 70, -1);
}

void obj_extra_control::on_create() {
  const double s = global.g_scale;
  FrameworkGlobals& fg = framework_global();
  fg.g_x = x;
  // At g_scale 1 this gives 600, which puts the two cartridge rows at 230 and 320, the play button
  // at 500 and the console at 930.
  fg.g_y = 280 + 320 * s;
  const double g_x = fg.g_x, g_y = fg.g_y;
  const std::vector<std::string> names = names_in_map();
  double row_x[2] = {g_x - 180 * s, g_x - 150 * s};
  const double row_y[2] = {g_y - 370 * s, g_y - 280 * s};
  for (int i = 0; i < kExtraGames; ++i) {
    // Indices 0 to 4 fill the upper row and 5 to 8 the lower one; row_x keeps the next free place
    // of each row separately.
    const int row = i < 5 ? 0 : 1;
    auto c = tc::create<obj_extra_cartridg>(row_x[row], row_y[row], -10);
    c->sprite_index = loadSprite("extra_games/cartridge_" + std::to_string(i + 1) + ".png",
                                 "spr_extra_cartridg_1" + std::to_string(i + 1));
    c->image_xscale = c->image_yscale = s;
    c->name = names[i];
    c->open = 1;
    // The width can be asked for only once sprite_index is set, so the picture is loaded before
    // the row moves on.
    const double drawn_width = tc::renderer().picture_width(c->sprite_index) * s;
    row_x[row] += (drawn_width + 20) * s;
  }
  tc::create<obj_extra_play_btn>(g_x, g_y - 100 * s, -5);
  tc::create<obj_extra_dendi>(g_x, g_y + 330 * s, 0);
  tc::create<obj_short_hand_help>(x, y, -1000);
  first_press = 0;
  alarm[0] = kHintDelay;
  bg = loadSprite("extra_games/bg.png", "spr_extra_bg");
}

void obj_extra_control::on_alarm(int n) {
  if (n != 0) return;
  auto console = tc::world().first<obj_extra_dendi>();
  obj_extra_cartridg* first_open = nullptr;
  // The loop visits every cartridge, and the null check keeps the first open one. Without an open
  // cartridge or a console no hint is shown.
  tc::world().for_each<obj_extra_cartridg>([&](obj_extra_cartridg& c) {
    if (!first_open && c.open == 1) first_open = &c;
  });
  if (console && first_open)
    extra_drag_hint(first_open->x, first_open->y, console->x, console->y - 20);
}

void obj_extra_control::on_draw() {
  if (!picture_exists(bg)) return;
  const double s = global.g_scale * 1.1;
  const FrameworkGlobals& fg = framework_global();
  tc::renderer().draw_sprite(bg, 0, fg.g_x, fg.g_y - 100 * global.g_scale, s, s);
}

// ---- the console ----

void obj_extra_dendi::on_create() {
  sprite_index = loadSprite("extra_games/pristavka.png", "spr_extra_pristavka");
  image_xscale = image_yscale = 0.5 * global.g_scale;
}

// ---- a cartridge ----

void obj_extra_cartridg::on_mt_press() {
  if (open != 1) return;
  bool busy = false;
  // The scan includes this cartridge, so nothing can be picked up while any cartridge is held or
  // still flying, not even the flying one itself.
  tc::world().for_each<obj_extra_cartridg>(
      [&](obj_extra_cartridg& c) { busy = busy || c.one_is_pressed == 1; });
  if (busy) return;
  one_is_pressed = 1;
  obj_drag::on_mt_press();
  extra_hint_ends();
  // Taking the cartridge out must empty the slot at once. If my_cartridg stayed set, the release
  // would find the console occupied and send the cartridge home even when dropped back on it.
  if (in_dendi == 1) {
    in_dendi = 0;
    if (auto console = tc::world().first<obj_extra_dendi>()) console->my_cartridg = nullptr;
    if (auto play = tc::world().first<obj_extra_play_btn>()) play->vis = 0;
  }
}

void obj_extra_cartridg::on_step() {
  if (md != 1) return;
  x = mt_mouse_x + md_x;
  y = mt_mouse_y + md_y;
  // The picture's box is kept in view, not just its position. With the box top at 40 and the view
  // starting at 60, y grows by 20. When the box is too high or too wide for the view, the top or
  // left edge wins.
  tc::HitRect b = instance_box(*this);
  if (b.top < global.view_y)
    y += global.view_y - b.top;
  else if (b.bottom > global.view_y_end)
    y -= b.bottom - global.view_y_end;
  b = instance_box(*this);
  if (b.left < global.view_x)
    x += global.view_x - b.left;
  else if (b.right > global.view_x_end)
    x -= b.right - global.view_x_end;
  if (tc::Ref<obj_short_btn_back> btn = tc::world().first<obj_short_btn_back>()) {
    tc::HitRect keep_clear = instance_box(*btn);
    keep_clear.right += kBackButtonClearance;
    keep_clear.bottom += kBackButtonClearance;
    // The box is measured again because the limits above may have moved the cartridge. Touching
    // edges count as meeting, and the way out is straight down: with the kept area ending at 140
    // and the box top at 120, y grows by 20.
    b = instance_box(*this);
    const bool meets = !b.empty() && !keep_clear.empty() && b.left <= keep_clear.right &&
                       keep_clear.left <= b.right && b.top <= keep_clear.bottom &&
                       keep_clear.top <= b.bottom;
    if (meets) y += keep_clear.bottom - b.top;
  }
}

void obj_extra_cartridg::on_mt_global_release() {
  obj_drag::on_mt_global_release();
  // The release also reaches cartridges that nobody holds; they stop here and stay where they are.
  if (one_is_pressed != 1) return;
  double tx = xstart, ty = ystart;
  auto console = tc::world().first<obj_extra_dendi>();
  // The cartridge's own x, y must lie inside the console's box; overlapping pictures are not
  // enough. The slot is taken and the play button told to show right away, so the fade starts
  // while the cartridge is still flying.
  if (console && !console->my_cartridg && instance_box(*console).contains(x, y)) {
    tx = console->x;
    ty = console->y - 30 * global.g_scale;
    in_dendi = 1;
    console->my_cartridg = tc::ref_cast<obj_extra_cartridg>(self());
    if (auto play = tc::world().first<obj_extra_play_btn>()) play->vis = 1;
  }
  // A path without length never starts, and one_is_pressed would never clear.
  if (tc::approx_eq(x, tx) && tc::approx_eq(y, ty)) x += 1;
  glide_to(tx, ty, kFlySpeed);
}

// Runs after the flight to the slot as well as the flight home, and lets cartridges be pressed
// again.
void obj_extra_cartridg::on_path_end() { one_is_pressed = 0; }

// ---- the play button ----

void obj_extra_play_btn::on_create() {
  btn_auto_align = 0;
  sprite_index = loadSprite("extra_games/btn_play.png", "spr_extra_play");
  image_xscale = image_yscale = 0.4 * global.g_scale;
  image_alpha = 0;
  vis = 0;
  mt_enable = 0;
}

void obj_extra_play_btn::on_step() {
  // Touches are switched off in the first step after vis drops to 0, though the picture needs
  // about ten steps to fade out.
  if (vis == 0) {
    image_alpha = std::max(0.0, image_alpha - 0.1);
    if (tc::approx_le(image_alpha, 0)) image_alpha = 0;
    mt_enable = 0;
    return;
  }
  image_alpha = std::min(1.0, image_alpha + 0.1);
  // Ten additions of 0.1 to 0 give 0.9999999999999999, not 1. Snapping to exactly 1 lets the
  // equality tests below succeed in that step.
  if (tc::approx_ge(image_alpha, 1)) image_alpha = 1;
  mt_enable = image_alpha == 1 ? 1 : 0;
  if (image_alpha == 1) obj_btn::on_step();
}

void obj_extra_play_btn::on_mt_press() {
  // vis can drop to 0 before the next step has cleared mt_enable, so a press in between is turned
  // away here.
  if (vis == 0) return;
  obj_btn::on_mt_press();
}

// No extra game is built, so the play button's action has nothing to start.
void obj_extra_play_btn::on_user(int) {}

// ---- the entrance nothing creates ----

void obj_extra_menu_btn::on_create() {
  btn_auto_align = 0;
  sprite_index = loadSprite("extra_games/btn_extra_game_text.png", "spr_extra_extra_game_text");
}

void obj_extra_menu_btn::on_user(int n) {
  if (n == kBtnAction) room_goto_f(rm_extra);
}

}  // namespace game
