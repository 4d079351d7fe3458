// Short 43, the service station: where the three cans answer a tap, which one wins, the spray
// cloud and the car taking the chosen paint, and a game whose picture cannot be loaded.
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"
#include "shorts/short_43/short_43.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

constexpr int kShort = 43;

// Offsets from the scene centre, times g_scale.
struct Box {
  double l, r, t, b;
};
const Box kCans[3] = {{-240, -120, 140, 310}, {-60, 60, 140, 310}, {120, 240, 140, 310}};
const double kHints[3][2] = {{-180, 220}, {0, 220}, {180, 220}};

double sx(double dx) { return framework_global().g_x + dx * global.g_scale; }
double sy(double dy) { return framework_global().g_y + dy * global.g_scale; }

TEST(Short43, CansAnswerWhereTheyStandAndTheHintPointsAtTheirMiddles) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  ASSERT_NE(dynamic_cast<obj_short_43_mechanic*>(p), nullptr);
  ASSERT_EQ(p->choice_count(), 3);
  for (int k = 1; k <= 3; ++k) {
    const Box& e = kCans[k - 1];
    expect_choice_rect(*p, k, sx(e.l), sx(e.r), sy(e.t), sy(e.b));
    EXPECT_NEAR(p->hint_x(k), sx(kHints[k - 1][0]), 1e-9) << k;
    EXPECT_NEAR(p->hint_y(k), sy(kHints[k - 1][1]), 1e-9) << k;
  }
  EXPECT_EQ(g.contr()->name, "color_service_station");
  EXPECT_DOUBLE_EQ(g.contr()->koef, 0.7);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

// With one seed every run deals the same colours: tapping each can in a run of its own ends
// right exactly once, with the right ending, and wrong otherwise.
TEST(Short43, ExactlyOneCanWins) {
  int rights = 0;
  for (int k = 1; k <= 3; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ASSERT_EQ(g.picture()->num, k);
    const bool right = g.picture()->col == kBlue;
    EXPECT_EQ(g.animation(), right ? "action_1" : "action_2") << k;
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_43_right" : "snd_short_43_wrong")) << k;
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0) << k;
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

TEST(Short43, ATapBetweenTheCansOnlyBringsTheHintBack) {
  ChoiceGame g;
  g.enter(kShort);
  ASSERT_TRUE(g.step_until_playable());
  // Between the first two cans, and above the cans over the car.
  for (const auto& [dx, dy] : {std::pair{-90.0, 225.0}, std::pair{90.0, 225.0},
                               std::pair{100.0, 0.0}}) {
    g.tap(0, sx(dx), sy(dy));
    ChoicePicture* p = g.picture();
    EXPECT_EQ(p->num, 0) << dx << "," << dy;
    EXPECT_EQ(p->mt_enable, 1);
    EXPECT_EQ(g.animation(), "idle");
    EXPECT_FALSE(g.sound_playing(snd_short_tap));
    EXPECT_TRUE(g.sound_playing("snd_short_43_idle"));
    EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  }
}

TEST(Short43, TheSprayCloudAndTheCarTakeTheChosenPaint) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot1_1"), p->col_1);
  EXPECT_EQ(s->slot_colour("slot2_1"), p->col_2);
  EXPECT_EQ(s->slot_colour("slot3_1"), p->col_3);
  EXPECT_EQ(s->slot_colour("slot1_3"), p->col_1) << "the first can's prefix takes the cloud";
  EXPECT_EQ(s->slot_colour("slot0_car"), 16777215) << "the car waits unpainted";
  EXPECT_DOUBLE_EQ(p->image_speed, 0) << "still until the intro";
  ASSERT_TRUE(g.step_until_playable());
  EXPECT_DOUBLE_EQ(p->image_speed, 1);
  EXPECT_EQ(g.contr()->alarm[kAlarmIdleHint], 10 * 60) << "the first hint after 10 seconds";

  const int place = g.wrong_place();
  g.tap_choice(place);
  EXPECT_EQ(p->col, p->colour_field(place));
  EXPECT_EQ(s->slot_colour("slot1_3"), p->col);
  EXPECT_EQ(s->slot_colour("slot0_car"), p->col);
  EXPECT_TRUE(g.sound_playing(snd_short_tap));
  EXPECT_FALSE(g.sound_playing("snd_short_43_idle"));
  ASSERT_TRUE(g.step_until_finished());
  const double held = s->frame(0);
  g.step(90);
  EXPECT_DOUBLE_EQ(s->frame(0), held) << "the wrong ending's pose stays";
  EXPECT_EQ(g.animation(), "action_2");
}

// A picture that cannot be loaded: the stand-in skeleton, one line in the log, and the game
// still plays to its end panel.
TEST(Short43, AMissingPictureStillPlaysToTheEnd) {
  set_sprite_file_loader([](const std::string& file, int frames) {
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) return -1;
    const int id = tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
    return id == tc::kNoPictureId ? -1 : id;
  });
  {
    tc::LogCapture log;
    ChoiceGame g;
    g.enter(kShort);
    EXPECT_GE(log.count("shorts/short_43/sto.json"), 1);
    ASSERT_NE(g.skeleton(), nullptr);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(g.target_place());
    ASSERT_TRUE(g.step_until_finished());
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
    EXPECT_EQ(g.panel()->game_finish, 1);
  }
  set_sprite_file_loader({});
}

}  // namespace
}  // namespace game::test
