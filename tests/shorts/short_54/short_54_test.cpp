// Short 54, the hat shop: six hats whose colour fields count column by column while the
// skeleton counts them row by row, the gaps and the shared border between the columns, the
// girl's reference colour, each hat's own endings and the full score for the right hat.
#include <string>

#include "shorts/common/sounds.h"
#include "shorts/short_54/short_54.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

constexpr int kShort = 54;
constexpr double kAnchorX = -190, kAnchorY = -90;

// Choice k (the field col_k) in press order: the skeleton's hat, its place in the colour
// list, its rectangle from the anchor (times g_scale) and its endings.
struct Hat {
  int slot;  // "slot_" + slot
  int list_position;
  double l, r, t, b;
  const char* right;
  const char* wrong;
};
const Hat kHats[6] = {
    {1, 0, -55, 55, -50, 50, "action", "action2"},
    {3, 2, -55, 55, 60, 160, "action5", "action6"},
    {5, 4, -55, 55, 165, 265, "action9", "action10"},
    {2, 1, 55, 165, -80, 50, "action3", "action4"},
    {4, 3, 55, 165, 60, 160, "action7", "action8"},
    {6, 5, 55, 165, 165, 265, "action11", "action12"},
};

double ax(double dx) { return framework_global().g_x + (kAnchorX + dx) * global.g_scale; }
double ay(double dy) { return framework_global().g_y + (kAnchorY + dy) * global.g_scale; }

TEST(Short54, FieldsCountTheHatsColumnByColumn) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  ASSERT_NE(dynamic_cast<obj_short_54_hats*>(p), nullptr);
  ASSERT_EQ(p->choice_count(), 6);
  const std::vector<int>& list = g.contr()->colors_list;
  ASSERT_EQ(list.size(), 6u);
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  for (int k = 1; k <= 6; ++k) {
    const Hat& h = kHats[k - 1];
    EXPECT_EQ(p->colour_field(k), list[static_cast<size_t>(h.list_position)]) << "col_" << k;
    EXPECT_EQ(s->slot_colour("slot_" + std::to_string(h.slot)), p->colour_field(k)) << k;
    expect_choice_rect(*p, k, ax(h.l), ax(h.r), ay(h.t), ay(h.b));
  }
  EXPECT_NEAR(p->hint_x(4), ax(110), 1e-9);
  EXPECT_NEAR(p->hint_y(3), ay(215), 1e-9);
  EXPECT_EQ(g.contr()->name, "colored_hats");
  EXPECT_DOUBLE_EQ(g.contr()->koef, 1);
  EXPECT_DOUBLE_EQ(p->image_speed, 1) << "the hats are never frozen";
  // The hand comes unmirrored, turned by 20 degrees.
  ASSERT_NE(g.hand(), nullptr);
  EXPECT_DOUBLE_EQ(g.hand()->image_xscale, global.g_scale);
  EXPECT_DOUBLE_EQ(g.hand()->image_angle, 20);
}

TEST(Short54, GapsAreMissesAndTheColumnsSharedBorderIsTheLeftColumns) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  struct Point {
    double dx, dy;
    int choice;
  };
  const Point points[] = {
      {0, 55, 0},     {0, 162, 0},   {110, 55, 0},  {110, 162, 0},  // between the rows
      {0, -60, 0},                                                 // above the left top hat
      {110, -60, 4},                                               // the right one reaches up
      {55, 0, 1},     {55, 110, 2},  {55, 215, 3},                 // the shared border
      {-55, 0, 1},    {165, 265, 6}, {170, 215, 0}, {-60, 110, 0},
  };
  for (const Point& pt : points)
    EXPECT_EQ(p->choice_at(ax(pt.dx), ay(pt.dy)), pt.choice) << pt.dx << "," << pt.dy;

  ASSERT_TRUE(g.step_until_playable());
  g.tap(0, ax(0), ay(55));
  EXPECT_EQ(p->num, 0);
  EXPECT_EQ(p->mt_enable, 1);
  EXPECT_FALSE(g.sound_playing(snd_short_tap));
  EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  g.tap(0, ax(55), ay(0));
  EXPECT_EQ(p->num, 1) << "the border decides for the left column";
}

// One seed, six runs: the hat in the target colour is the only right one. Each hat plays its
// own ending, the girl keeps her colour whatever is chosen, and the held frame is one before
// the one reached.
TEST(Short54, ExactlyOneHatWinsWithItsOwnEnding) {
  int rights = 0;
  for (int k = 1; k <= 6; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ChoicePicture* p = g.picture();
    ASSERT_EQ(p->num, k);
    const bool right = p->col == kBlue;
    const std::string ending = right ? kHats[k - 1].right : kHats[k - 1].wrong;
    EXPECT_EQ(g.animation(), ending) << k;
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_54_right" : "snd_short_54_wrong")) << k;
    EXPECT_FALSE(g.sound_playing("snd_short_54_idle"));
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 1 : 0) << k;
    tc::Skeleton* s = g.skeleton();
    EXPECT_EQ(s->slot_colour("slot_0_dress"), kBlue) << k;
    EXPECT_EQ(s->slot_colour("slot_0_bows"), kBlue) << k;
    // The end notice comes on the last frame (length - 1); the hats hold the one before it.
    EXPECT_DOUBLE_EQ(p->image_speed, 0);
    EXPECT_DOUBLE_EQ(s->frame(0), s->animation_length(ending) - 2) << k;
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

}  // namespace
}  // namespace game::test
