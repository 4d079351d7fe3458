// The one-picture choice family played as a child plays it, member by member: which tap
// counts, what a right and a wrong choice earn, the idle hint, a replay, and the rectangles
// written out again from the games' own layouts.
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "curriculum/learning.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

// Runs one set of tests over the shorts listed in members(), then tries a picture whose file is
// missing and the matching of slot names. The table supplies the test parameters as well as the
// expected rectangles, names and hint lines, so a new row puts a short through every Family test.
// A test enters the room, waits until the picture takes touches, taps a rectangle and steps to the
// finish before it reads the final score. The number of choices varies by member, so loops go by
// choice_count().
struct Rect {
  // The order is left, right, top, bottom: {-280, -97, 130, 310} is 183 wide and 180 high.
  double l, r, t, b;  // from the scene centre, times g_scale
};

struct Member {
  int number;
  std::string name;
  std::vector<Rect> rects;  // choices 1..n
  std::string hint_line;    // the idle hint's line for blue
};

// The rectangles as the layouts give them: anchor plus corners, all scaled at g_scale 1.
const std::vector<Member>& members() {
  // Short 21 has two choices and the others three. Those of 36 touch side by side, those of 26
  // touch one above another, and those of 20 and 21 have gaps between them.
  static const std::vector<Member> m{
      {36, "colored_bakery",
       {{-280, -97, 130, 310}, {-97, 85, 130, 310}, {85, 265, 130, 310}},
       "shorts_g36_p2_blue"},
      {20, "tricycle_repair",
       {{-190, -70, 220, 315}, {-55, 65, 220, 315}, {80, 200, 220, 315}},
       "shorts_g20_p2_blue"},
      {21, "colored_pasta", {{-300, -100, -20, 165}, {-60, 140, -50, 165}}, "shorts_g21_p1_blue"},
      {26, "colored_musician",
       {{-320, 120, 105, 175}, {-320, 195, 175, 245}, {-320, 260, 245, 315}},
       "shorts_g26_p2_blue"},
  };
  return m;
}

// An unknown number gets the first row. The parameters come from the same table, so the tests here
// always find their own.
const Member& member(int n) {
  for (const Member& m : members())
    if (m.number == n) return m;
  return members().front();
}

// Counts only lines still in the world when called, and needs the whole name to match, which keeps
// out the consolation line shorts_inspiration_5.
bool praised(ChoiceGame& g) {
  static const std::regex praise("shorts_inspiration_[1-4]");
  bool found = false;
  g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
    found = found || std::regex_match(f.name, praise);
  });
  return found;
}

class Family : public ::testing::TestWithParam<int> {
 protected:
  int n() const { return GetParam(); }
  const Member& m() const { return member(n()); }
  ChoiceGame g;
};

TEST_P(Family, RectanglesStandWhereTheLayoutPutsThem) {
  g.enter(n());
  ChoicePicture* p = g.picture();
  ASSERT_NE(p, nullptr);
  // Has to stop the test on a mismatch, since the loop below uses the picture's count to index the
  // table's rectangles.
  ASSERT_EQ(p->choice_count(), static_cast<int>(m().rects.size()));
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (int k = 1; k <= p->choice_count(); ++k) {
    const Rect& e = m().rects[static_cast<size_t>(k - 1)];
    const tc::HitRect r = p->choice_rect(k);
    EXPECT_NEAR(r.left, fw.g_x + e.l * s, 1e-9) << "choice " << k;
    EXPECT_NEAR(r.right, fw.g_x + e.r * s, 1e-9) << "choice " << k;
    EXPECT_NEAR(r.top, fw.g_y + e.t * s, 1e-9) << "choice " << k;
    EXPECT_NEAR(r.bottom, fw.g_y + e.b * s, 1e-9) << "choice " << k;
  }
}

TEST_P(Family, ExactlyOneRectangleWins) {
  // The same seed each run gives the same colours: tapping each rectangle in its own run
  // must end right exactly once.
  int rights = 0, count = 0;
  // The count is known only once a room is entered, so the loop has no bound of its own and one
  // extra game is built to end it: three choices take four games. The fixture's own g is not
  // entered here.
  for (int k = 1;; ++k) {
    ChoiceGame run;
    run.enter(n());
    count = run.picture()->choice_count();
    if (k > count) break;
    ASSERT_TRUE(run.step_until_playable());
    run.tap_choice(k);
    ASSERT_EQ(run.picture()->num, k);
    ASSERT_TRUE(run.step_until_finished()) << "choice " << k;
    // A wrong choice finishes with a score of 0, so any score above that marks the right one.
    if (run.contr()->f_koef > 0) ++rights;
  }
  EXPECT_EQ(rights, 1) << "of " << count << " rectangles";
}

TEST_P(Family, RightChoiceEarnsTheWeightAndPraise) {
  g.enter(n());
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_dumps\":{\"" + m().name + "\":\"enter\"}}"), 1);
  ASSERT_TRUE(g.step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  const int place = g.target_place();
  ASSERT_NE(place, 0);
  g.tap_choice(place);
  ChoicePicture* p = g.picture();
  EXPECT_EQ(p->col, kBlue);
  EXPECT_EQ(p->mt_enable, 0);
  EXPECT_EQ(g.hand(), nullptr) << "the decision removes the hand and the bear";
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(g.contr()->finish_g, 0) << "the game ends with the ending, not the tap";
  ASSERT_TRUE(g.step_until_finished());
  // Compared with the controller's own weight rather than a fixed number, so the test fits members
  // of different weight.
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, g.contr()->koef);
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog,
                   learned_progress(before, g.contr()->koef, g.contr()->koef));
  EXPECT_TRUE(praised(g));
  EXPECT_EQ(g.panel()->game_finish, 1);
}

TEST_P(Family, WrongChoiceScoresNothingAndConsoles) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  // Works with two choices as well: a target at 1 gives place 2, any other target gives place 1.
  g.tap_choice(g.wrong_place());
  EXPECT_NE(g.picture()->col, kBlue);
  EXPECT_GT(g.contr()->f_koef, 0) << "the score goes only when the ending is over";
  ASSERT_TRUE(g.step_until_finished());
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0);
  EXPECT_TRUE(g.line_present("shorts_inspiration_5"));
  EXPECT_FALSE(praised(g));
}

// The first tap is a wrong one on purpose. The loop then presses every rectangle, the target's
// too, so a late press that counted would lift the score above 0.
TEST_P(Family, ASecondPressAfterTheDecisionChangesNothing) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  const int place = g.wrong_place();
  g.tap_choice(place);
  const std::string ending = g.animation();
  // Another finger, and the same one, on every choice.
  for (int k = 1; k <= g.picture()->choice_count(); ++k) {
    g.tap_choice(k, 1);
    g.tap_choice(k, 0);
  }
  EXPECT_EQ(g.picture()->num, place);
  EXPECT_NE(g.picture()->col, kBlue);
  ASSERT_TRUE(g.step_until_finished());
  g.step(120);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0);
}

TEST_P(Family, AMissReArmsTheHintAndNothingElse) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  // Waits for the first hint, which re-arms the alarm for 14 seconds. The 12 seconds found after
  // the tap can then only come from the miss.
  ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 13 * 60));
  // The top left corner of the scene square lies outside every rectangle.
  const FrameworkGlobals& fw = framework_global();
  // The highest rectangle in the table starts at -50, so -300 is clear of them all and still
  // inside the scene square.
  const double px = fw.g_x - 300 * global.g_scale, py = fw.g_y - 300 * global.g_scale;
  ASSERT_EQ(g.picture()->choice_at(px, py), 0);
  g.tap(0, px, py);
  ChoicePicture* p = g.picture();
  EXPECT_EQ(p->num, 0);
  EXPECT_EQ(p->done, 0);
  EXPECT_EQ(p->mt_enable, 1);
  EXPECT_EQ(p->col, kNoColour);
  EXPECT_EQ(g.contr()->first_press, 1);
  EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2) << "12 seconds, not 14";
  g.step(12 * 60);
  EXPECT_TRUE(g.hand() && g.hand()->shown()) << "the hint comes back";
  g.tap_choice(g.target_place());
  ASSERT_TRUE(g.step_until_finished());
  EXPECT_GT(g.contr()->f_koef, 0);
}

TEST_P(Family, ASharedEdgeGoesToTheLowerChoice) {
  g.enter(n());
  ChoicePicture* p = g.picture();
  struct Shared {
    int lower;
    double x, y;
  };
  std::vector<Shared> shared;
  // Finds the touching pairs from the picture's own rectangles. With k always below j, the lower
  // choice is the one on the left or on top.
  for (int k = 1; k < p->choice_count(); ++k) {
    for (int j = k + 1; j <= p->choice_count(); ++j) {
      const tc::HitRect a = p->choice_rect(k), b = p->choice_rect(j);
      const double y_lo = std::max(a.top, b.top), y_hi = std::min(a.bottom, b.bottom);
      const double x_lo = std::max(a.left, b.left), x_hi = std::min(a.right, b.right);
      // The sides must also overlap along the edge, so rectangles that meet only at a corner are
      // left out. In short 36 at scale 1, choices 1 and 2 meet at x = -97 and overlap from 130 to
      // 310, which gives the point (-97, 220) from the centre.
      if (std::abs(a.right - b.left) < 1e-9 && y_lo < y_hi)
        shared.push_back({k, a.right, (y_lo + y_hi) / 2});
      else if (std::abs(a.bottom - b.top) < 1e-9 && x_lo < x_hi)
        shared.push_back({k, (x_lo + x_hi) / 2, a.bottom});
    }
  }
  if (shared.empty()) GTEST_SKIP() << "no two rectangles of this member touch";
  for (const Shared& e : shared) EXPECT_EQ(p->choice_at(e.x, e.y), e.lower);
  // And as a tap on the first shared edge.
  ASSERT_TRUE(g.step_until_playable());
  // Only one edge can be tapped per game, because the first choice ends the touches.
  g.tap(0, shared.front().x, shared.front().y);
  EXPECT_EQ(g.picture()->num, shared.front().lower);
}

TEST_P(Family, ThePressReadsTheFingerThatPressed) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  const int place = g.target_place();
  const auto [px, py] = g.middle(place);
  // Device 0 rests outside every rectangle while device 1 presses the target.
  const FrameworkGlobals& fw = framework_global();
  // If the press were read from device 0 it would count as a miss and num would stay 0.
  g.move(0, fw.g_x - 300 * global.g_scale, fw.g_y - 300 * global.g_scale);
  g.step();
  g.tap(1, px, py);
  EXPECT_EQ(g.picture()->num, place);
  EXPECT_EQ(g.picture()->col, kBlue);
}

TEST_P(Family, TheHintPointsAtTheTargetWhereverItStands) {
  global.sound = 0;  // lines end at once: the hints come on time without speech
  g.enter(n());
  std::set<int> seen;
  const int count = g.picture()->choice_count();
  for (int entry = 0; entry < 40 && static_cast<int>(seen.size()) < count; ++entry) {
    if (entry > 0) {
      g.world().goto_room(rm_short(n()));
      g.step();
    }
    ASSERT_TRUE(g.step_until_playable());
    const int place = g.target_place();
    ASSERT_NE(place, 0);
    // A place seen before is skipped without waiting for its hint, and the room is entered again
    // for a new deal.
    if (!seen.insert(place).second) continue;
    ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 13 * 60));
    // The expected point comes from the picture itself, so this checks that the hand follows the
    // target, not the numbers of the layout.
    EXPECT_NEAR(g.hand()->x, g.picture()->hint_x(place), 1e-6) << "place " << place;
    EXPECT_NEAR(g.hand()->y, g.picture()->hint_y(place), 1e-6) << "place " << place;
    EXPECT_EQ(g.hand()->help_snd, m().hint_line);
    EXPECT_EQ(g.contr()->alarm[kAlarmIdleHint], 14 * 60) << "re-armed for 14 seconds";
  }
  EXPECT_EQ(static_cast<int>(seen.size()), count) << "the target stands at every place";
}

TEST_P(Family, ReplayTakesTouchesAtOnceAndEndsNormally) {
  global.is_game_restart = 1;
  g.enter(n());
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_dumps\":{\"" + m().name + "\":\"enter\"}}"), 0);
  // No wait for play is needed here: on a replay the picture takes touches from the start.
  EXPECT_EQ(g.picture()->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  g.step(2);
  g.tap_choice(g.target_place());
  EXPECT_EQ(g.hand(), nullptr);
  ASSERT_TRUE(g.step_until_finished());
  EXPECT_GT(g.contr()->f_koef, 0);
}

// The ending must reach its finish without any voice line to wait for.
TEST_P(Family, SilentGameRunsTheSameEnding) {
  global.sound = 0;
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  g.tap_choice(g.wrong_place());
  ASSERT_TRUE(g.step_until_finished());
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0);
}

std::vector<int> member_numbers() {
  std::vector<int> v;
  for (const Member& m : members()) v.push_back(m.number);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Members, Family, ::testing::ValuesIn(member_numbers()),
                         [](const auto& info) { return "short_" + std::to_string(info.param); });

// ---- a picture that cannot be loaded ----

// A three-choice member whose skeleton file is not there.
class obj_test_choice_missing_contr : public ChoiceContr {
  TC_KIND(obj_test_choice_missing_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override {
    // Built once and kept, because spec() hands out a reference that must stay valid after the
    // call.
    static const PictureChoiceSpec s = [] {
      PictureChoiceSpec t;
      t.name = "colored_bakery";
      t.intro_line = "shorts_g36_p1_";
      t.hint_line = "shorts_g36_p2_";
      t.skeleton_file = "shorts/short_36/not_there.json";
      t.cache_name = "spr_test_not_there";
      // With this anchor the rectangles match the short 36 row in members(): -190 - 90 = -280 and
      // -190 + 93 = -97 across, 220 - 90 = 130 and 220 + 90 = 310 down.
      t.rect_anchor_dx = t.hint_anchor_dx = -190;
      t.rect_anchor_dy = t.hint_anchor_dy = 220;
      t.choices = {make_choice({slot_prefix("slot1")}, scaled_rect(-90, 93, -90, 90), 0, 0),
                   make_choice({slot_prefix("slot2")}, scaled_rect(93, 275, -90, 90), 185, 0),
                   make_choice({slot_prefix("slot3")}, scaled_rect(275, 455, -90, 90), 370, 0)};
      t.right = {{"action_2", ""}, {"action_3", ""}};
      t.wrong = {{"action_1", ""}};
      return t;
    }();
    return s;
  }
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override {
    return tc::create<ChoicePicture>(px, py, depth);
  }
};
TC_REGISTER_KIND(obj_test_choice_missing_contr);

TEST(FamilyFallback, AMissingPictureLogsOnceAndTheGameStillEnds) {
  // Created before the game so that the message is caught when the room loads its picture.
  tc::LogCapture log;
  // The built rooms are left out so that room 36 can be added with the test's own controller.
  ChoiceGame g(ShellOptions{.os_type = 0}, /*short_rooms=*/false);
  g.add_short(36, obj_test_choice_missing_contr::kind_info());
  g.enter(36);
  ChoicePicture* p = g.picture();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(tc::skeleton_of(*p), nullptr);
  EXPECT_TRUE(tc::skeleton_of(*p)->is_fallback());
  EXPECT_EQ(log.count("sprite load error: shorts/short_36/not_there.json"), 1);
  // The colours are still dealt and the rectangles still count.
  EXPECT_NE(g.target_place(), 0);
  ASSERT_TRUE(g.step_until_playable());
  g.tap_choice(g.target_place());
  ASSERT_TRUE(g.step_until_finished()) << "the stand-in's animations end the game";
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

// ---- the slot selectors of the tinting ----

TEST(SlotSelectors, ExactBeatsPrefixAndLongerPrefixBeatsShorter) {
  // A prefix only has to open the name, an exact selector needs all of it, and contains accepts
  // the text anywhere. The underscore counts too, so slot_1 does not match slot1.
  EXPECT_TRUE(slot_matches(slot_prefix("slot1"), "slot1_3"));
  EXPECT_FALSE(slot_matches(exact_slot("slot1"), "slot1_3"));
  EXPECT_TRUE(slot_matches({"slot", SlotMatch::contains}, "hat_slot_2"));
  EXPECT_FALSE(slot_matches(slot_prefix("slot_1"), "slot1"));
}

}  // namespace
}  // namespace game::test
