// The parents' rooms among the whole game's rooms, entered as a player would: the age gate
// the consent service asks for on the way into the menu, once a run, and the parental gate
// behind the menu's parents' button.
#include <gtest/gtest.h>

#include "curriculum/menu_rooms.h"
#include "localisation/lang_room.h"
#include "parents/age_input_controller.h"
#include "parents/age_list.h"
#include "parents/age_window.h"
#include "parents/captcha.h"
#include "parents/parents_rooms.h"
#include "shell/startup.h"
#include "tests/parents/parents_fixture.h"

namespace game {
namespace {

class WholeGame : public test::ShellGame {
 public:
  WholeGame() : ShellGame(test::ShellOptions{.shell_rooms = false}) {
    set_year_source([] { return test::kYear; });
    install_text_pictures();
    add_parents_rooms(world());
    add_localisation_rooms(world());
    add_menu_rooms(world());
    add_shell_rooms(world());
    install_age_gate();
  }
  ~WholeGame() {
    set_text_picture_builder({});
    set_year_source({});
    set_age_gate_maker({});
  }
};

TEST(GameFlow, TheConsentServicesAgeGateComesBeforeTheMenuOnceARun) {
  WholeGame g;
  g.seed_settings({{"lang", "en"}});
  g.boot();
  ASSERT_TRUE(g.step_until_room(rm_menu));
  const tc::KindInfo* menu = tc::find_kind("obj_menu_control");
  ASSERT_TRUE(menu);

  g.fakes.consent->announce("age_gate");
  g.step();
  room_goto_f(rm_menu);
  ASSERT_TRUE(g.step_until_room(rm_age_input, 10));
  // The age room is this area's, with its own confirm button.
  auto window = g.world().first<obj_age_input_window>();
  ASSERT_TRUE(window);
  EXPECT_EQ(tc::find_kind("obj_age_input_confirm"), &obj_age_input_confirm::kind_info());

  g.tap(0, window->x, window->y);
  auto wheel = g.world().first<obj_age_input_list>();
  ASSERT_TRUE(wheel);
  g.step(6);
  g.tap(0, wheel->x, wheel->y + 45);
  g.step(10);
  g.tap(0, wheel->btn_ok->x, wheel->btn_ok->y);
  auto confirm = g.world().first<obj_age_input_confirm>();
  g.tap(0, confirm->x, confirm->y);
  ASSERT_TRUE(g.step_until_room(rm_menu, 20));
  g.step();
  EXPECT_EQ(g.fakes.consent->ages, std::vector<int>{14});
  EXPECT_EQ(g.world().count(*menu), 1);

  // Asked again in the same run: the menu stays the menu.
  g.fakes.consent->announce("age_gate");
  g.step();
  room_goto_f(rm_menu);
  g.step(3);
  EXPECT_EQ(g.world().current_room(), rm_menu);
}

TEST(GameFlow, TheMenusParentsButtonAsksTheGateFirst) {
  WholeGame g;
  g.seed_settings({{"lang", "en"}});
  g.boot();
  ASSERT_TRUE(g.step_until_room(rm_menu));
  tc::InstRef button = g.world().first(*tc::find_kind("obj_btnParental"));
  ASSERT_TRUE(button);
  g.tap(0, button->x, button->y);
  g.step(10);
  obj_captcha* gate = g.world().first<obj_captcha>().get();
  ASSERT_TRUE(gate);
  EXPECT_EQ(g.world().current_room(), rm_menu);
  obj_capBtn* right = nullptr;
  g.world().for_each<obj_capBtn>([&](obj_capBtn& b) {
    if (b.num == gate->num3) right = &b;
  });
  ASSERT_TRUE(right);
  g.tap(0, right->x, right->y);
  EXPECT_TRUE(g.step_until_room(rm_parental, 20));
}

}  // namespace
}  // namespace game
