#pragma once
// A headless game with the menu's rooms, the touch pool and the metrics object made as the
// splash would make them, and plain stand-in rooms for a few games.
#include <optional>
#include <string>

#include "curriculum/menu.h"
#include "curriculum/menu_globals.h"
#include "curriculum/menu_rooms.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/storage.h"
#include "shell/metrics.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {

inline ShellOptions menu_options(ShellOptions o) {
  o.shell_rooms = false;
  return o;
}

class MenuGame : public ShellGame {
 public:
  explicit MenuGame(ShellOptions o = {}) : ShellGame(menu_options(o)) {
    menu_global() = MenuGlobals{};
    add_menu_rooms(world());
    add_shell_rooms(world());
    for (int n : {0, 8, 53})
      add_room("rm_short_" + std::to_string(n), rm_short(n), [] { setup_view(); });
    // The run's objects, made where the splash makes them.
    add_room("rm_boot", 1, [this] {
      pool = tc::create<obj_mtPool>(0, 0, -1);
      metrics = tc::create<obj_metric_control>(0, 0, 0);
    });
    global.current_mod = "en";
    start(1);
  }

  // Goes to a room the way the game does, and lets the change happen.
  void go(int room) {
    room_goto_f(room);
    step();
  }
  void back() {
    key_down(tc::kKeyBack);
    step();
    key_up(tc::kKeyBack);
    step();
  }
  tc::Ref<obj_menu_control> menu() { return world().first<obj_menu_control>(); }
  tc::Ref<obj_menu_play> play() { return world().first<obj_menu_play>(); }

  std::optional<ShortsMap> saved_record() {
    auto m = maps().load(kShortsMapFile);
    if (!m) return std::nullopt;
    return from_map(*m, short_has_room).record;
  }
  double ini_first_play() {
    auto ini = tc::storage().open_ini(kMetricFile);
    return ini ? ini->read_real("variable", "shorts_first_play", 0) : 0;
  }

  tc::Ref<obj_mtPool> pool;
  tc::Ref<obj_metric_control> metrics;
};

}  // namespace game::test
