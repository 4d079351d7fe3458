#pragma once
// The parents' rooms in a headless shell: the run's objects made as the splash makes them
// (touch pool, age-gate controller, services object rendering the real text pictures), the
// language room, the shell's stand-in menu, and a fixed calendar year.
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/rooms.h"
#include "localisation/lang_room.h"
#include "localisation/text_pictures.h"
#include "parents/age_input_controller.h"
#include "parents/age_list.h"
#include "parents/parents_rooms.h"
#include "platform/input/input.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/services.h"
#include "shell/touch_pool.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {

inline constexpr int kYear = 2025;
inline constexpr int kBootRoom = 1;

class ParentsGame : public ShellGame {
 public:
  explicit ParentsGame(ShellOptions o = {}) : ShellGame(without_shell_rooms(o)) {
    set_year_source([] { return kYear; });
    install_text_pictures();
    add_parents_rooms(world());
    add_localisation_rooms(world());
    add_shell_rooms(world());
    add_room("rm_boot", kBootRoom, [this] {
      pool = tc::create<obj_mtPool>(0, 0, -1);
      controller = tc::create<obj_age_input_controller>(0, 0, 0);
      services = tc::create<obj_services>(1, 1, -200);
      services->persistent = true;
    });
    global.current_mod = "en";
    global.run_count = 2;
    start(kBootRoom);
    tc::world().event_user(services, 2);
  }
  ~ParentsGame() {
    set_text_picture_builder({});
    set_year_source({});
  }

  // Goes to a room the way the game does, and lets the change happen.
  void go(int room) {
    room_goto_f(room);
    step();
  }
  int room() { return world().current_room(); }
  // A press and the dip of a button; its action has run afterwards.
  void press_button(const tc::Instance& b) { press_at(b.x, b.y); }
  void press_at(double x, double y) {
    tap(0, x, y);
    step(10);
  }
  void back() {
    key_down(tc::kKeyBack);
    step();
    key_up(tc::kKeyBack);
    step(2);
  }
  template <class T>
  T* one() {
    return world().first<T>().get();
  }
  template <class T>
  int count() {
    return world().count(T::kind_info());
  }
  std::vector<tc::FakeAnalytics::Call> calls() { return analytics().calls; }
  void clear_calls() { analytics().calls.clear(); }

  tc::Ref<obj_mtPool> pool;
  tc::Ref<obj_age_input_controller> controller;
  tc::Ref<obj_services> services;

 private:
  static ShellOptions without_shell_rooms(ShellOptions o) {
    o.shell_rooms = false;
    return o;
  }
};

inline tc::FakeAnalytics::Call event(const std::string& name, const std::string& params) {
  return {name, params};
}

}  // namespace game::test
