/*
 * Runs the splash from the start room's creation to the choice of the next room. Creation loads
 * the settings, seeds the view globals and arms alarm 0. The step event then counts the fade down,
 * advances the logo and, at its last frame, arms alarm 1, which calls `route`. Drawing reads the
 * same counters and changes none of them. `route` picks the next room from `global.current_mod`
 * and, for languages that need a pack, the pack's readiness reply.
 */
#include "shell/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/metrics.h"
#include "shell/music_bg.h"
#include "shell/rooms.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/touch_pool.h"
#include "shell/view.h"

namespace game {
namespace {

constexpr int kHoldFrames = 1 * tc::kFrameRate;
constexpr int kViewTimer = 2;
constexpr int kFadeSteps = 11;  // 1.1 down to 0 in steps of 0.1
constexpr int kLogoDots = 12;
constexpr int kLogoDotSize = 48;

// The twelve colours of the game, red in the low byte.
constexpr int kLogoColours[kLogoDots] = {0xE0A030, 0x3030E0, 0x30B040, 0x2090F0,
                                         0x30E0F0, 0x909090, 0xB080F0, 0xA03080,
                                         0xF8F8F8, 0x204080, 0xF0D080, 0x202020};

// One white disc; the logo draws it tinted twelve times, so the whole animation costs one
// small picture rather than a strip of frames.
int make_logo_picture() {
  tc::Image img(kLogoDotSize, kLogoDotSize);
  const double r = kLogoDotSize / 2.0;
  for (int y = 0; y < kLogoDotSize; ++y)
    for (int x = 0; x < kLogoDotSize; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      // Opacity falls from 1 to 0 over the outermost pixel, which smooths the edge: a pixel centre
      // 23.5 from the middle, against a radius of 24, gets 0.5, stored as 127.
      const double a = std::clamp(r - d, 0.0, 1.0);
      uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return tc::renderer().create_picture(img, 1, kLogoDotSize / 2, kLogoDotSize / 2);
}

std::function<void()>& age_gate_maker() {
  // A local static is built on first use, so the hook can be set even while other files' globals
  // are still being constructed.
  static std::function<void()> make;
  return make;
}

std::string project_folder() {
  if (const char* src = std::getenv("TC_SOURCE_DIR")) return src;
  // The error-code form does not throw; on failure it gives an empty path, and the voice code
  // writes nothing when the project folder is empty.
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

}  // namespace

TC_REGISTER_KIND(obj_start);

void set_age_gate_maker(std::function<void()> make) { age_gate_maker() = std::move(make); }

bool pack_reply_ready(const std::string& reply) {
  // With exceptions off, bad text parses to a discarded value, which is not an object. The object
  // test must come first, because indexing an array or a number by key would throw.
  nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
  return j.is_object() && j.contains("r") && j["r"] == "ready";
}

void startupset() {
  // The platform extensions the phone builds prepare here need nothing on this platform, and
  // the run's generator was seeded when the program started.
  tc::os_services().keep_screen_awake(true);
  global.update_lang = 0;
  global.next_room = -1;
  global.load_res.clear();
  global.hello = 0;
  global.sound_list.clear();
  global.project_directory = project_folder();
  global.scenarios_n = 0;
  get_setting();
}

void obj_start::on_create() {
  logo = make_logo_picture();
  logo_scale = 0.8;
  logo_playing = false;
  logo_frame = 0;
  fade_c = 1.1;
  tc::audio().load_group(kShellSoundGroup, true);
  startupset();

  // The window fit waits for alarm 0, so until then the splash draws over the whole room, one unit
  // to a pixel.
  const tc::Room& room = tc::world().current();
  global.game_width = room.width;
  global.game_height = room.height;
  global.view_x = 0;
  global.view_y = 0;
  global.view_x_end = room.width;
  global.view_y_end = room.height;
  global.display_w = room.width;
  global.display_h = room.height;
  global.os_type = tc::os_services().os_type();
  alarm[0] = kViewTimer;

  if (age_gate_maker()) age_gate_maker()();
  tc::create<obj_metric_control>(0, 0, 0);

  // This platform skips the fade and with it the jingle: the logo runs from frame 77 to 89 in 12
  // steps, then the hold begins.
  if (global.os_type == 0) {
    fade_c = 0;
    logo_frame = kLogoDesktopFrame;
    logo_playing = true;
    logo_speed = 1;
  }
  fade_steps_ = global.os_type == 0 ? 0 : kFadeSteps;
  // The splash is white edge to edge, bars included.
  tc::renderer().set_window_colour(tc::kWhite);
}

void obj_start::on_cleanup() { tc::renderer().set_window_colour(tc::kBlack); }

void obj_start::on_step() {
  if (fade_steps_ > 0) {
    --fade_steps_;
    // Worked out from the count so that rounding errors cannot build up: 10 steps left give 1.0,
    // and none left give exactly 0, which ends the cover in `on_draw`.
    fade_c = 0.1 * fade_steps_;
    if (fade_steps_ == 0) {
      snd(snd_jingle);
      logo_playing = true;
      logo_speed = 1;
    }
  }
  if (logo_playing) {
    logo_frame += logo_speed;
    // Pinned to frame 89 so that the drawing's `t` ends at exactly 1; clearing `logo_playing`
    // keeps later steps from arming the alarm again.
    if (logo_frame >= kLogoFrames - 1) {
      logo_frame = kLogoFrames - 1;
      logo_playing = false;
      logo_held = true;
      alarm[1] = kHoldFrames;
    }
  }
}

void obj_start::on_alarm(int n) {
  if (n == 0) setup_view();
  if (n == 1) route();
}

void obj_start::on_draw() {
  tc::Renderer& r = tc::renderer();
  r.fill_rect(global.view_x, global.view_y, global.view_x_end, global.view_y_end, tc::kWhite);
  if (r.picture_exists(logo)) {
    // Dots come in one by one round a ring, which settles to its full size.
    const double t = logo_frame / (kLogoFrames - 1);
    const double ring = 130 * logo_scale * (0.85 + 0.15 * t);
    for (int i = 0; i < kLogoDots; ++i) {
      // Dot i grows while t * 12 runs from i to i + 1. At frame 77 the product is about 10.4, so
      // ten dots are full, the eleventh is at 0.4 and the loop stops at the twelfth.
      const double show = std::clamp(t * kLogoDots - i, 0.0, 1.0);
      if (show <= 0) break;
      const double a = (i * 30.0 - 90) * std::numbers::pi / 180.0;
      const double dx = x + ring * std::cos(a), dy = y + ring * std::sin(a);
      const double s = show * logo_scale;
      // A faint rim, so the white dot shows on the white splash.
      r.draw_sprite(logo, 0, dx, dy, s * 1.1, s * 1.1, 0, tc::kBlack, 0.12);
      r.draw_sprite(logo, 0, dx, dy, s, s, 0, kLogoColours[i]);
    }
  }
  if (fade_c > 0)
    r.fill_rect(global.view_x, global.view_y, global.view_x_end, global.view_y_end, tc::kWhite,
                std::min(fade_c, 1.0));
}

void obj_start::route() {
  if (tc::renderer().picture_exists(logo)) tc::renderer().free_picture(logo);
  logo = -1;
  tc::create<obj_services>(1, 1, -200);
  // "XX" and "en" need no pack check: the first goes to the language room, the second to the menu.
  // Any other code reaches the menu only on a ready reply; otherwise `update_lang` is set and the
  // language room opens.
  if (global.current_mod != "XX" && global.current_mod != "en") {
    const std::string reply = tc::lang_packs().ready(global.current_mod);
    dlog("use_rasc rs = " + reply);
    if (!pack_reply_ready(reply)) {
      global.update_lang = 1;
      room_goto_f(rm_langSel);
      return;
    }
  }
  room_goto_f(global.current_mod == "XX" ? rm_langSel : rm_menu);
}

void rm_start_create() {
  const tc::Room& room = tc::world().current();
  tc::create<obj_start>(room.width / 2.0, room.height / 2.0, -1);
  tc::create<obj_mtPool>(0, 0, -1);
  tc::create<obj_bg>(0, 0, 2);
}

}  // namespace game
