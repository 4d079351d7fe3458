/*
 * Runs the game-wide chores of a persistent object: it builds the label pictures in
 * `global.spr_text`, polls the network, chooses a greeting when the menu starts and draws overlays
 * at the end of drawing. Labels are rebuilt through user event 2, raised at creation and on
 * leaving the language room. Other parts plug in through three stored callbacks, each tested
 * before use, so the object also works when none is set.
 */
#include "shell/services.h"

#include <string>

#include "game/globals.h"
#include "game/rooms.h"
#include "kit/text_picture.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/draw_utils.h"
#include "shell/rooms.h"

namespace game {
namespace {

constexpr int kNetworkPoll = 5 * tc::kFrameRate;
constexpr int kTextSlots = 79;

std::function<void(obj_services&)> g_text_builder;
std::function<void(const char*, double, double)> g_dialog_opener;
std::function<void(const std::string&)> g_greeting_sink;

// Until the text table exists, the shell's own labels in English.
void standin_text_pictures(obj_services&) {
  struct Slot {
    int slot;
    const char* text;
    int size;
    double width, height;  // height 0: the plain renderer
  };
  static const Slot slots[] = {
      {3, "No internet connection", 38, 500, 0}, {8, "OTHER GAMES", 28, 220, 65},
      {12, "MUSIC", 28, 200, 65},                {13, "SOUND", 28, 200, 55},
      {29, "LANGUAGE", 28, 200, 65},
  };
  // Slots without a label here hold kNoPictureId, so whoever draws from the table must test the id
  // first.
  global.spr_text.assign(kTextSlots, tc::kNoPictureId);
  for (const Slot& s : slots) {
    const int style = tc::TextStyleCode::ordinary;
    // Slot 3 has height 0 and gets only a width of 500; slot 8 is fitted into 220 by 65.
    int id = s.height > 0 ? tc::text_picture_fit(s.size, s.text, style, s.width, s.height)
                          : tc::text_picture(s.text, s.size, style, s.width);
    tc::text_picture_centre_origin(id);
    global.spr_text[s.slot] = id;
  }
}

// Reads the stored map directly, since get_setting copies this key into no global. A missing or
// non-numeric value suppresses nothing.
bool greeting_suppressed() {
  const auto& s = global.setting;
  if (!s.is_object()) return false;
  auto it = s.find("drav_intro");
  return it != s.end() && it->is_number() && it->get<double>() != 0;
}

}  // namespace

TC_REGISTER_KIND(obj_services);

void set_text_picture_builder(std::function<void(obj_services&)> build) {
  g_text_builder = std::move(build);
}
void set_dialog_opener(std::function<void(const char*, double, double)> open) {
  g_dialog_opener = std::move(open);
}
void set_greeting_sink(std::function<void(const std::string&)> sink) {
  g_greeting_sink = std::move(sink);
}

void obj_services::on_create() {
  persistent = true;
  network = tc::os_services().network_available() ? 1 : 0;
  alarm[0] = kNetworkPoll;
  global.room_pre = -1;
  // The phone build's font preparation has nothing to prepare on this platform.
  global.spr_text.clear();
  event_user(2);
}

void obj_services::on_alarm(int n) {
  if (n != 0) return;
  network = tc::os_services().network_available() ? 1 : 0;
  // Armed again only while offline. Once online, `network` keeps its 1, so code that needs the
  // present state asks os_services() itself, as obj_btnOther does.
  if (!network) alarm[0] = kNetworkPoll;
}

void obj_services::on_user(int n) {
  if (n == 1) {
    const double cx = global.view_x + global.game_width / 2;
    const double cy = global.view_y + global.game_height / 2;
    if (g_dialog_opener) g_dialog_opener("no_inet", cx, cy);
  } else if (n == 2) {
    // The pictures are freed through the ids in this table, so this must come before the clear or
    // they would leak.
    for (int id : global.spr_text)
      if (id != tc::kNoPictureId) tc::renderer().free_picture(id);
    global.spr_text.clear();
    if (g_text_builder)
      g_text_builder(*this);
    else
      standin_text_pictures(*this);
  }
}

void obj_services::on_key_press(int key) {
  if (key == tc::kKeyEnd && global.os_type == 0) showCoords = !showCoords;
}

// The first menu start draws from five greetings; later ones draw from two, and only if `hello` is
// 1. Both flags are cleared even when the greeting is suppressed, so it is not put off to a later
// visit.
std::string obj_services::choose_greeting() {
  std::string chosen;
  if (!greeting_suppressed()) {
    static const char* kAny[] = {"coloring_comeback_1", "coloring_comeback_2",
                                 "coloring_comeback_3", "coloring_hello_1", "coloring_hello_2"};
    if (first_start == 1)
      chosen = kAny[tc::rng().int_range(0, 4)];
    else if (global.hello == 1)
      chosen = "coloring_hello_" + std::to_string(tc::rng().int_range(1, 2));
  }
  global.hello = 0;
  first_start = 0;
  return chosen;
}

void obj_services::on_room_start() {
  if (tc::world().current_room() != rm_menu) return;
  std::string chosen = choose_greeting();
  if (chosen.empty()) return;
  menu_hello = chosen;
  if (g_greeting_sink) g_greeting_sink(chosen);
}

void obj_services::on_room_end() {
  // The language may have changed in that room, so its labels are made again.
  if (tc::world().current_room() == rm_langSel) event_user(2);
  global.sound_list.clear();
}

void obj_services::on_draw_end() {
  tc::Renderer& r = tc::renderer();
  if (showCoords) {
    const double px = tc::input().x(0), py = tc::input().y(0);
    // With the default sizes and the pointer at (100, 50), the box runs from (104, 54) to (292,
    // 142).
    const double x1 = px + brd, y1 = py + brd;
    const double x2 = px + width - 2 * brd, y2 = py + height - 2 * brd;
    r.fill_rect(x1, y1, x2, y2, tc::kBlack, 0.4);
    r.outline_rect(x1, y1, x2, y2, tc::kBlack, 1);
    r.set_text_align(tc::HAlign::Left, tc::VAlign::Top);
    const std::string text = "x:" + std::to_string(static_cast<int>(px)) +
                             "#y:" + std::to_string(static_cast<int>(py));
    draw_text_outline_t(px + 9, py + 9, text, tc::kWhite, tc::kBlack, 0.6, 0);
  }
  const double room_w = tc::world().current().width;
  // Finished sounds are pruned while the list is drawn, whether or not the coordinates show. After
  // an erase the index stays, because the next entry has moved into its place.
  for (size_t i = 0; i < global.sound_list.size();) {
    tc::PlayingSound s{static_cast<std::uint32_t>(global.sound_list[i])};
    if (!tc::audio().is_playing(s)) {
      global.sound_list.erase(global.sound_list.begin() + static_cast<long>(i));
      continue;
    }
    r.draw_text(room_w / 2 - 150, 100 + 30.0 * static_cast<double>(i),
                "sound " + std::to_string(global.sound_list[i]));
    ++i;
  }
}

}  // namespace game
