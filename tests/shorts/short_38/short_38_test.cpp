// Short 38, the cabbage patch: rows and the first cabbage measured in room units while the
// anchor moves with g_scale, the one winning cabbage, the two tap sounds, and the colours
// the other cabbages never take.
#include <algorithm>

#include "shorts/common/sounds.h"
#include "shorts/short_38/short_38.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

constexpr int kShort = 38;

double ax() { return framework_global().g_x - 212 * global.g_scale; }
double ay() { return framework_global().g_y + 210 * global.g_scale; }

TEST(Short38, UnscaledBoundsKeepTheirRoomUnitsWhileTheAnchorScales) {
  ChoiceGame g;
  g.enter(kShort);
  ASSERT_NE(dynamic_cast<obj_short_38_bean*>(g.picture()), nullptr);
  const double s = global.g_scale;
  ASSERT_GT(std::abs(s - 1), 0.05) << "a screen where scaled and unscaled differ";
  struct Expect {
    double l, r;  // room units from the anchor
  };
  const Expect xs[3] = {{-85, 80}, {120 * s, 305 * s}, {330 * s, 515 * s}};
  for (int k = 1; k <= 3; ++k) {
    expect_choice_rect(*g.picture(), k, ax() + xs[k - 1].l, ax() + xs[k - 1].r, ay() - 80, ay() + 85);
    EXPECT_NEAR(g.picture()->hint_x(k), ax() + 210 * (k - 1) * s, 1e-9) << k;
  }
  tc::Skeleton* sk = g.skeleton();
  ASSERT_NE(sk, nullptr);
  EXPECT_EQ(sk->slot_colour("slot1_1"), g.picture()->col_1);
  EXPECT_EQ(sk->slot_colour("slot2_1"), g.picture()->col_2);
  EXPECT_EQ(sk->slot_colour("slot3_1"), g.picture()->col_3);
  EXPECT_EQ(g.contr()->name, "colored_cabbage");
}

TEST(Short38, ExactlyOneCabbageWins) {
  int rights = 0;
  for (int k = 1; k <= 3; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ChoicePicture* p = g.picture();
    ASSERT_EQ(p->num, k);
    const bool right = p->col == kBlue;
    EXPECT_EQ(g.animation(), right ? "action_1" : "action_2") << k;
    EXPECT_TRUE(g.sound_playing(snd_short_tap)) << "the common tap and the patch's own";
    EXPECT_TRUE(g.sound_playing("snd_short_38_tap"));
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_38_right" : "snd_short_38_wrong")) << k;
    EXPECT_EQ(g.skeleton()->slot_colour("slot4_cabbage"), p->col) << "the rabbit's cabbage";
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0) << k;
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

TEST(Short38, ATapBetweenTheCabbagesOnlyBringsTheHintBack) {
  ChoiceGame g;
  g.enter(kShort);
  ASSERT_TRUE(g.step_until_playable());
  const double s = global.g_scale;
  // Right of the first cabbage, between the other two, and above the row.
  for (const auto& [x, y] : {std::pair{ax() + 100 * s, ay()}, std::pair{ax() + 318 * s, ay()},
                             std::pair{ax() + 210 * s, ay() - 90}}) {
    g.tap(0, x, y);
    EXPECT_EQ(g.picture()->num, 0) << x << "," << y;
    EXPECT_EQ(g.picture()->mt_enable, 1);
    EXPECT_FALSE(g.sound_playing("snd_short_38_tap"));
    EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  }
}

// Black may be the target; white and black are never among the other cabbages. Each new
// entry of the room deals again.
TEST(Short38, TheOtherCabbagesAreNeverWhiteOrBlack) {
  for (const auto& [colour, name] : {std::pair{kBlack, "black"}, std::pair{kRed, "red"}}) {
    ChoiceGame g;
    g.enter(kShort, colour, name);
    for (int entry = 0; entry < 12; ++entry) {
      if (entry > 0) {
        g.world().goto_room(rm_short(kShort));
        g.step();
      }
      const std::vector<int>& list = g.contr()->colors_list;
      ASSERT_EQ(list.size(), 3u);
      EXPECT_EQ(std::count(list.begin(), list.end(), colour), 1) << name;
      for (int c : list) {
        if (c == colour) continue;
        EXPECT_NE(c, kWhite) << name;
        EXPECT_NE(c, kBlack) << name;
      }
    }
  }
}

}  // namespace
}  // namespace game::test
