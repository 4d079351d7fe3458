#pragma once
// A headless shell for tests: the test game plus fresh globals, a NullRenderer with a window
// of a chosen size, headless audio with the built sound assets, fake services whose notices
// reach the world, a temporary save folder, and the shell's rooms. Start it in the start room
// with boot(), or enter any room directly with start().
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/audio/audio.h"
#include "platform/gfx/null_renderer.h"
#include "platform/runtime/log.h"
#include "platform/services/fakes.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "platform/storage/storage.h"
#include "shell/room_table.h"
#include "shell/settings.h"
#include "shell/world_setup.h"
#include "shell/sprites.h"
#include "tests/support/game_fixture.h"

namespace game::test {

struct ShellOptions {
  uint64_t seed = 1;
  int os_type = 4;          // 0 desktop, 3 iOS, 4 Android
  int window_w = 576;       // window pixels seen by setup_view
  int window_h = 1024;
  bool shell_rooms = true;  // add the shell's rooms (start, swap, stand-ins)
  tc::AudioOutput audio = tc::AudioOutput::loopback;
};

// The platform a shell test runs on. A base of ShellGame ahead of the test game, so it is
// made before the world and outlives it: cleanups at shutdown still find their platform.
class ShellPlatform {
 public:
  explicit ShellPlatform(const ShellOptions& o)
      : renderer_(o.window_w, o.window_h), scoped_renderer_(renderer_) {
    tc::set_log_to_stderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-shell-XXXXXX").string();
    save_dir_ = ::mkdtemp(pattern.data());
    const std::filesystem::path root = tc::IncludedFiles::find_root();
    tc::set_storage(std::make_unique<tc::Storage>(root, save_dir_));
    renderer_.set_files_root(root.string());
    audio_ = tc::Audio::open(o.audio);
    const std::filesystem::path sounds = root / "sounds";
    if (std::filesystem::is_directory(sounds)) audio_->add_assets(sounds.string());
    previous_audio_ = tc::set_audio(audio_.get());
    game::reset_globals();
    game::global.os_type = o.os_type;
  }
  ~ShellPlatform() {
    tc::set_audio(previous_audio_);
    tc::set_services(tc::FakeServices{}.bundle());
    tc::set_storage(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(save_dir_, ec);
  }
  ShellPlatform(const ShellPlatform&) = delete;
  ShellPlatform& operator=(const ShellPlatform&) = delete;

 protected:
  tc::NullRenderer renderer_;
  tc::ScopedRenderer scoped_renderer_;
  std::unique_ptr<tc::Audio> audio_;
  tc::Audio* previous_audio_ = nullptr;
  std::filesystem::path save_dir_;
};

class ShellGame : public ShellPlatform, public tc::test::TestGame {
 public:
  explicit ShellGame(ShellOptions o = {})
      : ShellPlatform(o), tc::test::TestGame(o.seed), opts_(o) {
    tc::World* w = &world();
    fakes = tc::install_fake_services([w](nlohmann::json n) { w->post_async(std::move(n)); });
    fakes.os->type = o.os_type;
    game::attach_drawing(*w, renderer_);
    w->add_phase_hook(tc::Phase::FrameEnd, [this] { audio_->advance_frame(); });
    if (o.shell_rooms) game::add_shell_rooms(*w);
  }

  const ShellOptions& options() const { return opts_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }
  tc::ProtectedMaps& maps() { return tc::storage().maps(); }
  tc::NullRenderer& renderer() { return renderer_; }
  tc::Audio& audio() { return *audio_; }
  tc::FakeAnalytics& analytics() { return *fakes.analytics; }

  // Puts a settings file in the save folder, as an earlier run would have left it.
  void seed_settings(const tc::Map& m) { maps().save(game::kSettingsFile, m); }
  std::optional<tc::Map> read_settings() { return maps().load(game::kSettingsFile); }
  // Puts raw bytes in the save folder (damaged files, hand-written ini files).
  void write_save_file(const std::string& name, const std::string& bytes) {
    std::ofstream(save_dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
  }

  // Starts the game as the program does: in the start room.
  void boot() { start(game::rm_start); }

  // Steps until the current room is `room` (fails the test past the limit).
  bool step_until_room(int room, int limit = 60 * 20) {
    return step_until([&] { return world().current_room() == room; }, limit);
  }

  // The window size setup_view reads; it takes effect at the next fit.
  void set_window(int w, int h) { renderer_.set_window_size(w, h); }

  tc::FakeServices fakes;

 private:
  ShellOptions opts_;
};

}  // namespace game::test

namespace tc {
// Readable analytics calls in test failures.
inline void PrintTo(const FakeAnalytics::Call& c, std::ostream* os) {
  *os << c.name << (c.params ? " " + *c.params : std::string());
}
}  // namespace tc
