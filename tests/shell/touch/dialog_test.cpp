/*
 * Checks dialogs from opening to closing. open_dialog creates the dialog, its screen locker and,
 * for kinds that have one, the close button; the content follows one frame later. DialogGame puts
 * a back-key listener in the room underneath, which shows whether a dialog took the key or let it
 * through, and it counts the pieces left in the world, so a forgotten one fails the test. Button
 * actions go through the shared dialog_scripts table, which the tests that fill it clear again.
 */
#include <gtest/gtest.h>

#include "shell/dialog.h"
#include "shell/sprites.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {
namespace {

// A room listener below the dialog (the menu's controller, say).
class RoomListener : public tc::Instance, public tc::BackKeyListener {
  TC_KIND(RoomListener, tc::Instance)

 public:
  // Stays 0 while a dialog takes the back key and goes up when the key is passed on.
  int heard = 0;
  void on_back_key() override { ++heard; }
};

struct DialogGame : TouchGame {
  explicit DialogGame(ShellOptions o = {}) : TouchGame(o) {
    room = tc::create<RoomListener>(0, 0, -10);
    room->track_back_key = true;
    // Text picture slot 3 stands in for the "no_internet" label.
    global.spr_text.assign(16, tc::kNoPicture);
    global.spr_text[3] = box_picture(200, 40);
  }
  // Steps once so that the content exists on return. Tests that look at the first frame call
  // open_dialog directly.
  tc::Ref<obj_dlg> open(const std::string& kind) {
    auto d = open_dialog(kind);
    step();
    return d;
  }
  // Counts by kind what a dialog may leave behind, the screen locker included. A complete
  // "no_inet" gives 5: panel, text, icon, close button and locker.
  int parts() {
    int n = 0;
    for (const tc::KindInfo* k :
         {&obj_dlg::kind_info(), &obj_dlg_btn::kind_info(), &obj_dlg_text::kind_info(),
          &obj_dlg_pic::kind_info(), &obj_btn_close::kind_info(),
          &tc::ScreenLocker::kind_info()})
      n += world().count(*k);
    return n;
  }
  tc::Ref<RoomListener> room;
};

// The centre is that of the 575 x 1024 room: 287.5 and 512. Panel and close button start at alpha
// 0, so the player does not see a frame of empty panel before the icon and text appear 80 above
// and below the centre.
TEST(Dialog, BuildsItsContentOneFrameLaterAtTheRoomCentre) {
  DialogGame g;
  auto d = open_dialog("no_inet");
  EXPECT_DOUBLE_EQ(d->x, 287.5);
  EXPECT_DOUBLE_EQ(d->y, 512);
  EXPECT_EQ(d->depth, kDlgDepth);
  EXPECT_EQ(d->image_alpha, 0);
  EXPECT_EQ(d->ist->image_alpha, 0);
  EXPECT_EQ(d->scr->depth, kDlgLockerDepth);
  EXPECT_EQ(d->ist->depth, kDlgButtonDepth);
  EXPECT_EQ(g.world().count(obj_dlg_text::kind_info()), 0);
  g.step();
  EXPECT_EQ(d->image_alpha, 1);
  auto pic = g.world().first<obj_dlg_pic>();
  auto text = g.world().first<obj_dlg_text>();
  ASSERT_TRUE(pic.exists());
  ASSERT_TRUE(text.exists());
  EXPECT_DOUBLE_EQ(pic->y, 512 - 80);
  EXPECT_DOUBLE_EQ(text->y, 512 + 80);
  EXPECT_EQ(text->col, kDlgTint);
  EXPECT_EQ(text->spr_text, global.spr_text[3]);
  EXPECT_EQ(pic->depth, kDlgPicDepth);
  EXPECT_EQ(text->depth, kDlgTextDepth);
}

TEST(Dialog, NoInternetClosesByBackKeyOrATapOutsideButNotOnItsParts) {
  enum How { Back, TapOutside, TapText, TapIcon };
  struct Case {
    const char* what;
    How how;
    bool closes;
  };
  const Case cases[] = {
      {"back key, through the close button", Back, true},
      {"tap outside the panel", TapOutside, true},
      {"tap on its text", TapText, false},
      {"tap on its icon", TapIcon, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogGame g;
    g.open("no_inet");
    g.step();
    switch (c.how) {
      case Back: g.back(); g.step(); break;
      case TapOutside: g.tap(0, 20, 20); break;
      case TapText: g.tap(0, 287.5, 512 + 80); break;
      case TapIcon: g.tap(0, 287.5, 512 - 80); break;
    }
    // Long enough for the nine-frame dip of the close button, which acts only at its end.
    g.step(10);
    EXPECT_EQ(g.parts(), c.closes ? 0 : 5);
    // Even the back key that closes the dialog must not reach the room, which would otherwise
    // react to the same press.
    EXPECT_EQ(g.room->heard, 0);
  }
}

// This kind has no close button, so back is free to mean quit, while a tap outside the picture
// only closes the dialog and must not quit.
TEST(Dialog, ExitQuitsOnBackAndClosesOnATapOutsideItsPicture) {
  {
    DialogGame g;
    g.open("exit");
    g.step();
    EXPECT_EQ(g.world().count(obj_btn_close::kind_info()), 0);
    g.back();
    g.step();
    EXPECT_TRUE(g.fakes.os->quit_asked);
    EXPECT_EQ(g.room->heard, 0);
  }
  {
    DialogGame g;
    g.open("exit");
    g.step();
    g.tap(0, 20, 20);
    EXPECT_EQ(g.parts(), 0);
    EXPECT_FALSE(g.fakes.os->quit_asked);
  }
  {
    DialogGame g;
    tc::LogCapture cap;
    // Set before opening, since the content is built during the step inside open() and picks its
    // picture by language then.
    global.current_mod = "../x";
    g.open("exit");
    g.step();
    auto t = g.world().first<obj_dlg_text>();
    ASSERT_TRUE(t.exists());
    // An unusable language code reads as "XX", whose picture does not exist: the fallback
    // stands in, and taps on it do nothing.
    EXPECT_EQ(t->spr_text, fallback_picture());
    EXPECT_GE(cap.count("UI/exit/spr_exit_XX.png"), 1);
    // The raw code must not show up in the log or in a path; the file name asked for is already
    // the one with "XX".
    EXPECT_EQ(cap.count("../x"), 0);
    g.tap(0, t->x, t->y);
    EXPECT_EQ(g.world().count(obj_dlg::kind_info()), 1);
  }
}

// The player has to choose here, so neither back nor an outside tap closes the dialog. Unlike the
// other kinds, it also leaves the back key to the room.
TEST(Dialog, StartLangIgnoresBackAndOutsideTapsOnlyItsButtonsAct) {
  DialogGame g;
  std::vector<std::string> ran;
  // Each script just records its name, so the order of `ran` is the order in which the buttons
  // acted.
  for (const char* s : {"scr_retry_download", "scr_def_lang", "scr_another_lang"})
    dialog_scripts()[s] = [&ran, s] { ran.push_back(s); };
  g.open("start_lang");
  g.step();
  EXPECT_EQ(g.world().count(obj_btn_close::kind_info()), 0);
  EXPECT_EQ(g.world().count(obj_dlg_btn::kind_info()), 3);
  g.back();
  g.step();
  // The key goes on to the room's own listener.
  EXPECT_EQ(g.room->heard, 1);
  g.tap(0, 20, 20);
  g.step(10);
  EXPECT_EQ(g.world().count(obj_dlg::kind_info()), 1);
  std::vector<double> ys;
  g.world().for_each<obj_dlg_btn>([&](obj_dlg_btn& b) { ys.push_back(b.y); });
  ASSERT_EQ(ys.size(), 3u);
  for (double y : ys) {
    g.tap(0, 287.5, y);
    // A pressed button locks the others for nine frames, so the next tap has to wait until that
    // dip is over. These scripts do not close the dialog, which keeps the remaining buttons in
    // place.
    g.step(10);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"scr_retry_download", "scr_def_lang",
                                           "scr_another_lang"}));
  // The scripts hold a reference to the local `ran` and must be gone before it is.
  dialog_scripts().clear();
}

TEST(Dialog, UnknownKindShowsTheEmptyPanelWithItsCloseButton) {
  DialogGame g;
  auto d = g.open("no_such_kind");
  g.step();
  // Panel, close button and locker: an unknown kind adds no content but can still be closed.
  EXPECT_EQ(g.parts(), 3);
  ASSERT_TRUE(d->ist.exists());
  g.tap(0, d->ist->x, d->ist->y);
  g.step(9);
  EXPECT_EQ(g.parts(), 0);
}

// The build of the content is still pending when the key arrives. The steps after it show that a
// closed dialog does not build its content late and leave pieces without an owner.
TEST(Dialog, BackInItsFirstFrameClosesItBeforeItsContentIsBuilt) {
  DialogGame g;
  open_dialog("no_inet");
  g.key_down(tc::kKeyBack);
  g.step();
  g.key_up(tc::kKeyBack);
  g.step(3);
  EXPECT_EQ(g.parts(), 0);
}

TEST(Dialog, ClosingOneClosesEveryDialog) {
  DialogGame g;
  auto a = g.open("no_inet");
  g.open("no_inet");
  g.step();
  // User event 0 closes at once, and it takes the second dialog with it, so no step is needed
  // before the count.
  a->event_user(0);
  EXPECT_EQ(g.parts(), 0);
}

// At 60 steps a second, the request after 60 steps falls inside the three seconds and is dropped.
// The one 120 steps later comes 180 after the first and is shown.
TEST(Dialog, ToastCoolDownShowsOneToastInThreeSeconds) {
  DialogGame g;
  auto d = g.open("start_lang");
  d->show_toast("Check your network connection");
  g.step(60);
  d->show_toast("Check your network connection");
  EXPECT_EQ(g.fakes.os->toasts.size(), 1u);
  g.step(2 * 60);
  d->show_toast("Check your network connection");
  EXPECT_EQ(g.fakes.os->toasts.size(), 2u);
}

TEST(Dialog, ContentStaysOnTheCentreLineOfAWiderArea) {
  ShellOptions o;
  o.window_w = 768;
  o.window_h = 1024;
  DialogGame g(o);
  // The wider area is centred on the same line as the room: -96.5 + 768 / 2 = 287.5. The buttons
  // must therefore not be shifted by view_x.
  ASSERT_DOUBLE_EQ(global.view_x, -96.5);
  g.open("start_lang");
  g.step(2);
  g.world().for_each<obj_dlg_btn>([](obj_dlg_btn& b) { EXPECT_DOUBLE_EQ(b.x, 287.5); });
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// In layout mode a touch drags the button and does not press it. On the phone Tab changes nothing,
// so the same touch runs the script and the button stays where it was.
TEST(DialogLayoutAid, TabTurnsButtonsIntoMovableGreenPiecesOnDesktopOnly) {
  for (int os : {0, 4}) {
    SCOPED_TRACE(os);
    ShellOptions o;
    o.os_type = os;
    DialogGame g(o);
    int ran = 0;
    dialog_scripts()["scr_retry_download"] = [&ran] { ++ran; };
    g.open("start_lang");
    g.step();
    auto b = g.world().first<obj_dlg_btn>();
    ASSERT_TRUE(b.exists());
    const double y0 = b->y;
    g.key_down(tc::kKeyTab);
    g.step();
    g.key_up(tc::kKeyTab);
    g.step();
    EXPECT_EQ(b->image_blend, os == 0 ? 32768 : 0xFFFFFF);
    g.press(0, 287.5, y0);
    g.step();
    // The drag goes 10 to the right and 300 down. The small sideways step snaps back to the column
    // at 287.5, while the vertical move is kept.
    g.move(0, 297.5, y0 + 300);
    g.step();
    g.release(0, 297.5, y0 + 300);
    g.step(10);
    if (os == 0) {
      // Moved, not pressed; x snapped back to the other buttons' column.
      EXPECT_EQ(ran, 0);
      EXPECT_DOUBLE_EQ(b->x, 287.5);
      EXPECT_DOUBLE_EQ(b->y, y0 + 300);
    } else {
      EXPECT_EQ(ran, 1);
      EXPECT_DOUBLE_EQ(b->y, y0);
    }
    // The script refers to this pass's `ran`, so it is removed before the next pass declares its
    // own.
    dialog_scripts().clear();
    global.dlg_layout = 0;
  }
}

}  // namespace
}  // namespace game::test
