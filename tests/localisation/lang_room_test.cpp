// The language room: first start, the tiles, downloads and their notices, the dialogs'
// actions, the back button and the parents' area's language button.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/text_picture.h"
#include "localisation/pack_messages.h"
#include "localisation/text_table.h"
#include "tests/localisation/lang_room_fixture.h"

namespace game {
namespace {

using test::LangGame;

constexpr const char* kReady = R"({"r":"ready"})";

// Finds a dialog button by the script name it carries. The result is null when no button has that
// name, and the last one visited when several do. The world owns the button, so the pointer must
// not be used after the dialog closes.
obj_dlg_btn* dialog_button(const std::string& script) {
  obj_dlg_btn* found = nullptr;
  tc::world().for_each<obj_dlg_btn>([&](obj_dlg_btn& b) {
    if (b.use == script) found = &b;
  });
  return found;
}

// Two renderings of the same text have different ids, so the tests compare text pictures by their
// size.
std::pair<int, int> size_of(int picture) {
  return {tc::renderer().picture_width(picture), tc::renderer().picture_height(picture)};
}

// ---- first start ----

TEST(LangRoom, FirstStartOnAnEnglishDeviceSavesEnglishAndOpensTheMenu) {
  LangGame g;
  // The fixture starts as a German device; device and network settings have to be changed before
  // enter, which already runs the room's first step.
  g.fakes.os->language = "en";
  // "XX" as the current language means that none has been chosen yet, which is what makes this a
  // first start.
  g.enter("XX");
  g.step();
  EXPECT_EQ(g.room(), rm_menu);
  EXPECT_EQ(global.current_mod, "en");
  EXPECT_EQ(g.saved_lang(), "en");
}

TEST(LangRoom, FirstStartOnAListedDeviceDownloadsAtOnceAndTheCompletionSetsTheLanguage) {
  LangGame g;
  // The fixture's device language is "de" and its pack list holds "de", so the download is asked
  // for within enter, with no tap and no tiles shown.
  g.enter("XX");
  EXPECT_EQ(g.fakes.packs->downloads_asked, std::vector<std::string>{"de"});
  EXPECT_TRUE(g.tiles().empty());
  EXPECT_FALSE(tc::exists<obj_btn_loc_back>());
  ASSERT_EQ(g.ctl()->load, 1);
  EXPECT_EQ(loc_global().curr_download, "");  // not started from a tile

  // Notices are posted to the world and reach the controller in the next step, so each post is
  // followed by a step before anything is read.
  g.fakes.packs->post_progress(30, 120);
  g.step();
  EXPECT_EQ(g.ctl()->dl, 30);
  EXPECT_EQ(g.ctl()->dl_size, 120);

  g.services->first_start = 0;  // so the menu greets only for a language change
  g.fakes.packs->post_complete("de");
  g.step();
  EXPECT_EQ(g.room(), rm_menu);
  EXPECT_EQ(global.current_mod, "de");
  EXPECT_EQ(g.saved_lang(), "de");
  // rfind with start position 0 can match only at the very beginning, so the result is 0 exactly
  // when the text starts with the prefix.
  EXPECT_EQ(g.services->menu_hello.rfind("coloring_hello_", 0), 0u) << g.services->menu_hello;
  EXPECT_EQ(global.update_lang, 0);
  EXPECT_EQ(text_lookup("music"), "Musik");
}

TEST(LangRoom, FirstStartOfflineWithAListedDeviceAsksThroughTheStartLangDialog) {
  LangGame g;
  // Device and list are the same as in the download case above; the missing network alone turns
  // the download into a question.
  g.fakes.os->network = false;
  g.enter("XX");
  g.step(2);
  ASSERT_NE(g.dialog(), nullptr);
  EXPECT_EQ(g.dialog()->name, "start_lang");
  EXPECT_TRUE(g.fakes.packs->downloads_asked.empty());
  // The device language leads and blinks; nothing else does.
  ASSERT_FALSE(g.tiles().empty());
  EXPECT_EQ(g.tiles()[0]->locale, "de");
  for (obj_btn_lang* t : g.tiles()) EXPECT_EQ(t->blink, t->locale == "de" ? 1 : 0) << t->locale;
}

// ---- the tiles ----

TEST(LangRoom, TileOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> list;  // as listed, "en" added
    std::string current, device;
    std::vector<std::string> ready, want;
  };
  // In the last case the current "fr" leads, the other ready code "de" follows, then "en", and
  // "ru" comes last. The device language moves forward only if it is listed: "eo" is not added. A
  // current language is added even when unlisted, as "de" in the fifth case, but "XX" is not a
  // language and gets no tile.
  const Case cases[] = {
      {"device listed first", {"de", "ru", "en"}, "XX", "de", {}, {"de", "en", "ru"}},
      {"device listed later", {"ru", "de", "en"}, "XX", "de", {}, {"de", "en", "ru"}},
      {"device not listed", {"ru", "de", "en"}, "XX", "eo", {}, {"en", "ru", "de"}},
      {"nothing listed", {"en"}, "XX", "de", {}, {"en"}},
      {"nothing listed, another current", {"en"}, "de", "de", {}, {"de", "en"}},
      {"codes twice", {"ru", "en", "ru", "en"}, "en", "de", {}, {"en", "ru"}},
      {"ready ones first", {"ru", "de", "fr", "en"}, "fr", "en", {"de", "fr"},
       {"fr", "de", "en", "ru"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tile_order(c.list, c.current, c.device, c.ready), c.want) << c.name;
}

TEST(LangRoom, TilesFillTwoColumnsAndCarryTheirState) {
  LangGame g;
  // Only "fr" is ready and the fixture's list has no "en"; the room adds English itself and shows
  // it as needing no download.
  g.fakes.packs->ready_codes = {"fr"};
  g.enter("fr");
  ASSERT_EQ(g.codes(), (std::vector<std::string>{"fr", "en", "ru", "de"}));
  struct Want {
    double x, y;
    int download, sel;
  };
  // Tiles fill row by row: columns stand at x 150 and 425, rows 180 apart from y 280. Index 2 is
  // therefore row 1, column 0, at (150, 460).
  const Want want[] = {{150, 280, 0, 1}, {425, 280, 0, 0}, {150, 460, 1, 0}, {425, 460, 1, 0}};
  for (size_t i = 0; i < 4; ++i) {
    const obj_btn_lang* t = g.tiles()[i];
    EXPECT_EQ(t->x, want[i].x) << t->locale;
    EXPECT_EQ(t->y, want[i].y) << t->locale;
    EXPECT_EQ(t->download, want[i].download) << t->locale;
    EXPECT_EQ(t->sel, want[i].sel) << t->locale;
    EXPECT_EQ(t->blink, 0);
    EXPECT_EQ(t->online, 1);
    EXPECT_EQ(t->depth, -1);
    EXPECT_TRUE(g.renderer().picture_exists(t->spr));
    // A picture that merely exists is not enough, because the fallback exists too; a known
    // language must have its own.
    EXPECT_NE(t->spr, g.renderer().fallback_picture()) << t->locale;
  }
  EXPECT_TRUE(tc::exists<obj_btn_loc_back>());
}

TEST(LangRoom, RowsGoOnBelowTheVisibleAreaAndAnUnknownCodeShowsTheFallbackPicture) {
  LangGame g;
  g.fakes.packs->codes = text_languages();  // 22 codes, "en" among them
  g.fakes.packs->codes.push_back("eo");
  g.enter("en");
  ASSERT_EQ(g.tiles().size(), 23u);
  EXPECT_EQ(g.tiles().back()->locale, "eo");
  // The 23rd tile has index 22, which is row 11 of two columns, so y is 280 + 1980 = 2260.
  EXPECT_EQ(g.tiles().back()->y, 280 + 180 * 11);
  EXPECT_EQ(g.tile("eo")->spr, g.renderer().fallback_picture());
}

// A vertical drag from (x, y) by dy over ten frames, then the lift.
void drag(LangGame& g, double x, double y, double dy) {
  // The press gets a step of its own before the first move, and the finger is lifted where the
  // last move ended. A single large jump would not show how the list follows a finger over several
  // frames.
  g.press(0, x, y);
  g.step();
  for (int i = 1; i <= 10; ++i) {
    g.move(0, x, y + dy * i / 10);
    g.step();
  }
  g.release(0, x, y + dy);
  g.step();
}

TEST(LangRoom, TilesThatOverflowTheViewScrollByAVerticalDrag) {
  LangGame g;
  g.fakes.packs->codes = text_languages();
  g.fakes.packs->ready_codes = {"de"};
  g.enter("en");
  tc::Ref<obj_lang_scroll> sc = g.world().first<obj_lang_scroll>();
  ASSERT_TRUE(sc);
  ASSERT_GT(sc->limit, 0);
  // The list is scrolled by moving these same tile objects, so the pointers stay good until the
  // room is left.
  obj_btn_lang* first = g.tiles().front();
  obj_btn_lang* last = g.tiles().back();
  EXPECT_DOUBLE_EQ(first->y, 280) << "unscrolled, the first tiles stand where they always did";

  // A drag that starts on a tile moves the list and chooses nothing.
  drag(g, first->x, first->y, -300);
  // These extra steps give a tile's delayed action time to run, so a choice wrongly started by the
  // drag would show in the room check.
  g.step(12);
  EXPECT_EQ(g.room(), rm_langSel);
  EXPECT_DOUBLE_EQ(sc->offset, -300);
  EXPECT_DOUBLE_EQ(first->y, 280 - 300);
  EXPECT_DOUBLE_EQ(last->y, last->home_y - 300);

  // The list stops at either end: the last tile whole in view, the first at its place.
  drag(g, 287, 900, -3000);
  // A drag of 3000 goes far past the end, and the offset must stop at the negative limit.
  EXPECT_DOUBLE_EQ(sc->offset, -sc->limit);
  const tc::HitRect b = tc::picture_hit_rect(last->sprite_index, *last);
  // Together the two bounds put the last tile's lower edge within the bottom 100 units of the
  // view: not cut off, and not scrolled up further than needed.
  EXPECT_LE(b.bottom, global.view_y_end);
  EXPECT_GT(b.bottom, global.view_y_end - 100);
  drag(g, 287, 300, 3000);
  EXPECT_DOUBLE_EQ(first->y, 280);

  // A tap still chooses, once the finger is lifted without scrolling.
  drag(g, 287, 600, -60);
  obj_btn_lang* de = g.tile("de");
  ASSERT_LT(de->y, 280) << "scrolled a little (the first few units only tell a drag)";
  ASSERT_GT(de->y, 200);
  // The tap goes to the place the tile has been scrolled to, so its hit area must have moved along
  // with it.
  g.tap(0, de->x, de->y);
  g.step(11);
  EXPECT_EQ(g.room(), rm_menu);
  EXPECT_EQ(global.current_mod, "de");
}

TEST(LangRoom, TilesThatFitDoNotScroll) {
  LangGame g;
  // Four tiles make two rows, which fit the view, so the limit is 0 and the same kind of drag must
  // leave the tiles in place.
  g.enter("en");
  tc::Ref<obj_lang_scroll> sc = g.world().first<obj_lang_scroll>();
  ASSERT_TRUE(sc);
  EXPECT_DOUBLE_EQ(sc->limit, 0);
  drag(g, 287, 900, -300);
  EXPECT_DOUBLE_EQ(g.tiles().front()->y, 280);
}

TEST(LangRoom, ReadinessIsTheRepliesRSoWhiteSpaceDoesNotMatter) {
  struct Case {
    const char* reply;
    int download;
  };
  // The reply is parsed and its "r" compared, not searched as text. Spaces therefore do no harm,
  // while an array that contains "ready" has no "r" and counts as not ready, as does text that is
  // not JSON. A download value of 1 marks a tile whose pack is still to be fetched.
  const Case cases[] = {{R"({ "r": "ready" })", 0},
                        {R"({"r":"not_ready"})", 1},
                        {"not json", 1},
                        {R"(["ready"])", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    LangGame g;
    // Must be set before enter, since the tiles get their state when the room is built. No code is
    // listed as ready, so this reply answers for all three.
    g.fakes.packs->not_ready_reply = c.reply;
    g.enter("en");
    for (const char* code : {"ru", "de", "fr"}) EXPECT_EQ(g.tile(code)->download, c.download) << code;
  }
}

TEST(LangRoom, WhenTheNetworkDropsEveryTileLearnsItWithinFiveSeconds) {
  LangGame g;
  g.enter("en");
  g.fakes.os->network = false;
  // Five seconds at 60 steps per second. The tiles were created online, so they have to learn of
  // the change while the room is running.
  g.step(5 * 60);
  for (obj_btn_lang* t : g.tiles()) EXPECT_EQ(t->online, 0) << t->locale;
}

TEST(LangRoom, TheGlowPulsesBetweenFullAndNone) {
  LangGame g;
  // An offline first start is the case in which the device language's tile blinks.
  g.fakes.os->network = false;
  g.enter("XX");
  obj_btn_lang* t = g.tile("de");
  ASSERT_EQ(t->blink, 1);
  // The extremes start at the opposite ends of the range 0 to 2, so that readings can only pull
  // them outward from there.
  double lo = 2, hi = 0;
  for (int i = 0; i < 100; ++i) {
    g.step();
    EXPECT_GE(t->hl_alpha, 0);
    EXPECT_LE(t->hl_alpha, 2);
    lo = std::min(lo, t->hl_alpha);
    hi = std::max(hi, t->hl_alpha);
  }
  // The bounds are loose because the pulse moves in steps and need not land exactly on 0 or 2.
  // Both ends have to be neared within the 100 steps above.
  EXPECT_LT(lo, 0.1);
  EXPECT_GT(hi, 1.9);
}

// ---- tapping a tile ----

TEST(LangRoom, AReadyTileSetsTheLanguageAndAsksForAGreetingOnlyWhenItChanges) {
  // "de" is a change from the current "en", and tapping "en" chooses what is already set. Both
  // save the language and lead to the menu; only the greeting differs.
  for (const char* code : {"de", "en"}) {
    LangGame g;
    g.fakes.packs->ready_codes = {"de"};
    g.enter("en");
    // On a first start the menu may greet for its own reason, so the flag is cleared to leave the
    // language change as the only cause.
    g.services->first_start = 0;
    g.press_button(*g.tile(code));
    g.step();
    EXPECT_EQ(g.room(), rm_menu) << code;
    EXPECT_EQ(global.current_mod, code);
    EXPECT_EQ(g.saved_lang(), code);
    // The menu greets for a language change only.
    EXPECT_EQ(g.services->menu_hello.empty(), std::string(code) == "en") << code;
  }
}

TEST(LangRoom, ANotReadyTileOfflineShowsTheNoInternetMessageInTheTappedLanguage) {
  LangGame g;
  g.enter("en");
  // The network goes after the room was built, so the tap itself must find out that it is gone.
  g.fakes.os->network = false;
  g.press_button(*g.tile("ru"));
  g.step(2);
  EXPECT_EQ(global.current_mod, "en");
  EXPECT_TRUE(g.fakes.packs->downloads_asked.empty());
  ASSERT_NE(g.dialog(), nullptr);
  EXPECT_EQ(g.dialog()->name, "no_inet");
  obj_dlg_text* text = g.world().first<obj_dlg_text>().get();
  ASSERT_NE(text, nullptr);
  // The message as the dialog is expected to draw it, in Russian, for comparison by size. The
  // current language is still English at this point, so a dialog using that language would give
  // another text.
  const int russian = tc::text_picture("Нет подключения к интернету", 38, 6, 500);
  EXPECT_EQ(size_of(text->spr_text), size_of(russian));
  // Every later room reads in the language that stayed set.
  room_goto_f(rm_parental);
  g.step();
  EXPECT_EQ(text_lookup("no_internet"), "No internet connection");
}

TEST(LangRoom, ADownloadThatDoesNotStartShowsTheNoInternetDialogAndKeepsTheTiles) {
  LangGame g;
  // The reply for "ru" alone is replaced. The request does go out, but any answer other than a
  // start must leave the room as it was: tiles in place and load at 0.
  g.fakes.packs->download_replies["ru"] = R"({"r":"busy"})";
  g.enter("en");
  const size_t tiles = g.tiles().size();
  g.press_button(*g.tile("ru"));
  g.step(2);
  EXPECT_EQ(g.fakes.packs->downloads_asked, std::vector<std::string>{"ru"});
  ASSERT_NE(g.dialog(), nullptr);
  EXPECT_EQ(g.dialog()->name, "no_inet");
  EXPECT_EQ(g.tiles().size(), tiles);
  EXPECT_EQ(g.ctl()->load, 0);
  EXPECT_EQ(global.current_mod, "en");
}

TEST(LangRoom, ATileDownloadThatFailsBringsTheTilesBackWithTheNoInternetDialog) {
  LangGame g;
  g.enter("en");
  // Kept as codes and not as tile pointers, because the download removes the tiles and the failure
  // creates new ones.
  const std::vector<std::string> before = g.codes();
  g.press_button(*g.tile("ru"));
  // While a tile's download runs, both the shared state and the controller name the tapped
  // language; an automatic first download leaves curr_download empty.
  EXPECT_EQ(loc_global().curr_download, "ru");
  EXPECT_EQ(g.ctl()->pending_loc, "ru");
  EXPECT_TRUE(g.tiles().empty());
  g.fakes.packs->post_error("ru");
  g.step(2);
  EXPECT_EQ(g.codes(), before);
  EXPECT_EQ(g.ctl()->load, 0);
  ASSERT_NE(g.dialog(), nullptr);
  EXPECT_EQ(g.dialog()->name, "no_inet");
  EXPECT_TRUE(g.fakes.os->toasts.empty());
  // A second failure notice does not double the tiles.
  g.fakes.packs->post_error("ru");
  // By now load is 0, so the late notice belongs to no running download and must be passed over.
  g.step();
  EXPECT_EQ(g.codes(), before);
}

TEST(LangRoom, AFailedDownloadAtFirstStartOffersStartLangOnlyForAListedDevice) {
  struct Case {
    const char* device;
    bool dialog;
  };
  for (Case c : {Case{"de", true}, Case{"eo", false}}) {
    LangGame g;
    g.fakes.os->language = c.device;
    g.enter("XX");
    // A listed device has begun to download by itself on entering, whereas "eo" is not in the list
    // and needs a tap on a tile to get a download going.
    if (!g.ctl()->load) g.press_button(*g.tile("ru"));
    ASSERT_EQ(g.ctl()->load, 1) << c.device;
    // The code in the notice matches no language, and the failure must still end the running
    // download.
    g.fakes.packs->post_error("x");
    g.step(2);
    EXPECT_FALSE(g.tiles().empty());
    // The listed device gets the dialog and one toast. The unlisted one gets neither: the tiles
    // simply come back, as there is no device language to offer again.
    EXPECT_EQ(g.dialog() != nullptr, c.dialog) << c.device;
    if (c.dialog) {
      EXPECT_EQ(g.dialog()->name, "start_lang");
    }
    EXPECT_EQ(g.fakes.os->toasts.size(), c.dialog ? 1u : 0u) << c.device;
  }
}

TEST(LangRoom, AFailureThatIsNotTheNetworkSaysWhatHappened) {
  struct Case {
    const char* current;  // "XX": a first start on a German device
    const char* kind;
    const char* toast;   // "" for none
    const char* dialog;  // "" for none
  };
  // With a language already set, a network failure opens the dialog and a pack or disk failure
  // shows a toast without one. On a first start the toast comes in the device's language, and
  // start_lang is opened as well so the player can still choose how to go on.
  const Case cases[] = {
      {"en", "network", "", "no_inet"},
      {"en", "pack", "The language could not be installed", ""},
      {"en", "disk", "Not enough free space on the device", ""},
      {"XX", "pack", "Die Sprache konnte nicht installiert werden", "start_lang"},
      {"XX", "disk", "Nicht genügend freier Speicher auf dem Gerät", "start_lang"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " " + c.kind);
    LangGame g;
    g.enter(c.current);
    if (!g.ctl()->load) g.press_button(*g.tile("ru"));
    ASSERT_EQ(g.ctl()->load, 1);
    g.fakes.packs->post_error("ru", c.kind);
    g.step(2);
    EXPECT_FALSE(g.tiles().empty());
    // Reading the first character tells whether a toast is expected: for "" it is the terminating
    // zero, and the expected list is then empty.
    EXPECT_EQ(g.fakes.os->toasts,
              *c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
    EXPECT_EQ(g.dialog() ? g.dialog()->name : "", c.dialog);
  }
}

TEST(LangRoom, EveryLanguageOfTheTextTableCanSayWhyAPackFailed) {
  // Goes through the text table's own list, so a language added there without these messages fails
  // here.
  for (const std::string& code : text_languages()) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(pack_failure_text("pack", code).empty());
    EXPECT_FALSE(pack_failure_text("disk", code).empty());
    // English is left out because the check compares with the English text, to catch a language
    // that merely falls back to it.
    if (code != "en") {
      EXPECT_NE(pack_failure_text("pack", code), pack_failure_text("pack", "en"));
    }
  }
  // A code outside the table falls back to English. A network failure has no text of its own,
  // since the dialog speaks for it.
  EXPECT_EQ(pack_failure_text("pack", "eo"), pack_failure_text("pack", "en"));
  EXPECT_EQ(pack_failure_text("network", "de"), "");
}

// ---- stopping a download ----

TEST(LangRoom, TheBackKeyOrTheCancelButtonStopsADownload) {
  struct Case {
    const char* current;
    bool key;
    const char* dialog;  // what stands over the tiles afterwards
  };
  // On a first start no language is set, so stopping leads back to the question. With English set,
  // the bare tiles are enough.
  const Case cases[] = {{"XX", true, "start_lang"},
                        {"XX", false, "start_lang"},
                        {"en", true, ""},
                        {"en", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + (c.key ? " key" : " tap"));
    LangGame g;
    g.enter(c.current);
    // A first start is already downloading here; with "en" current a tile has to be tapped first.
    if (!g.ctl()->load) g.press_button(*g.tile("ru"));
    ASSERT_EQ(g.ctl()->load, 1);
    tc::Ref<obj_btn_lang_cancel> cancel = g.world().first<obj_btn_lang_cancel>();
    ASSERT_TRUE(cancel);
    EXPECT_DOUBLE_EQ(cancel->x, 287);
    EXPECT_GT(cancel->y, 515) << "under the bar";
    if (c.key)
      g.back();
    else
      g.press_button(*cancel);
    g.step(2);
    EXPECT_EQ(g.room(), rm_langSel) << "the room stays";
    // Exactly one cancel is expected from either way of stopping, and the back key must not also
    // leave the room.
    EXPECT_EQ(g.fakes.packs->cancels, 1);
    EXPECT_EQ(g.ctl()->load, 0);
    EXPECT_EQ(loc_global().curr_download, "");
    EXPECT_FALSE(g.tiles().empty());
    EXPECT_FALSE(g.world().first<obj_btn_lang_cancel>());
    EXPECT_EQ(g.dialog() ? g.dialog()->name : "", c.dialog);
    // Stopping chooses nothing: "XX" stays "XX", so the room still counts as a first start.
    EXPECT_EQ(global.current_mod, c.current);
  }
}

// ---- notices ----

TEST(LangRoom, NoticesThatDoNotConcernARunningDownloadChangeNothing) {
  LangGame g;
  g.enter("en");
  const std::vector<std::string> before = g.codes();
  g.fakes.packs->post_complete("de");  // no download runs
  // Three notices that must be passed over without an error: one for another service, one that is
  // an array where an object is expected, and one whose status is a number instead of text.
  g.world().post_async({{"id", "consent"}, {"status", "error"}});
  g.world().post_async(nlohmann::json::array({"remote_assets", "error"}));
  g.world().post_async({{"id", "remote_assets"}, {"status", 3}});
  g.step(2);
  EXPECT_EQ(g.room(), rm_langSel);
  EXPECT_EQ(global.current_mod, "en");
  EXPECT_EQ(g.codes(), before);
  EXPECT_EQ(g.dialog(), nullptr);
  // After the room is left a completion finds no controller.
  room_goto_f(rm_parental);
  g.step();
  // The language would change to "de" if the notice were still acted upon outside the room.
  g.fakes.packs->post_complete("de");
  g.step(2);
  EXPECT_EQ(global.current_mod, "en");
}

TEST(LangRoom, ProgressFillWidth) {
  struct Case {
    double dl, total, want;
  };
  // Missing sizes can arrive as NaN. Every expected width is finite, because a NaN result would
  // fail any comparison.
  const double nan = std::nan("");
  // The bar is 400 wide and its fill runs from 40 to 399: half done gives 40 + 0.5 * 359 = 219.5.
  // Twice the total would be 758 and is held at 400. A total of zero, a NaN on either side or a
  // negative amount gives the smallest fill, 40.
  const Case cases[] = {{0, 100, 40},  {100, 100, 399}, {50, 100, 219.5}, {200, 100, 400},
                        {10, 0, 40},   {10, nan, 40},   {nan, 100, 40},   {-10, 100, 40}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(progress_fill_width(c.dl, c.total, 400), c.want) << c.dl << "/" << c.total;
}

// ---- an update of the saved language ----

TEST(LangRoom, AnUpdateAsksForTheDownloadWithoutAskingForTheNetwork) {
  struct Case {
    const char* reply;
    int load;
  };
  for (Case c : {Case{R"({"r":"start"})", 1}, Case{R"({"r":"error"})", 0}}) {
    LangGame g;
    // The network is reported as absent and the request must go out all the same: for an update,
    // the reply alone decides whether loading begins.
    g.fakes.os->network = false;
    g.fakes.packs->download_reply = c.reply;
    // Set before enter, because the update is asked for while the room is being entered.
    global.update_lang = 1;
    g.enter("de");
    EXPECT_EQ(g.fakes.packs->downloads_asked, std::vector<std::string>{"de"});
    EXPECT_EQ(g.ctl()->load, c.load);
    // Tiles and loading exclude each other: a started update hides the tiles, a refused one leaves
    // them to choose from.
    EXPECT_EQ(g.tiles().empty(), c.load == 1);
  }
}

TEST(LangRoom, AReadyLanguageChosenInsteadOfTheUpdateSettlesIt) {
  LangGame g;
  g.fakes.packs->download_reply = R"({"r":"error"})";  // the update does not start
  g.fakes.packs->ready_codes = {"fr"};
  global.update_lang = 1;
  g.enter("de", /*from_parents=*/false);
  // This is the one request the update made. The count must not grow afterwards, neither by
  // choosing the ready "fr" nor on the second visit.
  ASSERT_EQ(g.fakes.packs->downloads_asked.size(), 1u);
  g.press_button(*g.tile("fr"));
  g.step();
  ASSERT_EQ(g.room(), rm_menu);
  // Choosing another language clears the flag; left at 1, it would make the next visit ask for a
  // download again.
  EXPECT_EQ(global.update_lang, 0);
  g.enter("fr");
  EXPECT_EQ(g.fakes.packs->downloads_asked.size(), 1u) << "a later visit fetches nothing";
}

// ---- the "start_lang" dialog ----

TEST(LangRoom, RetryOfflineShowsOneToastPerThreeSecondsAndKeepsTheDialog) {
  LangGame g;
  g.fakes.os->network = false;
  g.enter("XX");
  g.step(2);
  // The button stays valid through all three presses because an offline retry does not close the
  // dialog.
  obj_dlg_btn* retry = dialog_button("scr_retry_download");
  ASSERT_NE(retry, nullptr);
  g.press_button(*retry);
  // This press comes well inside the three seconds, so it must add no second toast.
  g.press_button(*retry);
  EXPECT_EQ(g.fakes.os->toasts, std::vector<std::string>{"Check your network connection"});
  // Three seconds at 60 steps per second, after which the next press may show its toast.
  g.step(3 * 60);
  g.press_button(*retry);
  EXPECT_EQ(g.fakes.os->toasts.size(), 2u);
  EXPECT_NE(g.dialog(), nullptr);
  EXPECT_TRUE(g.fakes.packs->downloads_asked.empty());
}

TEST(LangRoom, RetryOnlineDownloadsTheRightCodeAndClosesTheDialog) {
  struct Case {
    const char* name;
    int update_lang;
    const char* current;
    const char* curr_download;
    const char* want;
  };
  // A tile's unfinished download goes first, then the current language when an update is due, and
  // otherwise the device language. In the third case "ru" therefore wins over the "fr" that is
  // waiting for its update.
  const Case cases[] = {{"first start", 0, "XX", "", "de"},
                        {"update", 1, "fr", "", "fr"},
                        {"tile download first", 1, "fr", "ru", "ru"}};
  for (const Case& c : cases) {
    LangGame g;
    g.fakes.os->network = false;
    // Keeps an update from starting on entry, so that all cases reach the dialog with nothing
    // loading.
    g.fakes.packs->download_reply = R"({"r":"error"})";
    global.update_lang = c.update_lang;
    g.enter(c.current);
    open_dialog("start_lang");
    g.step(2);
    // Set by hand, as if a tile's download had been left unfinished; it is read when the retry
    // button is pressed.
    loc_global().curr_download = c.curr_download;
    g.fakes.os->network = true;
    g.fakes.packs->download_reply = R"({"r":"start"})";
    // An update has already asked once on entering. Clearing the list leaves only what the retry
    // asks for.
    g.fakes.packs->downloads_asked.clear();
    g.press_button(*dialog_button("scr_retry_download"));
    EXPECT_EQ(g.fakes.packs->downloads_asked, std::vector<std::string>{c.want}) << c.name;
    EXPECT_EQ(g.dialog(), nullptr) << c.name;
    EXPECT_EQ(g.ctl()->load, 1) << c.name;
    EXPECT_TRUE(g.tiles().empty()) << c.name;
  }
}

TEST(LangRoom, PlayInEnglishAndAnotherLanguage) {
  {
    LangGame g;
    g.fakes.os->network = false;
    g.enter("XX");
    g.step(2);
    // Choosing another language only closes the dialog: the tiles are there to pick from and the
    // room stays.
    g.press_button(*dialog_button("scr_another_lang"));
    EXPECT_EQ(g.dialog(), nullptr);
    EXPECT_FALSE(g.tiles().empty());
    EXPECT_EQ(g.room(), rm_langSel);
  }
  {
    LangGame g;
    g.fakes.os->network = false;
    g.enter("XX");
    g.step(2);
    // English needs no download, so this leads to the menu even without a network, and the choice
    // is saved.
    g.press_button(*dialog_button("scr_def_lang"));
    g.step();
    EXPECT_EQ(g.room(), rm_menu);
    EXPECT_EQ(g.saved_lang(), "en");
  }
}

// ---- the back button ----

TEST(LangRoom, BackActsOnlyWhenTheCurrentLanguageIsReady) {
  struct Case {
    const char* lang;
    const char* reply;  // what the readiness check answers for it
    bool leaves;
  };
  // English may leave even when the check says not ready, because it does not depend on a pack.
  // For "de" the parsed reply decides, with or without spaces in it.
  const Case cases[] = {{"en", R"({"r":"not_ready"})", true},
                        {"de", kReady, true},
                        {"de", R"({"r":"not_ready"})", false},
                        {"de", R"({ "r": "ready" })", true}};
  for (const Case& c : cases) {
    // The device's back key and the button on the screen must follow the same rule.
    for (bool key : {false, true}) {
      LangGame g;
      g.fakes.packs->not_ready_reply = c.reply;
      g.enter(c.lang);
      // A copy of the ids from before. Leaving builds the text pictures anew, so a changed list
      // shows that it happened, and an unchanged one that a refused back did not touch them.
      const std::vector<int> pictures = global.spr_text;
      tc::Ref<obj_btn_loc_back> back = g.world().first<obj_btn_loc_back>();
      ASSERT_TRUE(back);
      if (key)
        g.back();
      else
        g.press_button(*back);
      g.step(2);
      const std::string what = std::string(c.lang) + " " + c.reply + (key ? " key" : " tap");
      EXPECT_EQ(g.room(), c.leaves ? rm_parental : rm_langSel) << what;
      // Leaving sends a cancel even though no download is running here; a refused back sends none.
      EXPECT_EQ(g.fakes.packs->cancels, c.leaves ? 1 : 0) << what;
      EXPECT_EQ(global.spr_text != pictures, c.leaves) << what;
    }
  }
}

TEST(LangRoom, BackDuringADownloadOfAReadyLanguageCancelsItAndEmptiesCurrDownload) {
  LangGame g;
  g.fakes.packs->ready_codes = {"de"};
  g.enter("de");
  g.press_button(*g.tile("ru"));
  ASSERT_EQ(loc_global().curr_download, "ru");
  // The on-screen back button stays during a tile's download and leaves the room at once, unlike
  // the back key, which first just stops the download.
  g.press_button(*g.world().first<obj_btn_loc_back>());
  g.step();
  EXPECT_EQ(g.room(), rm_parental);
  EXPECT_EQ(g.fakes.packs->cancels, 1);
  // If this stayed at "ru", a later retry would fetch a language the player had walked away from.
  EXPECT_EQ(loc_global().curr_download, "");
  EXPECT_EQ(global.current_mod, "de");
}

TEST(LangRoom, BackLeadsToTheMenuWhenTheRoomWasEnteredFromStartUp) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "key" : "tap");
    LangGame g;
    g.fakes.packs->ready_codes = {"de"};
    // The flag for having come from the parents' area is 0 here; it alone decides where back
    // leads, for the key and the button alike.
    g.enter("de", /*from_parents=*/false);
    tc::Ref<obj_btn_loc_back> back = g.world().first<obj_btn_loc_back>();
    ASSERT_TRUE(back);
    if (key)
      g.back();
    else
      g.press_button(*back);
    g.step(2);
    EXPECT_EQ(g.room(), rm_menu) << "never the parents' area without its gate";
  }
}

TEST(LangRoom, NoBackButtonBeforeALanguageWasChosen) {
  LangGame g;
  // An unlisted device language keeps the automatic download from starting, so the room shows its
  // tiles with no language set.
  g.fakes.os->language = "eo";
  g.enter("XX");
  EXPECT_FALSE(tc::exists<obj_btn_loc_back>());
  // The key must do nothing either: with no language chosen there is nothing to go back with.
  g.back();
  g.step(2);
  EXPECT_EQ(g.room(), rm_langSel);
}

// ---- the parents' area's language button ----

TEST(LangRoom, TheLanguageButtonOpensTheRoomAndShowsTheLanguageLabel) {
  LangGame g;
  global.current_mod = "en";
  // The button is created by hand, so the test does not need the real parents' room around it.
  tc::Ref<obj_btn_lang_menu> b = tc::create<obj_btn_lang_menu>(287, 490, -2);
  EXPECT_EQ(b->btn_auto_align, 0);
  // Unlike the other tests, this one does not use enter, so the button itself has to record that
  // the player came from the parents' area. The way back below depends on that.
  g.press_button(*b);
  g.step();
  EXPECT_EQ(g.room(), rm_langSel);
  // Whoever came from the parents' area goes back there.
  g.press_button(*g.world().first<obj_btn_loc_back>());
  g.step();
  EXPECT_EQ(g.room(), rm_parental);
  EXPECT_EQ(loc_global().lang_from_parents, 0) << "the way back is forgotten with the room";
}

}  // namespace
}  // namespace game
