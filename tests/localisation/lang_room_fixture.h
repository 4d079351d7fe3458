#pragma once
// The language room in a headless shell: the touch pool, the services object rendering the
// real text pictures, a parents' room to go back to, and scripted language packs.
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/rooms.h"
#include "localisation/lang_room.h"
#include "localisation/loc_globals.h"
#include "localisation/text_pictures.h"
#include "shell/dialog.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/services.h"
#include "shell/view.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {

class LangGame : public TouchGame {
 public:
  LangGame() : TouchGame(ShellOptions{.shell_rooms = false}) {
    install_text_pictures();
    add_localisation_rooms(world());
    add_room("rm_parental", rm_parental, [] { setup_view(); });
    add_shell_rooms(world());
    services = tc::create<obj_services>(1, 1, -200);
    fakes.os->language = "de";
    fakes.packs->codes = {"ru", "de", "fr"};
  }
  ~LangGame() { set_text_picture_builder({}); }

  // Enters the language room with the language `lang` current, from the parents' area (as
  // its language button does) or from start-up.
  void enter(const std::string& lang, bool from_parents = true) {
    global.current_mod = lang;
    loc_global().lang_from_parents = from_parents ? 1 : 0;
    room_goto_f(rm_langSel);
    step();
  }
  int room() { return world().current_room(); }
  lang_control* ctl() { return world().first<lang_control>().get(); }
  std::vector<obj_btn_lang*> tiles() {
    std::vector<obj_btn_lang*> out;
    world().for_each<obj_btn_lang>([&](obj_btn_lang& t) { out.push_back(&t); });
    return out;
  }
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    for (obj_btn_lang* t : tiles()) out.push_back(t->locale);
    return out;
  }
  obj_btn_lang* tile(const std::string& code) {
    for (obj_btn_lang* t : tiles())
      if (t->locale == code) return t;
    return nullptr;
  }
  // A press and the button's dip; its action has run afterwards.
  void press_button(const tc::Instance& b) {
    tap(0, b.x, b.y);
    step(10);
  }
  obj_dlg* dialog() { return world().first<obj_dlg>().get(); }
  std::string saved_lang() {
    auto s = read_settings();
    return s && s->contains("lang") ? (*s)["lang"].get<std::string>() : "";
  }

  tc::Ref<obj_services> services;
};

}  // namespace game::test
