#pragma once
// A headless game for the mini-game framework: the shell fixture, a progress record in the
// save folder, a target colour, and short rooms made the way the game makes them (setup_view,
// then create_short_btns). Stand-in art comes from the build's datafiles.
#include <string>

#include "curriculum/progress_file.h"
#include "curriculum/short_bear.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_controller.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_panel.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "shell/touch_pool.h"
#include "shell/voice.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {

class FrameworkGame : public ShellGame {
 public:
  explicit FrameworkGame(ShellOptions o = {}) : ShellGame(o) {
    reset_framework_globals();
    ShortsMap m = fresh_shorts_map();
    for (ColourEntry& e : m.colors) e.col_not_show = 0;
    global.shorts_map = m;
    save_record();
    global.short_color = kBlue;
    global.short_color_name = "blue";
    // The touch pool lives for the whole run, as start-up makes it.
    tc::create<obj_mtPool>(0, 0, -1);
  }
  ~FrameworkGame() { set_voice_file_finder({}); }

#ifdef TC_FRAMEWORK_TEST_LINE
  // From now on every voice line plays the one-second test recording (60 frames headless).
  void record_lines() {
    set_voice_file_finder([](const std::string&) {
      return std::optional<std::filesystem::path>(TC_FRAMEWORK_TEST_LINE);
    });
  }
#endif

  // A short's room as the game builds it.
  void add_short(int number, const tc::KindInfo& controller) {
    const int room = rm_short(number);
    add_room("rm_short_" + std::to_string(number), room, [room, &controller] {
      setup_view();
      create_short_btns(room, controller);
    });
  }

  void save_record() {
    ShortsProgressFile f;
    ShortsMap copy = global.shorts_map;
    save_shorts_map(copy, f.file());
  }
  std::optional<ShortsMap> saved_record() {
    ShortsProgressFile f;
    return load_shorts_map(f.file());
  }

  template <class T = ShortController>
  T* controller() {
    return dynamic_cast<T*>(current_controller());
  }
  obj_short_canvas* canvas() { return world().first<obj_short_canvas>().get(); }
  obj_short_hand_help* hand() { return help_hand(); }
  obj_shorts_bear* bear() { return world().first<obj_shorts_bear>().get(); }
  obj_shorts_panel_btns* panel() { return world().first<obj_shorts_panel_btns>().get(); }
  template <class T>
  T* first() {
    return world().first<T>().get();
  }
  obj_mtPool* pool() { return world().first<obj_mtPool>().get(); }

  // Steps until the canvas has opened and handed the room to the controller.
  bool step_until_open(int limit = 600) {
    return step_until([&] { return canvas() && canvas()->state == 1; }, limit);
  }
  // Taps the centre of an instance's touch box.
  void tap_on(const tc::Touchable& t) {
    tc::HitRect r = t.mt_bbox();
    tap(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  int analytics_count(const std::string& name, const std::string& params) {
    int n = 0;
    for (const auto& c : analytics().calls)
      if (c.name == name && c.params && *c.params == params) ++n;
    return n;
  }
};

}  // namespace game::test
