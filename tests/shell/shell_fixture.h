#pragma once
// A headless shell for tests: the test game plus fresh globals, a temporary save folder,
// a window of a chosen size, and the shell's rooms. Start it in the start room with boot(),
// or enter any room directly with start().
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/storage/storage.h"
#include "shell/room_table.h"
#include "shell/settings.h"
#include "shell/view.h"
#include "tests/support/game_fixture.h"

namespace game::test {

struct ShellOptions {
  uint64_t seed = 1;
  int os_type = 4;          // 0 desktop, 3 iOS, 4 Android
  int window_w = 576;       // window pixels seen by setup_view
  int window_h = 1024;
  bool shell_rooms = true;  // add the shell's rooms (start, swap, stand-ins)
};

class ShellGame : public tc::test::TestGame {
 public:
  explicit ShellGame(ShellOptions o = {}) : tc::test::TestGame(o.seed), opts_(o) {
    tc::set_log_to_stderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-shell-XXXXXX").string();
    save_dir_ = ::mkdtemp(pattern.data());
    tc::set_storage(std::make_unique<tc::Storage>(tc::IncludedFiles::find_root(), save_dir_));
    game::reset_globals();
    game::global.os_type = o.os_type;
    window_w = o.window_w;
    window_h = o.window_h;
    game::set_view_backend({[this](int& w, int& h) {
                              w = window_w;
                              h = window_h;
                            },
                            {}});
    if (o.shell_rooms) game::add_shell_rooms(world());
  }
  ~ShellGame() {
    game::set_view_backend({});
    tc::set_storage(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(save_dir_, ec);
  }
  ShellGame(const ShellGame&) = delete;
  ShellGame& operator=(const ShellGame&) = delete;

  const ShellOptions& options() const { return opts_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }
  tc::ProtectedMaps& maps() { return tc::storage().maps(); }

  // Puts a settings file in the save folder, as an earlier run would have left it.
  void seed_settings(const tc::Map& m) { maps().save(game::kSettingsFile, m); }
  std::optional<tc::Map> read_settings() { return maps().load(game::kSettingsFile); }

  // Starts the game as the program does: in the start room.
  void boot() { start(game::rm_start); }

  // Steps until the current room is `room` (fails the test past the limit).
  bool step_until_room(int room, int limit = 60 * 20) {
    return step_until([&] { return world().current_room() == room; }, limit);
  }

  // The window size setup_view reads; a change takes effect at the next fit.
  int window_w = 576;
  int window_h = 1024;

 private:
  ShellOptions opts_;
  std::filesystem::path save_dir_;
};

}  // namespace game::test
