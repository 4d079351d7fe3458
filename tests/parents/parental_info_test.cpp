// The colour-progress room: its rows from the progress record, scrolling by the list or by
// the handle, and the stars and name tints a row draws.
#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "parents/parental_info.h"
#include "tests/parents/parents_fixture.h"

namespace game {
namespace {

using test::ParentsGame;

class InfoRoom : public ::testing::Test {
 public:
  void SetUp() override {
    const std::vector<int> values = all_colour_values();
    const std::vector<std::string_view> names = all_colour_names();
    for (int i = 0; i < kColourCount; ++i) {
      ColourEntry& e = global.shorts_map.colors[i];
      e.col = values[i];
      e.col_name = std::string(names[i]);
      e.col_learn_prog = i / 11.0;
    }
    g.go(rm_parental_info);
    ASSERT_EQ(g.room(), rm_parental_info);
    list = g.world().first<obj_parent_info_control>();
    handle = g.world().first<obj_scroll_info>();
    ASSERT_TRUE(list && handle);
  }
  std::vector<obj_color_info*> rows() {
    std::vector<obj_color_info*> out;
    g.world().for_each<obj_color_info>([&](obj_color_info& r) { out.push_back(&r); });
    return out;
  }
  // Drags device 0 from (x, y) by dy in `steps` moves, and keeps holding.
  void drag(double x, double y, double dy, int steps = 4) {
    g.press(0, x, y);
    g.step();
    for (int i = 1; i <= steps; ++i) {
      g.move(0, x, y + dy * i / steps);
      g.step();
    }
  }
  void expect_rows_at(double offset) {
    for (obj_color_info* r : rows()) EXPECT_DOUBLE_EQ(r->y, r->ystart + offset);
  }

  ParentsGame g;
  tc::Ref<obj_parent_info_control> list;
  tc::Ref<obj_scroll_info> handle;
};

TEST_F(InfoRoom, OneRowPerColourEntryFromTheProgressRecord) {
  EXPECT_EQ(list->x, 0);
  EXPECT_EQ(list->y, 180);
  EXPECT_EQ(list->mt_global, 1);
  EXPECT_EQ(handle->x, 520);
  EXPECT_EQ(handle->y, 200);
  EXPECT_EQ(handle->mt_global, 1);
  auto* back = g.one<obj_btnBackInfo>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->depth, -10);

  std::vector<obj_color_info*> r = rows();
  ASSERT_EQ(r.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(r[i]->x, 100);
    EXPECT_DOUBLE_EQ(r[i]->y, 240 + 100 * i);
    EXPECT_EQ(r[i]->color, global.shorts_map.colors[i].col);
    EXPECT_EQ(r[i]->color_name, global.shorts_map.colors[i].col_name);
    EXPECT_DOUBLE_EQ(r[i]->color_progress, i / 11.0);
    EXPECT_EQ(r[i]->spr_color_name, global.spr_text[67 + i]);
    EXPECT_NE(r[i]->spr_color_name, tc::kNoPicture);
  }
}

TEST_F(InfoRoom, TheListFollowsTheFingerWithinItsLimits) {
  drag(250, 800, -100);
  EXPECT_EQ(list->drag, 1);
  EXPECT_DOUBLE_EQ(list->offset, -100);
  EXPECT_DOUBLE_EQ(handle->offset, 100);
  expect_rows_at(-100);
  // Far beyond the end: the twelfth row stops at 935.
  for (int i = 1; i <= 10; ++i) {
    g.move(0, 250, 700 - 100 * i);
    g.step();
  }
  EXPECT_DOUBLE_EQ(list->offset, -405);
  EXPECT_DOUBLE_EQ(rows().back()->y, 935);
  // Back down past the top.
  for (int i = 1; i <= 15; ++i) {
    g.move(0, 250, -300 + 100 * i);
    g.step();
  }
  EXPECT_DOUBLE_EQ(list->offset, 0);
  expect_rows_at(0);
  g.release(0, 250, 1200);
  g.step();
  EXPECT_EQ(list->drag, 0);
}

TEST_F(InfoRoom, TheHandleMovesTheRowsTheOtherWay) {
  drag(540, 300, 150);
  EXPECT_EQ(handle->drag, 1);
  EXPECT_DOUBLE_EQ(handle->offset, 150);
  EXPECT_DOUBLE_EQ(list->offset, -150);
  expect_rows_at(-150);
  drag(540, 450, 1000);
  EXPECT_DOUBLE_EQ(handle->offset, 405);
  EXPECT_DOUBLE_EQ(list->offset, -405);
}

TEST_F(InfoRoom, AnyReleaseEndsADragAndTheOtherCannotStartMeanwhile) {
  drag(250, 800, -50);
  // A second finger on the handle while the list drags: ignored.
  g.press(1, 540, 400);
  g.step();
  EXPECT_EQ(handle->drag, 0);
  g.move(1, 540, 500);
  g.step();
  EXPECT_DOUBLE_EQ(list->offset, -50);
  // Lifting that other finger, anywhere, ends the list's drag too: no inertia after it.
  g.release(1, 540, 500);
  g.step();
  EXPECT_EQ(list->drag, 0);
  g.move(0, 250, 600);
  g.step(3);
  EXPECT_DOUBLE_EQ(list->offset, -50);
  g.release(0, 250, 600);
  g.step();

  drag(540, 300, 40);
  g.press(1, 250, 600);
  g.step();
  EXPECT_EQ(list->drag, 0);
}

TEST_F(InfoRoom, BackButtonAndBackKeyReturnToTheMenu) {
  g.press_button(*g.one<obj_btnBackInfo>());
  EXPECT_EQ(g.room(), rm_menu);
  g.go(rm_parental_info);
  g.back();
  EXPECT_EQ(g.room(), rm_menu);
}

TEST(InfoRow, FullStarsFillFromTheLeftInProportionToProgress) {
  struct Case {
    double progress, right;
  };
  // Stars are 50 units wide at x + 130, 190, ...: 0.5 fills two and half the third.
  for (const Case c : {Case{0, 200}, Case{0.5, 350}, Case{1, 500}}) {
    SCOPED_TRACE(c.progress);
    const tc::HitRect r = info_star_clip(100, 500, c.progress);
    EXPECT_DOUBLE_EQ(r.left, 200);
    EXPECT_DOUBLE_EQ(r.right, c.right);
    EXPECT_DOUBLE_EQ(r.top, 450);
    EXPECT_DOUBLE_EQ(r.bottom, 550);
  }
  // Near the band's edges the clip keeps inside it.
  EXPECT_DOUBLE_EQ(info_star_clip(100, 200, 1).top, 180);
  EXPECT_DOUBLE_EQ(info_star_clip(100, 980, 1).bottom, 1000);
}

TEST(InfoRow, TheBlackNameIsLightenedEveryOtherDarkened) {
  EXPECT_EQ(info_name_tint(0x204060, "blue"), 0x102030);
  EXPECT_EQ(info_name_tint(kBlack, "black"), 0x8F8F8F);
  EXPECT_EQ(info_name_tint(0xFFFFFF, "white"), 0x7F7F7F);
}

}  // namespace
}  // namespace game
