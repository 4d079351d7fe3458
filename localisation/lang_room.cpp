/*
 * Runs the language room: shows a tile per language, downloads the pack of a chosen one and
 * switches the game to it. The controller builds the tiles in user event 0 and holds the download
 * state; tiles, dialog scripts and the cancel button start or stop downloads through it. The
 * result arrives later in on_async, and a download changes current_mod only once it is complete.
 * Tiles and progress bar take turns: start_download removes the tiles, a cancel or an error builds
 * them again. The scroll list moves the tiles when they reach below the view.
 */
#include "localisation/lang_room.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/globals.h"
#include "game/rooms.h"
#include "kit/device_language.h"
#include "localisation/loc_globals.h"
#include "localisation/pack_messages.h"
#include "localisation/text_pictures.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/dialog.h"
#include "shell/rooms.h"
#include "shell/settings.h"
#include "shell/sprites.h"
#include "shell/view.h"

namespace game {

TC_REGISTER_KIND(lang_control);
TC_REGISTER_KIND(obj_btn_lang);
TC_REGISTER_KIND(obj_btn_loc_back);
TC_REGISTER_KIND(obj_btn_lang_menu);
TC_REGISTER_KIND(obj_btn_lang_cancel);
TC_REGISTER_KIND(obj_lang_scroll);

namespace {

// Alarms count frames, so this is five seconds.
constexpr int kNetworkPoll = 5 * tc::kFrameRate;
// The blue byte comes first in these colour values, the red one last.
constexpr int kLabelTint = 0x4A3DE8;  // #E83D4A
constexpr int kLanguageSlot = 29;
constexpr double kTileScale = 1.2;
constexpr double kBarX = 287, kBarY = 515;
constexpr double kCancelBelowBar = 110;
// The back button stands over the tiles that scroll under it; the cancel button lower still,
// so that the back key stops a download.
constexpr int kBackDepth = -3;
constexpr int kCancelDepth = -4;
constexpr int kScrollBarDepth = -5;  // its bar over the tiles; it takes no press of its own
constexpr double kListBottomMargin = 30;  // below the last tile when scrolled to the end
constexpr const char* kToastText = "Check your network connection";

bool network() { return tc::os_services().network_available(); }

lang_control* controller() { return tc::world().first<lang_control>().get(); }

bool reply_starts(const std::string& reply) {
  // With exceptions off, a malformed reply parses to a discarded value, which is not an object and
  // so counts as "not started".
  nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
  return j.is_object() && j.contains("r") && j["r"] == "start";
}

// A notice member as a number; NaN when it is missing or not one.
double number_at(const tc::AsyncMap& m, const char* key) {
  auto it = m.find(key);
  return it != m.end() && it->is_number() ? it->get<double>() : std::nan("");
}

void remove_tiles() {
  tc::world().for_each<obj_btn_lang>([](obj_btn_lang& t) { tc::destroy(t.self()); });
}

// The toast of the open dialog, subject to its cool-down.
void network_toast() {
  if (obj_dlg* d = tc::world().first<obj_dlg>().get()) d->show_toast(kToastText);
}

void choose_language_and_leave(const std::string& code) {
  // A ready language chosen instead of the update settles the update: a later visit must
  // not fetch the old language again.
  global.update_lang = 0;
  global.current_mod = code;
  save_settings();
  room_goto_f(rm_menu);
}

}  // namespace

std::string device_lang_code() {
  return tc::device_language_code(tc::os_services().device_language());
}

// Three passes, with duplicates dropped by add: the current language (or, before any choice, the
// device's if listed, else English), then those usable at once, then the rest. With the list de,
// en, es, fr, current fr and es ready, the order is fr, en, es, de.
std::vector<std::string> tile_order(const std::vector<std::string>& lang_list,
                                    const std::string& current, const std::string& device,
                                    const std::vector<std::string>& ready) {
  auto has = [](const std::vector<std::string>& v, const std::string& c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  std::vector<std::string> order;
  auto add = [&](const std::string& c) {
    if (!has(order, c)) order.push_back(c);
  };
  if (current == "XX")
    add(has(lang_list, device) ? device : "en");
  else
    add(current);
  for (const std::string& c : lang_list)
    if (c == "en" || has(ready, c)) add(c);
  for (const std::string& c : lang_list) add(c);
  return order;
}

// Maps the downloaded share to a width between 40 and fill_width - 1 at completion: for a fill of
// 400, 50 of 100 gives 40 + 359 * 0.5 = 219.5. An unknown or zero total gives 40, which also
// avoids the division by zero.
double progress_fill_width(double dl, double dl_size, double fill_width) {
  if (!std::isfinite(dl)) dl = 0;
  if (!std::isfinite(dl_size) || dl_size == 0) return 40;
  // The inner max keeps the upper bound from dropping below 40 for a narrow picture; std::clamp
  // requires the bounds in order.
  return std::clamp(40 + (fill_width - 41) * dl / dl_size, 40.0, std::max(40.0, fill_width));
}

// ---- the controller ----

void lang_control::on_create() {
  lang_list.clear();
  pending_loc.clear();
  load = 0;
  dl = 0;
  dl_size = 100;
  loc_global().curr_download.clear();

  tc::LangPacks& packs = tc::lang_packs();
  for (std::string c = packs.list_first("./"); !c.empty(); c = packs.list_next())
    lang_list.push_back(c);
  // The scroller must exist before the tiles are built, because user event 0 ends by calling its
  // fit().
  scroller = tc::create<obj_lang_scroll>(0, 0, kScrollBarDepth);
  // The tiles come before any download: start_download removes them, and building them afterwards
  // would put them over the progress bar.
  event_user(0);
  alarm[0] = kNetworkPoll;

  // No language was ever chosen. English needs no pack and is taken at once; another listed device
  // language is downloaded, or the dialog asks when there is no network. An unlisted one leaves
  // the choice to the tiles.
  if (global.current_mod == "XX") {
    const std::string device = device_lang_code();
    if (device == "en") {
      scr_def_lang();
    } else if (listed(device)) {
      if (network())
        start_download(device);
      else
        open_dialog("start_lang");
    }
  }
  // Fetches the saved language's pack again. The English shortcut above has already cleared
  // update_lang, so it never leads here.
  if (global.update_lang == 1) start_download(global.current_mod);
}

bool lang_control::listed(const std::string& code) const {
  return std::find(lang_list.begin(), lang_list.end(), code) != lang_list.end();
}

// Asks for the pack and, only if the reply says it started, switches the room from tiles to
// progress bar. On false nothing has changed, so callers can still show a message over the tiles.
bool lang_control::start_download(const std::string& code) {
  const std::string reply = tc::lang_packs().download(code);
  dlog("download " + code + " rs = " + reply);
  if (!reply_starts(reply)) return false;
  // Copied before remove_tiles, because `code` may refer to the locale of a tile that is destroyed
  // there.
  pending_loc = code;
  load = 1;
  remove_tiles();
  if (obj_lang_scroll* sc = scroller.get()) sc->fit();
  // A second start while a download is showing keeps the existing button.
  if (!cancel_btn) cancel_btn = tc::create<obj_btn_lang_cancel>(kBarX, kBarY + kCancelBelowBar,
                                                                kCancelDepth);
  return true;
}

// Leaves pending_loc and curr_download alone: after an error the dialog's retry still needs to
// know which language was tapped. Only a cancel clears both.
void lang_control::end_download() {
  dl = 0;
  load = 0;
  tc::destroy(cancel_btn);
  cancel_btn = {};
}

void lang_control::cancel_download() {
  // With no download running there is nothing to stop, and the tiles already stand.
  if (load != 1) return;
  tc::lang_packs().cancel();
  dlog("download " + pending_loc + " cancelled");
  pending_loc.clear();
  loc_global().curr_download.clear();
  end_download();
  event_user(0);
  // A first start still needs a language: the dialog offers the download again, English or
  // a choice among the tiles.
  if (global.current_mod == "XX") open_dialog("start_lang");
}

// Rebuilds every tile from the pack list and the current state of the packs. Run at creation,
// after a cancel and after a failed download.
void lang_control::on_user(int n) {
  if (n != 0) return;
  // A rebuild replaces the tiles, so every code keeps one tile.
  remove_tiles();
  const int online = network() ? 1 : 0;
  // English is playable without a pack, so it gets a tile even when the listing lacks it.
  if (!listed("en")) lang_list.push_back("en");
  std::vector<std::string> ready;
  for (const std::string& c : lang_list)
    if (c != "en" && pack_reply_ready(tc::lang_packs().ready(c))) ready.push_back(c);
  const std::string device = device_lang_code();
  const std::vector<std::string> order =
      tile_order(lang_list, global.current_mod, device, ready);
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& code = order[i];
    // Two columns, filled row by row: the fourth tile (i = 3) stands at x = 150 + 275 = 425, y =
    // 280 + 180 = 460.
    const double tx = 150 + 275.0 * static_cast<double>(i % 2);
    const double ty = 280 + 180.0 * static_cast<double>(i / 2);
    tc::Ref<obj_btn_lang> t = tc::create<obj_btn_lang>(tx, ty, -1);
    if (!t) continue;
    t->locale = code;
    t->online = online;
    t->sel = code == global.current_mod ? 1 : 0;
    t->blink = global.current_mod == "XX" && code == device ? 1 : 0;
    t->spr = load_sprite("spr_lang_" + code, "lang/" + code + ".png");
    // The current language outside the listing is asked on its own.
    const bool is_ready = code == "en" ||
                          std::find(ready.begin(), ready.end(), code) != ready.end() ||
                          (!listed(code) && pack_reply_ready(tc::lang_packs().ready(code)));
    t->download = is_ready ? 0 : 1;
    // The unscrolled position; the scroller derives y from it, so it must not change while the
    // list moves.
    t->home_y = ty;
  }
  if (obj_lang_scroll* sc = scroller.get()) sc->fit();
}

// Refreshes only the network flag of the standing tiles, which turns them grey or back without a
// rebuild, then arms itself again.
void lang_control::on_alarm(int n) {
  if (n != 0) return;
  const int online = network() ? 1 : 0;
  tc::world().for_each<obj_btn_lang>([online](obj_btn_lang& t) { t.online = online; });
  alarm[0] = kNetworkPoll;
}

// Follows the running download through the pack service's notices. Notices with another id or
// without a text status are ignored, and "complete" or "error" counts only while load is 1, so one
// arriving after a cancel cannot switch the language or open a dialog.
void lang_control::on_async(const tc::AsyncMap& notice) {
  if (!notice.is_object() || notice.value("id", "") != tc::kPackNoticeId) return;
  const auto status_it = notice.find("status");
  if (status_it == notice.end() || !status_it->is_string()) return;
  const std::string status = status_it->get<std::string>();
  if (status == "download") {
    // A missing size becomes NaN, which progress_fill_width turns into the shortest bar.
    dl_size = number_at(notice, "total_size");
    dl = number_at(notice, "downloaded_size");
  } else if (status == "complete") {
    if (load != 1) return;
    global.update_lang = 0;
    global.hello = 1;
    // The new code must be in place before save_settings stores it and before the text pictures
    // are rebuilt in that language.
    global.current_mod = pending_loc;
    save_settings();
    end_download();
    rebuild_text_pictures();
    room_goto_f(rm_menu);
  } else if (status == "error") {
    if (load != 1) return;
    end_download();
    // The tiles return first, so that whatever dialog follows has the choice of languages behind
    // it.
    event_user(0);
    const bool first_or_update = global.current_mod == "XX" || global.update_lang == 1;
    // A refused or damaged pack, or a full device, is not the network: saying so spares
    // the parent a search for a fault in the connection.
    const auto kind = notice.find("kind");
    const std::string failure =
        kind != notice.end() && kind->is_string() ? kind->get<std::string>() : "";
    // Before any choice current_mod is "XX", which is no language to write a message in, so the
    // device's is used.
    const std::string message = pack_failure_text(
        failure, global.current_mod == "XX" ? device_lang_code() : global.current_mod);
    if (!message.empty()) {
      tc::os_services().toast(message);
      if (first_or_update && listed(device_lang_code())) open_dialog("start_lang");
      return;
    }
    if (first_or_update) {
      if (listed(device_lang_code())) {
        // The dialog has to open first: network_toast shows its text through an open dialog and
        // does nothing without one.
        open_dialog("start_lang");
        network_toast();
      }
    } else {
      open_dialog("no_inet");
    }
  }
}

void lang_control::on_draw() {
  if (load != 1) return;
  tc::Renderer& r = tc::renderer();
  const int back = load_sprite("spr_loading_back", "UI/lang/loading_back.png");
  const int fill = load_sprite("spr_loading_fill", "UI/lang/loading_fill.png");
  const int frame = load_sprite("spr_loading_frame", "UI/lang/loading_frame.png");
  if (r.picture_exists(back)) r.draw_sprite(back, 0, kBarX, kBarY);
  if (r.picture_exists(fill)) {
    const double w = r.picture_width(fill), h = r.picture_height(fill);
    // Only the left part of the fill picture is drawn, from the left edge it would have if centred
    // on the bar, so it grows to the right inside the frame.
    r.draw_sprite_part(fill, 0, 0, 0, progress_fill_width(dl, dl_size, w), h, kBarX - w / 2,
                       kBarY + 0.5 - h / 2);
  }
  if (r.picture_exists(frame)) r.draw_sprite(frame, 0, kBarX, kBarY);
}

// Both values belong to one visit. Left standing, lang_from_parents would send the back button of
// a later visit to the parents' area without its gate.
void lang_control::on_cleanup() {
  loc_global().curr_download.clear();
  loc_global().lang_from_parents = 0;
}

// ---- tiles ----

void obj_btn_lang::on_create() {
  btn_auto_align = 0;
  sprite_index = load_sprite("spr_btn_lang", "UI/lang/btn_lang.png");
  image_xscale = image_yscale = kTileScale;
}

namespace {
const obj_lang_scroll* room_scroller() { return tc::world().first<obj_lang_scroll>().get(); }
}  // namespace

// When the list can scroll, a press may be the start of a drag, so the button's own press reaction
// waits for the release. A short list reacts at once.
void obj_btn_lang::on_mt_press() {
  const obj_lang_scroll* sc = room_scroller();
  if (sc && sc->scrolls()) {
    held = 1;
    return;
  }
  obj_btn::on_mt_press();
}

// The release over the tile completes a tap, unless the finger moved the list meanwhile.
void obj_btn_lang::on_mt_release() {
  if (held != 1) return;
  held = 0;
  const obj_lang_scroll* sc = room_scroller();
  if (sc && sc->dragging()) return;
  obj_btn::on_mt_press();
}

// Comes after on_mt_release in the same frame, so a tap is already handled; this drops a hold
// whose finger went up elsewhere.
void obj_btn_lang::on_mt_global_release() { held = 0; }

// A ready language is taken at once, with a greeting only if it differs from the current one.
// Otherwise its download starts; without a network, or if the start is refused, the "no_inet"
// dialog opens.
void obj_btn_lang::on_user(int n) {
  if (n != kBtnAction) return;
  if (download == 0) {
    if (locale != global.current_mod) global.hello = 1;
    choose_language_and_leave(locale);
    return;
  }
  if (network()) {
    if (lang_control* c = controller(); c && c->start_download(locale)) {
      // start_download has destroyed the tiles, this one included, so the code is read from the
      // controller rather than from locale.
      loc_global().curr_download = c->pending_loc;
      return;
    }
  }
  // The message reads in the tapped language: the dialog copies its picture a frame later.
  const std::string kept = global.current_mod;
  global.current_mod = locale;
  rebuild_text_pictures();
  open_dialog("no_inet");
  global.current_mod = kept;
}

void obj_btn_lang::on_draw() {
  tc::Renderer& r = tc::renderer();
  const bool tile = r.picture_exists(sprite_index);
  if (blink == 1) {
    // The phase runs from 0 to 2 and the glow is its distance from 1: 0.3 gives 0.7, 1 gives 0,
    // 1.6 gives 0.6. Both ends give full glow, so the wrap does not show.
    hl_alpha += 0.06;
    if (hl_alpha > 2) hl_alpha -= 2;
    const double glow = std::fabs(hl_alpha - 1);
    if (tile) {
      r.set_shader(tc::Shader::shd_colf);
      // Four flat-coloured copies shifted diagonally by 4 lie under the tile, which is drawn later
      // and leaves only a glowing rim.
      for (double dx : {4.0, -4.0})
        for (double dy : {4.0, -4.0})
          r.draw_sprite(sprite_index, 0, x + dx, y + dy, image_xscale, image_yscale, 0,
                        hl_color, glow);
      r.reset_shader();
    }
  }
  // The language needs a download and there is no network. The shader set here stays on for tile,
  // name and sign until the matching reset at the end.
  const bool grey = download == 1 && online == 0;
  if (grey) r.set_shader(tc::Shader::shd_desaturateL);
  if (tile) r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tc::kWhite, 1);
  // A sign will stand at the right, so the name moves 20 to the left to make room.
  const bool icon = download == 1 || sel == 1;
  if (r.picture_exists(spr))
    r.draw_sprite(spr, 0, icon ? x - 20 : x, y, image_xscale - 0.2, image_yscale - 0.2, 0,
                  kLabelTint, 1);
  // Offline, the no-network sign takes the download sign's place: over the middle it would
  // hide the language's name.
  int mark = tc::kNoPicture;
  double mark_scale = 1;
  if (grey) {
    mark = load_sprite("spr_no_wifi", "UI/lang/no_wifi.png");
    mark_scale = 0.6;
  } else if (download == 1) {
    mark = load_sprite("spr_download", "UI/lang/download.png");
  } else if (sel == 1) {
    mark = load_sprite("spr_check", "UI/lang/check.png");
  }
  if (r.picture_exists(mark))
    r.draw_sprite(mark, 0, x + 90, y - 2, image_xscale * mark_scale, image_yscale * mark_scale);
  if (grey) r.reset_shader();
}

// ---- back button ----

void obj_btn_loc_back::on_create() {
  track_back_key = true;
  sprite_index = load_sprite("spr_btn_loc_back", "UI/lang/back.png");
  image_xscale = image_yscale = 0.8;
}

// Leaves only with a usable language: not while none is chosen, nor while the current one's pack
// is not ready. Any running download is cancelled on the way out.
void obj_btn_loc_back::on_user(int n) {
  if (n != kBtnAction) return;
  const std::string& cur = global.current_mod;
  if (cur == "XX") return;
  if (cur != "en") {
    const std::string reply = tc::lang_packs().ready(cur);
    dlog("ready " + cur + " rs = " + reply);
    if (!pack_reply_ready(reply)) return;
  }
  // A tile that could not download may have left the text pictures in its own language, so they
  // are made again for the current one.
  rebuild_text_pictures();
  tc::lang_packs().cancel();
  // Back leads where the room was entered from: the parents' area only for whoever passed
  // its gate to get here; from start-up, the menu.
  room_goto_f(loc_global().lang_from_parents == 1 ? rm_parental : rm_menu);
}

void obj_btn_loc_back::on_back_key() { event_user(kBtnAction); }

// ---- the scrolling list ----

void obj_lang_scroll::on_create() {
  visible = true;
  mt_global = 1;
}

// Works out how far the list may scroll. With the view ending at 1024 and the lowest tile at
// home_y 1180, 90 high to each side, bottom is 1270 and limit 1270 + 30 - 1024 = 276. Must run
// after each change of the tiles.
void obj_lang_scroll::fit() {
  // No tiles (a download shows its bar): nothing to scroll.
  double bottom = global.view_y_end - kListBottomMargin;
  tc::world().for_each<obj_btn_lang>([&](obj_btn_lang& t) {
    const tc::HitRect b = tc::picture_hit_rect(t.sprite_index, t);
    // A tile whose picture has no touch box counts as 180 high.
    const double half = b.empty() ? 90 : (b.bottom - b.top) / 2;
    bottom = std::max(bottom, t.home_y + half);
  });
  limit = std::max(0.0, bottom + kListBottomMargin - global.view_y_end);
  // Offset stays between -limit and 0; a list that became shorter would otherwise stay scrolled
  // past its end.
  offset = std::clamp(offset, -limit, 0.0);
  place_tiles();
}

// Sets y from home_y each time instead of adding up moves, so repeated calls do no harm.
void obj_lang_scroll::place_tiles() const {
  tc::world().for_each<obj_btn_lang>([this](obj_btn_lang& t) { t.y = t.home_y + offset; });
}

// One finger at a time leads the list; further presses are ignored until it goes up, as are
// presses while a dialog is open.
void obj_lang_scroll::on_mt_global_press() {
  if (!scrolls() || dev >= 0 || tc::exists<obj_dlg>()) return;
  dev = mt_globalDevId;
  start_y = prev_y = mt_mouse_y;
  scrolling = 0;
}

void obj_lang_scroll::on_mt_global_release() {
  // Every device's release arrives here, so the one being followed is checked. `scrolling` keeps
  // its value until the next press.
  if (dev >= 0 && tc::input().released(dev)) dev = -1;
}

void obj_lang_scroll::on_step() {
  if (dev < 0) return;
  const double now = mt_mouse_y;
  // Small movements count as a trembling tap; once past kSlop the gesture remains a drag even if
  // the finger returns.
  if (scrolling == 0 && std::fabs(now - start_y) > kSlop) scrolling = 1;
  if (scrolling == 1) {
    offset = std::clamp(offset + (now - prev_y), -limit, 0.0);
    place_tiles();
  }
  // Updated before the drag begins too, so the list starts from where the finger is and does not
  // jump by the slop.
  prev_y = now;
}

void obj_lang_scroll::on_draw() {
  if (!scrolls()) return;
  // The bar: the visible share of the list, at the share scrolled.
  const double top = global.view_y + 200, height = global.view_y_end - 40 - top;
  const double list = height + limit;
  // With height 784 and limit 276 the list is 1060 long and the thumb about 580. Half scrolled
  // (offset -138), it starts about 102 below the top. The minimum of 40 keeps it visible for long
  // lists.
  const double thumb = std::max(40.0, height * height / list);
  const double at = top + (height - thumb) * (-offset / limit);
  const double x = global.view_x_end - 14;
  tc::renderer().fill_rect(x, top, x + 6, top + height, 0xDDD8D0);
  tc::renderer().fill_rect(x, at, x + 6, at + thumb, kLabelTint);
}

// ---- the cancel button ----

void obj_btn_lang_cancel::on_create() {
  btn_auto_align = 0;
  track_back_key = true;
  sprite_index = load_sprite("spr_btn_lang_cancel", "UI/btn/close.png");
  image_xscale = image_yscale = 1.3;
}

// The controller does the work, including the removal of this button in end_download.
void obj_btn_lang_cancel::on_user(int n) {
  if (n != kBtnAction) return;
  if (lang_control* c = controller()) c->cancel_download();
}

void obj_btn_lang_cancel::on_back_key() { event_user(kBtnAction); }

// ---- the parents' area's language button ----

void obj_btn_lang_menu::on_create() {
  btn_auto_align = 0;
  sprite_index = load_sprite("spr_btn_lang_menu", "UI/lang/btn_lang_menu.png");
}

void obj_btn_lang_menu::on_user(int n) {
  if (n != kBtnAction) return;
  // Set before the room change, since the language room's back button reads it to choose where to
  // return.
  loc_global().lang_from_parents = 1;
  room_goto_f(rm_langSel);
}

void obj_btn_lang_menu::on_draw() {
  obj_btn::on_draw();
  // The text pictures may not be built yet, or the slot may hold none; the button is then drawn
  // without its label.
  if (kLanguageSlot >= static_cast<int>(global.spr_text.size())) return;
  const int pic = global.spr_text[kLanguageSlot];
  if (pic == tc::kNoPicture || !tc::renderer().picture_exists(pic)) return;
  tc::renderer().draw_sprite(pic, 0, x + 20, y, image_xscale, image_yscale, 0, kLabelTint,
                             image_alpha);
}

// ---- the "start_lang" dialog's actions ----

void scr_retry_download() {
  lang_control* c = controller();
  if (!c) return;
  if (!network()) {
    network_toast();
    return;
  }
  std::string code = global.update_lang == 1 ? global.current_mod : device_lang_code();
  if (!loc_global().curr_download.empty()) code = loc_global().curr_download;
  if (c->listed(code) && c->start_download(code)) scr_ok();
}

void scr_def_lang() { choose_language_and_leave("en"); }

void scr_another_lang() { scr_ok(); }

// ---- the room ----

void rm_langSel_create() {
  setup_view();
  // Read before the controller is created, because its creation can already set current_mod to
  // English. On a first start there is no back button, as there is no language to go back with.
  const bool chosen_before = global.current_mod != "XX";
  tc::create<lang_control>(0, 0, 0);
  if (chosen_before) tc::create<obj_btn_loc_back>(90, 90, kBackDepth);
}

void add_localisation_rooms(tc::World& w) {
  w.add_room(tc::Room{"rm_langSel", rm_langSel, 575, 1024, rm_langSel_create});
  // The names under which the dialog finds its button actions; they must match those the dialog
  // uses.
  auto& scripts = dialog_scripts();
  scripts["scr_retry_download"] = scr_retry_download;
  scripts["scr_def_lang"] = scr_def_lang;
  scripts["scr_another_lang"] = scr_another_lang;
}

}  // namespace game
