// The age gate: the controller's notices and the consent report, and the age window with its
// confirm button and privacy link.
#include <gtest/gtest.h>

#include "parents/age_input_controller.h"
#include "parents/age_list.h"
#include "parents/age_window.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/storage.h"
#include "tests/parents/parents_fixture.h"

namespace game {
namespace {

using test::event;
using test::kYear;
using test::ParentsGame;
using Calls = std::vector<tc::FakeAnalytics::Call>;

// The flag runs through three values here: 0 when no gate is wanted, 1 once the consent service
// has asked for one, and 2 after the menu has acted on it. A further notice must not bring it back
// from 2 to 1.
TEST(AgeGateController, AnAgeGateIsWantedAtMostOnceARun) {
  ParentsGame g;
  EXPECT_EQ(global.show_age_window, 0);
  EXPECT_EQ(g.controller->NameRoomMenu, rm_menu);
  EXPECT_TRUE(g.controller->persistent);
  g.fakes.consent->announce("age_gate");
  g.fakes.consent->announce("age_gate");
  g.step();
  EXPECT_EQ(global.show_age_window, 1);
  global.show_age_window = 2;  // the menu went to the age room
  g.fakes.consent->announce("age_gate");
  g.step();
  EXPECT_EQ(global.show_age_window, 2);

  // Notices of other services, or of another type, are not the consent service's.
  tc::destroy(g.controller);
  // A new controller puts the flag back to 0, so any of the notices below that was wrongly
  // accepted would show as 1.
  g.controller = tc::create<obj_age_input_controller>(0, 0, 0);
  EXPECT_EQ(global.show_age_window, 0);
  // Each of the three notices differs from a real one in a single field: another service's id,
  // another type, and an id that is a number instead of a string.
  g.world().post_async({{"id", "remote_assets"}, {"type", "cmp"}, {"action", "age_gate"}});
  g.world().post_async({{"id", "consent"}, {"type", "other"}, {"action", "age_gate"}});
  g.world().post_async({{"id", 3}, {"type", "cmp"}, {"action", "age_gate"}});
  g.step();
  EXPECT_EQ(global.show_age_window, 0);
}

TEST(AgeGateController, TheConsentValueIsReportedOncePerInstallation) {
  ParentsGame g;
  g.fakes.consent->value = "granted";
  g.fakes.consent->announce("consent_get");
  g.step();
  EXPECT_EQ(g.calls(), (Calls{event("ads_counter", R"({"consent":"granted"})")}));
  auto ini = tc::storage().open_ini(kConsentInfoFile);
  ASSERT_TRUE(ini);
  // The mark in the save folder is what silences later reports. The default of 0 makes a missing
  // entry fail the check.
  EXPECT_EQ(ini->read_real("consent", "init", 0), 1);

  g.fakes.consent->announce("consent_get");
  g.step();
  // A later run: a new controller over the same save folder.
  tc::destroy(g.controller);
  g.controller = tc::create<obj_age_input_controller>(0, 0, 0);
  g.fakes.consent->announce("consent_get");
  g.step();
  // The count is still one after a repeat in the same run and another under a new controller, so
  // the mark holds across both.
  EXPECT_EQ(g.calls().size(), 1u);
}

// Tests call enter() first, since it goes to the room and sets the window that choose() taps. The
// assertions inside these helpers end only the helper, not the test that called it.
class AgeRoom : public ::testing::Test {
 public:
  explicit AgeRoom(test::ShellOptions o = {}) : g(o) {}
  void enter() {
    // Earlier calls are dropped so that what is recorded afterwards comes from entering the room.
    g.clear_calls();
    global.show_age_window = 2;
    g.world().goto_room(rm_age_input);
    g.step();
    window = g.world().first<obj_age_input_window>();
    ASSERT_TRUE(window);
  }
  obj_age_input_confirm* confirm() { return g.one<obj_age_input_confirm>(); }
  // Chooses an age through the wheel as an adult would: open, move to the row, OK.
  void choose(int age) {
    g.tap(0, window->x, window->y);
    auto wheel = g.world().first<obj_age_input_list>();
    ASSERT_TRUE(wheel);
    // The wheel's buttons ignore touches in their first five frames, so OK could not be pressed
    // sooner.
    g.step(6);
    // On a first opening the wheel has a blank row at 14, which pushes later ages down by one: age
    // 13 is row 13, age 14 is row 15 and age 40 is row 41. This holds only while the window has no
    // year yet.
    const int row = age >= 14 ? age + 1 : age;
    while (wheel->age != row) {
      // A tap 45 units from the centre is past the half-row limit of 40, so it moves one row, and
      // ten frames let the drum come to rest. From the opening row 14, age 13 takes one tap and
      // age 40 takes 27.
      const double dy = wheel->age < row ? 45 : -45;
      g.tap(0, wheel->x, wheel->y + dy);
      g.step(10);
    }
    g.tap(1, wheel->btn_ok->x, wheel->btn_ok->y);
    ASSERT_FALSE(wheel);
  }

  ParentsGame g;
  tc::Ref<obj_age_input_window> window;
};

TEST_F(AgeRoom, TheWindowAsksForAYearAndBuildsItsParts) {
  enter();
  EXPECT_EQ(window->x, 287);
  EXPECT_EQ(window->y, 512);
  EXPECT_EQ(window->depth, -1);
  // A start of 1 means no year has been chosen yet, so the age of 0 beside it is not an answer.
  EXPECT_EQ(window->start, 1);
  EXPECT_EQ(window->age, 0);
  EXPECT_EQ(g.calls(), (Calls{event("ads_counter", R"({"age_gate":"age_request"})")}));
  ASSERT_TRUE(confirm());
  EXPECT_EQ(confirm()->x, 287);
  EXPECT_EQ(confirm()->y, 652);
  // The button lies in front of the window at -1 and behind the wheel, which opens at -3.
  EXPECT_EQ(confirm()->depth, -2);
  EXPECT_NE(confirm()->text, tc::kNoPicture);
}

TEST_F(AgeRoom, ConfirmWithoutAYearOpensTheWheelAndReportsNothing) {
  enter();
  g.clear_calls();
  // While start is 1 the button asks for a year instead of handing one over.
  g.press_button(*confirm());
  EXPECT_EQ(g.count<obj_age_input_list>(), 1);
  EXPECT_TRUE(g.calls().empty());
  EXPECT_EQ(g.room(), rm_age_input);
  // The wheel covers the button; asked directly, it opens no second wheel.
  confirm()->confirm();
  EXPECT_EQ(g.count<obj_age_input_list>(), 1);
}

TEST_F(AgeRoom, ConfirmingAYearHandsItOverReportsItAndReturnsStraightToTheMenu) {
  struct Case {
    int age;
    const char* adult;
  };
  // The two ages sit on either side of the limit: 13 is reported as not adult and 14 as adult.
  for (const Case c : {Case{13, "0"}, Case{14, "1"}}) {
    SCOPED_TRACE(c.age);
    // The return to the menu must leave this value alone, which the last check of the loop relies
    // on.
    global.next_room = rm_parental;  // whatever room_goto_f recorded last
    enter();
    choose(c.age);
    EXPECT_EQ(window->start, 0);
    EXPECT_EQ(window->age, c.age);
    // Entering the room has already reported its request, and the earlier case left its age with
    // the consent fake; both are cleared so that only this confirmation is seen.
    g.clear_calls();
    g.fakes.consent->ages.clear();
    g.press_button(*confirm());
    EXPECT_EQ(g.fakes.consent->ages, std::vector<int>{c.age});
    // The age comes first and the adult flag second, each in its own event and each written as a
    // string in the JSON.
    EXPECT_EQ(g.calls(),
              (Calls{event("ads_counter", R"({"age_gate":{"age_input":")" +
                                              std::to_string(c.age) + R"("}})"),
                     event("ads_counter", std::string(R"({"age_gate":{"adult":")") + c.adult +
                                              R"("}})")}));
    EXPECT_EQ(g.room(), rm_menu);
    EXPECT_EQ(global.next_room, rm_parental);
  }
}

TEST_F(AgeRoom, TheWindowPausesTheSoundsUntilTheAgeIsConfirmed) {
  g.go(rm_menu);
  tc::PlayingSound tune = tc::audio().play(tc::audio().find("snd_music_bg"), true);
  ASSERT_TRUE(tc::audio().is_playing(tune));
  g.step(3);
  enter();
  // The position is read after the window has opened, so it is the point at which the tune was
  // paused.
  const double paused_at = tc::audio().position(tune);
  g.step(10);
  EXPECT_DOUBLE_EQ(tc::audio().position(tune), paused_at);
  choose(40);
  // Choosing a year is not enough to resume the sounds; the confirm button is what leaves the room
  // and lets the tune move on.
  g.press_button(*confirm());
  g.step(10);
  EXPECT_GT(tc::audio().position(tune), paused_at);
}

TEST_F(AgeRoom, TheBackKeyDoesNothingHere) {
  enter();
  g.back();
  g.step(10);
  EXPECT_EQ(g.room(), rm_age_input);
  EXPECT_TRUE(window);
}

TEST_F(AgeRoom, TheYearFieldShowsTheChosenYearAndReopensAtIt) {
  enter();
  choose(30);
  EXPECT_EQ(window->age, 30);
  g.tap(0, window->x, window->y);
  auto wheel = g.world().first<obj_age_input_list>();
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->first_choose, 0);
  // A reopened wheel has no blank row, so the row number is the age itself.
  EXPECT_EQ(wheel->age, 30);
  // A press on the window beside the year field opens nothing.
  tc::destroy(wheel);
  g.tap(0, window->x + 200, window->y);
  EXPECT_EQ(g.count<obj_age_input_list>(), 0);
}

TEST(AgeWindowTexts, SixLanguagesAndEnglishForEveryOtherCode) {
  EXPECT_STREQ(age_window_texts("de").confirm, "Bestätigen");
  EXPECT_STREQ(age_window_texts("pt").privacy, "Política de privacidade");
  // "ru" has its own list in the text table, but these window texts are kept separately and give
  // English for it.
  for (const char* code : {"en", "XX", "ru", "zh"}) {
    SCOPED_TRACE(code);
    EXPECT_STREQ(age_window_texts(code).confirm, "Confirm");
    EXPECT_STREQ(age_window_texts(code).privacy, "Privacy policy");
  }
}

TEST(AgeLink, OpensThePlatformsPrivacyPageAndReportsThePress) {
  const std::pair<int, std::string> cases[] = {
      {tc::kOsIos, "https://example.org/ios/privacy-policy/"},
      {tc::kOsAndroid, "https://example.org/privacy-policy.html"}};
  for (const auto& [os, address] : cases) {
    SCOPED_TRACE(os);
    // The platform is fixed when the game is built, so each case needs a game of its own.
    ParentsGame g(test::ShellOptions{.os_type = os, .window_w = 700, .window_h = 1024});
    g.world().goto_room(rm_age_input);
    g.step();
    auto* link = g.one<obj_age_input_link>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->link, address);
    EXPECT_EQ(link->text, "Privacy policy");
    EXPECT_EQ(link->y, global.view_y + 20);
    const int half = tc::renderer().picture_width(link->sprite_index) / 2;
    // The link is placed by its middle, so half the width is added to keep its left edge 20 units
    // inside the view. The half is a whole number: a width of 101 gives 50.
    EXPECT_DOUBLE_EQ(link->x, global.view_x + 20 + half);
    g.clear_calls();
    g.tap(0, link->x, link->y);
    EXPECT_EQ(g.fakes.os->opened, std::vector<std::string>{address});
    EXPECT_EQ(g.calls(), (Calls{event("ads_counter", R"({"age_gate":"policy_link"})")}));
  }
}

}  // namespace
}  // namespace game
