// The parents' room: its controls and links per platform, its back ways, its greeting, and the
// way in through the parental gate.
#include <gtest/gtest.h>

#include "parents/captcha.h"
#include "parents/parental_room.h"
#include "shell/dialog.h"
#include "shell/voice.h"
#include "tests/parents/parents_fixture.h"

namespace game {
namespace {

using test::ParentsGame;

// Each comparison adds 1 or 0. The tests expect exactly 1, so a greeting started twice fails as
// well as a missing one.
int voice_lines_named(ParentsGame& g, const std::string& name) {
  int n = 0;
  g.world().for_each<obj_fsnd>([&](obj_fsnd& r) { n += r.name == name; });
  return n;
}

// Collects the links in the order the world visits them. The pointers hold only while the room
// does, so the tests call this again after a room change.
std::vector<obj_legal_links*> links(ParentsGame& g) {
  std::vector<obj_legal_links*> out;
  g.world().for_each<obj_legal_links>([&](obj_legal_links& l) { out.push_back(&l); });
  return out;
}

TEST(ParentsRoom, PlacesTheColumnTheBackButtonAndGreetsTheAdult) {
  ParentsGame g(test::ShellOptions{.window_w = 575, .window_h = 1024});
  g.go(rm_parental);
  ASSERT_EQ(g.room(), rm_parental);

  auto* back = g.one<obj_btnBackParental>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 90);
  EXPECT_EQ(back->y, 90);
  EXPECT_EQ(back->depth, -10);
  EXPECT_DOUBLE_EQ(back->image_xscale, 0.8);
  EXPECT_TRUE(back->track_back_key);
  EXPECT_EQ(voice_lines_named(g, "parent_corner"), 1);

  struct Placed {
    const char* kind;
    double x, y;
  };
  const Placed column[] = {{"obj_btnSound", 287, 240},
                           {"obj_btnMusic", 287, 365},
                           {"obj_btn_lang_menu", 287, 490},
                           {"obj_btnOther", 297, 600}};
  for (const Placed& p : column) {
    SCOPED_TRACE(p.kind);
    // Looked up by name, so the test needs no header for these buttons. The assertion below must
    // come before the kind is dereferenced.
    const tc::KindInfo* k = tc::find_kind(p.kind);
    ASSERT_TRUE(k);
    tc::InstRef i = g.world().first(*k);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->x, p.x);
    EXPECT_EQ(i->y, p.y);
    EXPECT_EQ(i->depth, -2);
  }
}

TEST(ParentsRoom, LegalLinksFollowThePlatform) {
  struct Case {
    int os;
    // The same type can mean another page on another platform: 3 is the terms on iOS but the
    // privacy policy on Android.
    int type;
    double x;
    int slot;
    std::string address;
  };
  const Case cases[] = {
      {tc::kOsIos, 5, 287, 5, "https://example.org/ios/privacy-policy-2/"},
      {tc::kOsIos, 3, 482, 6, "https://example.org/ios/terms/"},
      {tc::kOsAndroid, 2, 287, 6, "https://example.org/terms_bg.htm"},
      {tc::kOsAndroid, 3, 477, 5, "https://example.org/privacy-policy.html"},
      {tc::kOsDesktop, 2, 287, 6, "https://example.org/terms_bg.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.os) + "/" + std::to_string(c.type));
    // The platform is given when the game is built, so every case needs a game of its own.
    ParentsGame g(test::ShellOptions{.os_type = c.os, .window_w = 575, .window_h = 1024});
    g.go(rm_parental);
    ASSERT_EQ(links(g).size(), 2u);
    obj_legal_links* link = nullptr;
    // Picks the link by its type, so the order in which the room makes its two links does not
    // matter.
    for (obj_legal_links* l : links(g))
      if (l->type == c.type) link = l;
    ASSERT_TRUE(link);
    EXPECT_EQ(link->x, c.x);
    EXPECT_EQ(link->y, 850);
    EXPECT_EQ(link->depth, -1);
    EXPECT_EQ(link->label_slot, c.slot);
    EXPECT_EQ(link->link, c.address);
    EXPECT_EQ(link->btn_auto_align, 0);

    // The touch area reaches 95 units to each side and 30 up and down (the two links' areas meet
    // on Android, so only the vertical edge is tried outside).
    g.press_at(c.x + 94, 850 + 29);
    // The press helper runs ten frames after the tap, which covers both the dip of the button and
    // the one-frame delay before a page opens.
    EXPECT_EQ(g.fakes.os->opened, std::vector<std::string>{c.address});
    // Two units past the 30 that the area reaches downwards, so the list of opened pages must not
    // grow.
    g.press_at(c.x, 850 + 32);
    EXPECT_EQ(g.fakes.os->opened.size(), 1u);
  }
}

TEST(ParentsRoom, APageOpensOneFrameAfterTheLinksAction) {
  ParentsGame g;
  g.go(rm_parental);
  obj_legal_links* link = links(g).front();
  // Sends the action directly, without a touch, so no dip comes before it and the single frame of
  // delay can be seen alone.
  link->event_user(kBtnAction);
  EXPECT_TRUE(g.fakes.os->opened.empty());
  g.step();
  EXPECT_EQ(g.fakes.os->opened.size(), 1u);
}

TEST(ParentsRoom, ALinkOfNoPageOfThePlatformStaysInert) {
  ParentsGame g(test::ShellOptions{.os_type = tc::kOsIos});
  g.go(rm_parental);
  auto link = tc::create<obj_legal_links>(287, 700, -1);
  link->type = 2;  // a page of the other builds only
  // Sent by hand once the type is set. Type 2 has no page on iOS, so the address stays empty.
  link->event_user(0);
  EXPECT_EQ(link->link, "");
  g.press(0, 287, 700);
  g.step();
  // The link must not even react to the finger: it is not frozen and its width does not dip from
  // 95.
  EXPECT_EQ(link->btn_frozen, 0);
  EXPECT_DOUBLE_EQ(link->image_xscale, 95);
  g.release(0, 287, 700);
  // Longer than the ten frames in which a working button has run its action, so a late opening
  // would be noticed.
  g.step(12);
  EXPECT_TRUE(g.fakes.os->opened.empty());
}

TEST(ParentsRoom, BackButtonAndBackKeyGoToTheMenu) {
  ParentsGame g;
  g.go(rm_parental);
  g.press_button(*g.one<obj_btnBackParental>());
  EXPECT_EQ(g.room(), rm_menu);
  EXPECT_EQ(global.next_room, rm_menu);

  g.go(rm_parental);
  g.back();
  EXPECT_EQ(g.room(), rm_menu);
}

TEST(ParentsRoom, WithTheNoInternetDialogOpenTheBackKeyClosesOnlyTheDialog) {
  ParentsGame g;
  // Set before the room is entered, so that pressing the button brings up the dialog.
  g.fakes.os->network = false;
  g.go(rm_parental);
  g.press_button(*g.one<obj_btnOther>());
  g.step(2);
  ASSERT_EQ(g.count<obj_dlg>(), 1);
  // The room's own back button listens for this key too. The dialog has to take the press for
  // itself, or one press would also leave the room.
  g.back();
  EXPECT_EQ(g.count<obj_dlg>(), 0);
  EXPECT_EQ(g.room(), rm_parental);
}

TEST(ParentsRoom, ComingBackFromTheLanguageRoomGreetsAgain) {
  ParentsGame g;
  g.go(rm_parental);
  // Waits for the first greeting to end. If it were still there, the count of 1 at the end could
  // not tell a new greeting from the old one.
  g.step_until([&] { return voice_lines_named(g, "parent_corner") == 0; }, 60 * 10);
  g.press_button(*g.world().first(*tc::find_kind("obj_btn_lang_menu")));
  ASSERT_EQ(g.room(), rm_langSel);
  g.back();
  ASSERT_EQ(g.room(), rm_parental);
  EXPECT_EQ(voice_lines_named(g, "parent_corner"), 1);
}

// What the menu's parents' button does: open the gate, and on success go to the room.
class ParentsButton : public obj_btn {
  TC_KIND(ParentsButton, obj_btn)

 public:
  // The number 14 makes a round trip: it is handed to the gate as the success event and comes back
  // here on a right answer. After a wrong answer it does not come, so the room stays.
  void on_user(int n) override {
    if (n == kBtnAction) open_parental_gate(self(), 14);
    if (n == 14) room_goto_f(rm_parental);
  }
};

TEST(ParentsRoom, TheGateLeadsInOnlyOnARightAnswer) {
  ParentsGame g;
  g.go(rm_menu);
  auto button = tc::create<ParentsButton>(72, 70, -1);
  // Gives the button a picture to be touched by, 80 by 80 with its origin in the middle, so it
  // reaches 40 units to each side.
  button->sprite_index = tc::renderer().create_picture(tc::Image(80, 80), 1, 40, 40);

  // The wrong answer goes first because it leaves the game in the menu with the button still
  // there; the right one leaves the menu.
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    g.press_button(*button);
    obj_captcha* gate = g.one<obj_captcha>();
    ASSERT_TRUE(gate);
    obj_capBtn* pick = nullptr;
    g.world().for_each<obj_capBtn>([&](obj_capBtn& b) {
      if ((b.num == gate->num3) == right) pick = &b;
    });
    g.press_button(*pick);
    g.step();
    EXPECT_EQ(g.room(), right ? rm_parental : rm_menu);
  }
}

}  // namespace
}  // namespace game
