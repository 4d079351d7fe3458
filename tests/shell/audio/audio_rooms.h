#pragma once
// A shell game with a few plain rooms for the audio tests: a start room that makes the
// backdrop-and-music object, the menu, a parents' room and some shorts' rooms, the test
// recordings as voice files, and a listener kind that notes every user event it receives
// with the frame it came in.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/audio/audio.h"
#include "platform/runtime/world.h"
#include "shell/music_bg.h"
#include "shell/rooms.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {

class Listener : public tc::Instance {
  TC_KIND(Listener, tc::Instance)

 public:
  std::vector<std::pair<int, uint64_t>> heard;  // (user event, frame)
  std::function<void(int)> on_event;
  void on_user(int n) override {
    heard.emplace_back(n, tc::world().frame());
    if (on_event) on_event(n);
  }
};

inline ShellOptions plain_rooms() {
  ShellOptions o;
  o.shell_rooms = false;
  return o;
}

class AudioGame : public ShellGame {
 public:
  AudioGame() : ShellGame(plain_rooms()) {
    const std::string data = TC_SHELL_AUDIO_DATA;
    audio().add_assets(data + "/sounds");
    set_voice_file_finder([data](const std::string& rel) -> std::optional<std::filesystem::path> {
      std::filesystem::path p = std::filesystem::path(data) / "voice" / rel;
      if (std::filesystem::is_regular_file(p)) return p;
      return std::nullopt;
    });
    add_room("rm_start", rm_start, [] { tc::create<obj_bg>(0, 0, 2); });
    add_room("rm_menu", rm_menu);
    add_room("rm_parental", rm_parental);
    for (int n : {0, 3, 54, 56, 57, 58}) add_room("rm_short_" + std::to_string(n), rm_short(n));
  }
  ~AudioGame() { set_voice_file_finder({}); }

  // Goes to a room through the game's room change and steps into it.
  void go(int room) {
    room_goto_f(room);
    step();
  }
  tc::SoundAsset asset(const char* name) { return audio().lookup(name); }
  double group0() { return audio().group_gain(kGameSoundGroup); }
  tc::Ref<Listener> listener() { return tc::create<Listener>(0, 0); }
};

}  // namespace game::test
