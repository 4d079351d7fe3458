// The services object: text pictures, the menu greeting, the network poll and the desktop
// overlay key; and the stand-in age-gate controller's consent notice.
#include <gtest/gtest.h>

#include <set>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/input/input.h"
#include "shell/rooms.h"
#include "shell/services.h"
#include "shell/standins.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using test::ShellGame;
using test::ShellOptions;

constexpr int kHub = 3;

class Services : public ::testing::Test {
 protected:
  // The system type is fixed here because the shell is built with it, before SetUp runs. The
  // default 4 stands for a phone and 0 for the desktop.
  explicit Services(int os = 4) : g(ShellOptions{.os_type = os}) {}
  void SetUp() override {
    g.add_room("rm_hub", kHub, [] { setup_view(); });
    g.add_room("rm_parental_info", rm_parental_info, [] { setup_view(); });
    g.start(kHub);
    services = tc::create<obj_services>(1, 1, -200);
  }
  void go(int room) {
    room_goto_f(room);
    g.step();
  }
  // spr_text may hold slots without a picture, such as -1, so only ids the renderer still knows
  // are returned.
  std::vector<int> live_text_pictures() {
    std::vector<int> ids;
    for (int id : global.spr_text)
      if (g.renderer().picture_exists(id)) ids.push_back(id);
    return ids;
  }

  ShellGame g;
  tc::Ref<obj_services> services;
};

TEST_F(Services, CreationRendersTheTextPicturesAndLivesThroughRoomChanges) {
  EXPECT_EQ(services->depth, -200);
  EXPECT_EQ(global.spr_text.size(), 79u);
  EXPECT_FALSE(live_text_pictures().empty());
  go(rm_menu);
  go(kHub);
  EXPECT_TRUE(services);
  // Exactly one: the object survives both room changes and no second one appears.
  EXPECT_EQ(g.world().count(obj_services::kind_info()), 1);
}

TEST_F(Services, LeavingTheLanguageRoomRebuildsTheTextPictures) {
  go(rm_langSel);
  // Kept as a copy, since the rebuild replaces the ids in global.spr_text.
  const std::vector<int> before = live_text_pictures();
  go(rm_parental_info);  // any room after the language room
  const std::vector<int> after = live_text_pictures();
  EXPECT_EQ(after.size(), before.size());
  // The old pictures must be freed by the rebuild, or each visit to the language room would leak a
  // set.
  for (int id : before) EXPECT_FALSE(g.renderer().picture_exists(id)) << id;
  go(rm_menu);  // other rooms leave them alone
  EXPECT_EQ(live_text_pictures(), after);
}

TEST_F(Services, UserEventTwoRunsTheInstalledBuilder) {
  int built = 0;
  // The builder only fills the slots. It frees nothing, so the check on the old ids below shows
  // that the event itself does the freeing.
  set_text_picture_builder([&](obj_services&) {
    ++built;
    global.spr_text.assign(79, -1);
  });
  const std::vector<int> old = live_text_pictures();
  services->event_user(2);
  // Takes the builder out before the local counter it refers to goes away.
  set_text_picture_builder({});
  EXPECT_EQ(built, 1);
  for (int id : old) EXPECT_FALSE(g.renderer().picture_exists(id));
}

TEST_F(Services, FirstMenuStartPicksAmongAllFiveGreetings) {
  std::set<std::string> seen;
  // The pick is random. If the five are equally likely, 200 draws practically never miss one.
  for (int i = 0; i < 200; ++i) {
    // Both flags are set again on each pass because choose_greeting() clears them.
    services->first_start = 1;
    global.hello = 1;
    seen.insert(services->choose_greeting());
    EXPECT_EQ(global.hello, 0);
    EXPECT_EQ(services->first_start, 0);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"coloring_comeback_1", "coloring_comeback_2",
                                         "coloring_comeback_3", "coloring_hello_1",
                                         "coloring_hello_2"}));
}

// Once the first start is over, only global.hello asks for a greeting, and the "comeback" lines
// are out of the draw.
TEST_F(Services, LaterMenuStartsGreetOnlyAfterALanguageChange) {
  services->first_start = 0;
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    global.hello = 1;
    seen.insert(services->choose_greeting());
    EXPECT_EQ(global.hello, 0);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"coloring_hello_1", "coloring_hello_2"}));
  // The last pass cleared hello, so there is nothing left to greet for.
  EXPECT_EQ(services->choose_greeting(), "");
}

TEST_F(Services, TheSettingDravIntroSuppressesEveryGreeting) {
  global.setting["drav_intro"] = 1;
  global.hello = 1;
  EXPECT_EQ(services->choose_greeting(), "");
  // The flags are used up even though no greeting is given, so a suppressed greeting does not turn
  // up later.
  EXPECT_EQ(global.hello, 0);
  EXPECT_EQ(services->first_start, 0);
}

TEST_F(Services, TheMenuRoomStartHandsTheGreetingOver) {
  std::vector<std::string> got;
  set_greeting_sink([&](const std::string& s) { got.push_back(s); });
  go(kHub);  // not the menu: nothing chosen
  // Starting a room other than the menu must leave the first start unspent.
  EXPECT_EQ(services->first_start, 1);
  go(rm_menu);
  go(kHub);
  go(rm_menu);  // no language change since: no greeting
  // The sink holds a reference to the local list, so it is removed before the test ends.
  set_greeting_sink({});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(services->menu_hello, got[0]);
}

TEST_F(Services, NetworkPollRunsEveryFiveSecondsUntilOnline) {
  g.fakes.os->network = false;
  // A second object beside the fixture's. No step has run since either was made, so their alarms
  // run out on the same frame.
  auto offline = tc::create<obj_services>(1, 1, -200);
  EXPECT_EQ(offline->network, 0);
  // 300 frames are five seconds. The alarm reads a full 300 afterwards because the poll has just
  // armed it again.
  g.step(300);
  EXPECT_EQ(offline->network, 0);
  EXPECT_EQ(offline->alarm[0], 300);  // polled and armed again
  EXPECT_EQ(services->alarm[0], 300);
  g.fakes.os->network = true;
  g.step(300);
  EXPECT_EQ(offline->network, 1);
  EXPECT_EQ(offline->alarm[0], -1);  // online: polling stops for good
  EXPECT_EQ(services->network, 1);
  EXPECT_EQ(services->alarm[0], -1);
}

TEST_F(Services, SoundListIsEmptiedAtRoomEnd) {
  // The list is emptied when the hub ends, so its entries must not be needed in the next room.
  global.sound_list = {7, 8};
  go(rm_menu);
  EXPECT_TRUE(global.sound_list.empty());
}

class DesktopServices : public Services {
 protected:
  // The constructor is the only place to choose the desktop, as the shell already exists when
  // SetUp runs.
  DesktopServices() : Services(0) {}
};

TEST_F(DesktopServices, EndKeyTogglesTheCoordinateOverlay) {
  g.key_down(tc::kKeyEnd);
  g.step();
  EXPECT_EQ(services->showCoords, 1);
  // The key must come up first, so that the second key_down is a new press and not a held key.
  g.key_up(tc::kKeyEnd);
  g.step();
  g.renderer().set_recording(true);
  g.press(0, 100, 200);
  g.step();
  bool drew = false;
  // Clears are left out because they say nothing about the overlay.
  for (const tc::DrawCall& c : g.renderer().calls()) drew = drew || c.op != "clear";
  EXPECT_TRUE(drew);
  g.key_down(tc::kKeyEnd);
  g.step();
  EXPECT_EQ(services->showCoords, 0);
}

// The same key under system type 4 must leave the overlay off.
TEST_F(Services, EndKeyDoesNothingOnAPhone) {
  g.key_down(tc::kKeyEnd);
  g.step();
  EXPECT_EQ(services->showCoords, 0);
}

}  // namespace
}  // namespace game
