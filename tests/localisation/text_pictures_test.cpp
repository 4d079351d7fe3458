// The text pictures: which slots hold what, their origins and boxes, and the rebuild through
// the services object.
#include <gtest/gtest.h>

#include "game/globals.h"
#include "kit/text_picture.h"
#include "localisation/text_pictures.h"
#include "localisation/text_table.h"
#include "shell/services.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

constexpr int kHub = 3;

// A test that needs pictures calls make_services(), then finds them through global.spr_text, where
// the index is the slot number and the value is a picture id. SetUp installs the picture builder
// before the room starts, and no services object exists until a test makes one.
class TextPictures : public ::testing::Test {
 protected:
  TextPictures() : g(test::ShellOptions{.shell_rooms = false}) {}
  void SetUp() override {
    install_text_pictures();
    g.add_room("rm_hub", kHub, [] { setup_view(); });
    g.start(kHub);
  }
  // An empty builder takes the place of the installed one, so the next test does not inherit it.
  void TearDown() override { set_text_picture_builder({}); }
  tc::Ref<obj_services> make_services(const std::string& lang) {
    // The language has to be set before the services object is created, because creating the
    // object is what fills the slots.
    global.current_mod = lang;
    return tc::create<obj_services>(1, 1, -200);
  }
  const TextSlot& slot(int n) {
    // The list is searched by slot number because it has gaps, so a slot's number is not its
    // position. An unlisted number records a failure and yields the first entry, which only gives
    // the caller a valid reference to go on with.
    for (const TextSlot& s : text_slots())
      if (s.slot == n) return s;
    ADD_FAILURE() << "no slot " << n;
    return text_slots().front();
  }
  std::string text_of(int n) { return slot_text(slot(n)); }
  int live_pictures() {
    int n = 0;
    for (int id : global.spr_text) n += g.renderer().picture_exists(id) ? 1 : 0;
    return n;
  }

  test::ShellGame g;
};

TEST_F(TextPictures, TheServicesObjectFillsExactlyTheListedSlotsWithCentredPictures) {
  make_services("en");
  ASSERT_EQ(global.spr_text.size(), 79u);
  const std::vector<int> listed = {0, 1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 29, 40, 65,
                                   67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78};
  for (int i = 0; i < 79; ++i) {
    const int id = global.spr_text[static_cast<size_t>(i)];
    const bool want = std::find(listed.begin(), listed.end(), i) != listed.end();
    // This assertion ends the test on a mismatch, since the lines below read the picture's info
    // through a pointer.
    ASSERT_EQ(g.renderer().picture_exists(id), want) << "slot " << i;
    if (!want) continue;
    const tc::PictureInfo* p = g.renderer().picture_info(id);
    EXPECT_EQ(p->xorigin, p->width / 2) << i;
    EXPECT_EQ(p->yorigin, p->height / 2) << i;
  }
}

TEST_F(TextPictures, SlotsCarryTheirKeysInTheLearningColoursOrderAndUpperCase) {
  global.current_mod = "de";
  // Filling the text table is enough here: slot_text() gives the string itself, so no pictures or
  // services object are needed.
  tav_scr_loc_text();
  struct Case {
    int slot;
    const char* text;
  };
  const Case cases[] = {{3, "Keine Internetverbindung"}, {5, "Datenschutzerklärung"},
                        {8, "ANDERE SPIELE"},           {12, "MUSIK"},
                        {13, "TON"},                    {29, "SPRACHE"},
                        {67, "BLAU"},                   {68, "ROT"},
                        {77, "HELLBLAU"},               {78, "SCHWARZ"},
                        {11, "Möchtest du das Spiel wirklich beenden?"}};
  // The cases mix slots shown in upper case with slots 3, 5 and 11, which keep the table's own
  // spelling, so upper case is a property of the slot and not of all labels.
  for (const Case& c : cases) EXPECT_EQ(text_of(c.slot), c.text) << c.slot;
}

TEST_F(TextPictures, FittingSlotsStayInsideTheirBoxesEvenForLongTranslations) {
  for (const char* lang : {"en", "de", "fa", "ja"}) {
    make_services(lang);
    for (const TextSlot& s : text_slots()) {
      // Only slots with the fitting renderer promise to stay inside width and height; the others
      // are left out of the check.
      if (s.renderer != TextRenderer::fitting) continue;
      const int id = global.spr_text[static_cast<size_t>(s.slot)];
      EXPECT_LE(g.renderer().picture_width(id), s.width) << lang << " " << s.slot;
      EXPECT_LE(g.renderer().picture_height(id), s.height) << lang << " " << s.slot;
    }
  }
}

TEST_F(TextPictures, ARebuildInAnotherLanguageLeavesNoOldPictureAndKeepsTheCount) {
  tc::Ref<obj_services> s = make_services("en");
  // The ids are copied because the rebuild replaces the contents of global.spr_text.
  const std::vector<int> before = global.spr_text;
  // This counts the renderer's pictures as a whole, so a picture left behind with no slot pointing
  // to it would still show up as a higher total.
  const int alive = g.renderer().picture_count();
  auto size_of = [&](int slot) {
    const int id = global.spr_text[static_cast<size_t>(slot)];
    return std::pair(g.renderer().picture_width(id), g.renderer().picture_height(id));
  };
  const auto retry_size = size_of(0);
  global.current_mod = "it";  // names no colours: slots 67 to 78 still fill
  s->event_user(2);
  // An id of -1 marks a slot without a picture and is passed over.
  for (int id : before) EXPECT_FALSE(id != -1 && g.renderer().picture_exists(id)) << id;
  EXPECT_EQ(g.renderer().picture_count(), alive);
  // The 27 are the 15 listed slots up to 65 plus the 12 colour slots 67 to 78.
  EXPECT_EQ(live_pictures(), 27);
  EXPECT_NE(size_of(0), retry_size);  // "Riprova" is not "Retry"
  // Italian holds "None" for this colour, the lookup answers with the English "Blue", and the slot
  // then puts it in upper case.
  EXPECT_EQ(text_of(67), "BLUE");
}

}  // namespace
}  // namespace game
