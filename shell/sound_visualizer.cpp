/*
 * Keeps a list of sound names in each overlay object and draws it with the nominal and measured
 * frame rates. The free functions change the lists of all overlays alike through the world.
 * snd_vis and snd_vis_del only edit the lists, whereas snd_for_zvuk also plays the file.
 */
#include "shell/sound_visualizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_KIND(obj_snd_visualizer);

namespace {

// At this size snd_for_zvuk drops the oldest entry before adding one.
constexpr size_t kOverlayCapacity = 5;

tc::FontId font3() { return tc::renderer().create_font(16); }

void add_everywhere(const obj_snd_visualizer::Entry& e) {
  tc::world().for_each<obj_snd_visualizer>([&](obj_snd_visualizer& v) { v.arr_s.push_back(e); });
}

}  // namespace

void obj_snd_visualizer::on_room_end() { arr_s.clear(); }

void obj_snd_visualizer::on_draw_gui() {
  using clock = std::chrono::steady_clock;
  // Kept between calls to measure the time from one draw to the next; a steady clock cannot step
  // backwards.
  static clock::time_point last = clock::now();
  clock::time_point now = clock::now();
  double secs = std::chrono::duration<double>(now - last).count();
  last = now;

  tc::Renderer& r = tc::renderer();
  tc::FontId before = r.font();
  r.set_font(font3());
  r.set_text_align(tc::HAlign::Left, tc::VAlign::Top);
  static constexpr const char* kPrefix[] = {"S: ", "L: ", "R: "};
  static constexpr tc::Colour kColour[] = {tc::rgb(0, 255, 0), tc::rgb(0, 0, 255),
                                           tc::rgb(255, 0, 0)};
  for (size_t i = 0; i < arr_s.size(); ++i) {
    const Entry& e = arr_s[i];
    // `kind` is a plain public int, so it is clamped before it indexes the two tables.
    int k = std::clamp(e.kind, 0, 2);
    std::string text = kPrefix[k] + e.name;
    double y = 20 + 24.0 * static_cast<double>(i);
    r.fill_rect(0, y, r.text_width(text) + 4, y + r.text_height(text), tc::kWhite, 0.6);
    r.draw_text(2, y, text, 1, 1, 0, kColour[k], 0.7);
  }
  // The first draw may measure no time at all; it then shows 0 instead of dividing by zero. An
  // interval of 0.02 s shows 50.
  long real = secs > 0 ? std::lround(1.0 / secs) : 0;
  r.draw_text(500, 200, "FPS " + std::to_string(tc::kFrameRate) + " " + std::to_string(real), 1,
              1, 0, tc::kBlack, 1);
  // Restored so that later drawing keeps the font it had set.
  r.set_font(before);
}

void snd_vis(tc::SoundAsset sound, std::optional<int> loop, std::optional<int> prior) {
  if (global.sound == 0) return;
  if (global.music == 0 && is_music(sound)) return;
  obj_snd_visualizer::Entry e{tc::audio().name(sound), 0, 20};
  // What counts is whether an argument was given, not its value, and a priority wins over a loop:
  // loop 1 with priority 10 gives kind 1 and extra 11, while loop 0 alone gives kind 2.
  if (prior) {
    e.kind = 1;
    e.extra = *prior + 1;
  } else if (loop) {
    e.kind = 2;
    e.extra = 0;
  }
  add_everywhere(e);
}

void snd_vis_del(tc::SoundAsset sound) {
  const std::string& name = tc::audio().name(sound);
  tc::world().for_each<obj_snd_visualizer>([&](obj_snd_visualizer& v) {
    std::erase_if(v.arr_s, [&](const obj_snd_visualizer::Entry& e) { return e.name == name; });
  });
}

void snd_for_zvuk(const std::string& name) {
  tc::world().for_each<obj_snd_visualizer>([&](obj_snd_visualizer& v) {
    if (v.arr_s.size() >= kOverlayCapacity) v.arr_s.erase(v.arr_s.begin());
    v.arr_s.push_back({name, 0, 20});
  });
  // Outside the loop, so the file plays once however many overlays exist, even with none.
  sndPlay("sfx/" + name + ".ogg");
}

}  // namespace game
