// Short 53, two-colour balls, played as a child plays it: the sentence set of every colour
// pair, the three balls and their colours, the boy's rectangle that decides, the way home of
// a ball let go elsewhere, the boy's two endings with their scores and progress for both
// colours, the idle hint, a restart, and lost files.
#include <cmath>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"
#include "shell/voice.h"
#include "shorts/short_53/short_53.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Ball = obj_short_53_ball;

// Gives "none" for a colour outside the table, so that a failure message can be built for
// kNoColour too, without indexing the table with -1.
std::string name_of(int colour) {
  const int i = colour_index(colour);
  return i < 0 ? "none" : std::string(kLearningColours[static_cast<size_t>(i)].name);
}

// Fixture for the ball game. It enters the room with a chosen pair of colours and plays through
// real presses, moves and releases, so the tests go the way a finger does and then read the balls,
// the boy and the controller.
class Balls : public ::testing::Test {
 protected:
  Balls() { add_short_rooms(g.world()); }

  // The pair goes into the globals before the room is built, because the controller takes its
  // colours from there. It can be called repeatedly in one test: the first call starts the game,
  // later ones change to a new room, which exists after one step. References to balls of the
  // earlier room must not be kept across the call.
  void enter(int target = kPink, int partner = kRed) {
    global.short_color = target;
    global.short_color_name = name_of(target);
    global.short_second_color = partner;
    if (c) {
      // Again, as the restart button rebuilds the room.
      g.world().goto_room(rm_short(53));
      g.step();
    } else {
      g.start(rm_short(53));
    }
    c = g.controller<obj_short_53_contr>();
    ASSERT_NE(c, nullptr);
  }
  bool step_until_playable() {
    // Reads the first ball only, as the three are opened to touch together. After a restart they
    // are open from the beginning, so this would return at once and not wait for the intro.
    return g.step_until([&] { return c->balls[0]->mt_enable == 1; }, 60 * 30);
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  double s() const { return global.g_scale; }
  Ball& right() { return *c->right_ball(); }
  // The wrong ball whose second colour is `second`.
  Ball& wrong_with(int second) {
    for (auto& b : c->balls)
      if (b.get() != c->right_ball() && b->col_1 == second) return *b;
    ADD_FAILURE() << "no wrong ball with second colour " << second;
    return *c->balls[0];
  }
  // Grabs a ball by its centre, carries it to (tx, ty) in `steps` moves and lets it go.
  void drag(Ball& b, double tx, double ty, int steps = 6) {
    const double x0 = b.x, y0 = b.y;
    g.press(0, x0, y0);
    g.step();
    for (int k = 1; k <= steps; ++k) {
      g.move(0, x0 + (tx - x0) * k / steps, y0 + (ty - y0) * k / steps);
      g.step();
    }
    g.release(0, tx, ty);
    g.step();
  }
  // Lets the ball go where the idle hint ends, at (-105, 105) from the scene centre in units of
  // g_scale. That is well inside the boy's rectangle, which runs from -270 to -60 across and from
  // -60 to 270 down.
  void give(Ball& b) { drag(b, gx() + kHintDestX * s(), gy() + kHintDestY * s()); }
  tc::Skeleton& boy_sk() { return *tc::skeleton_of(*c->boy); }
  // Works for colours of the table only, because the index is used unchecked. Both light blues are
  // meant to lead to one entry.
  double progress(int colour) { return global.shorts_map.colors[colour_index(colour)].col_learn_prog; }
  // Collects the voice objects alive in the room at this moment whose whole name is one of the
  // five closing lines, so it has to be asked soon after the end of the game.
  std::vector<std::string> closing_lines() {
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }

  FrameworkGame g;
  obj_short_53_contr* c = nullptr;
};

// Every pair the curriculum makes, and what the other partners of pink, purple and brown
// count as: the line number k of the task and hint sentences.
struct PairSet {
  // target and partner are colour values and num is the expected k, as in shorts_g53_p6_1 for pink
  // with red.
  int target, partner, num;
};

TEST_F(Balls, EveryColourPairSpeaksItsOwnSentenceSet) {
  const PairSet table[] = {
      {kBlack, kWhite, 1},      {kRed, kBlue, 2},        {kBrown, kBlue, 3},
      {kGreen, kPink, 4},       {kYellow, kLightBlue, 5}, {kPink, kRed, 6},
      {kGrey, kOrange, 7},      {kPurple, kGreen, 8},     {kLightBlue, kBrown, 9},
      {kLightBlueAlt, kBrown, 9}, {kWhite, kRed, 10},     {kBlue, kGreen, 11},
      {kOrange, kLightBlue, 12}, {kPink, kBlue, 13},      {kPurple, kWhite, 14},
      {kBrown, kPurple, 15},
      // Any partner but red, green or blue is the other partner of pink, purple or brown.
      {kPink, kGrey, 13},       {kPurple, kBlack, 14},    {kBrown, kYellow, 15},
  };
  for (const PairSet& p : table) {
    EXPECT_EQ(sentence_set(p.target, p.partner), p.num) << name_of(p.target) << "+" << name_of(p.partner);
  }
  // The room speaks the set's lines, whichever way the pair came.
  for (const PairSet& p : {table[5], table[13], table[14], table[15], table[8]}) {
    enter(p.target, p.partner);
    const std::string k = std::to_string(p.num);
    EXPECT_EQ(c->num, p.num);
    EXPECT_EQ(c->intro_line, "shorts_g53_p" + k + "_1") << name_of(p.target);
    EXPECT_EQ(c->line(2), "shorts_g53_p" + k + "_2");
  }
}

TEST_F(Balls, EverySentenceSetHasItsTaskAndHintLinesInEnglish) {
  // Fifteen sets with a task line and a hint line each make thirty files; a missing one is named
  // in the failure.
  for (int k = 1; k <= 15; ++k) {
    for (const char* phase : {"_1", "_2"}) {
      const std::string line = "shorts_g53_p" + std::to_string(k) + phase;
      EXPECT_TRUE(find_voice_file(voice_path("en", line))) << line;
    }
  }
}

TEST_F(Balls, EveryPartnerTheCurriculumDrawsHasASentenceSetOfItsPair) {
  // The sets cover the partner table: each target's partners land on sets of that target.
  tc::Random rng(7);
  std::set<int> sets;
  for (int target : all_colour_values()) {
    for (int i = 0; i < 40; ++i) sets.insert(sentence_set(target, get_second_col(target, rng)));
  }
  // Since sentence_set() is asked only with drawn pairs, fifteen different results mean that no
  // set is left without a pair that leads to it.
  EXPECT_EQ(sets.size(), 15u) << "all fifteen sets are reachable";
}

TEST_F(Balls, TheOpeningLaysOutTheBoyAndThreeBallsOfTheRightKinds) {
  enter(kPink, kRed);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_balls":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 1.3);
  EXPECT_DOUBLE_EQ(c->f_koef, 1.3);
  EXPECT_EQ(c->partner, kRed);
  EXPECT_EQ(c->num, 6);
  EXPECT_TRUE(playing("snd_short_53_ambience"));

  obj_short_53_boy& boy = *c->boy;
  EXPECT_NEAR(boy.x, gx(), 1e-9);
  EXPECT_NEAR(boy.y, gy(), 1e-9);
  EXPECT_EQ(boy.depth, -1);
  EXPECT_DOUBLE_EQ(boy.image_xscale, s());
  // Checked before any stepping towards the intro; the same field is read again below, once the
  // balls are open.
  EXPECT_DOUBLE_EQ(boy.image_speed, 0) << "frozen until the intro";
  EXPECT_EQ(animation_of(boy), "idle");
  EXPECT_FALSE(boy_sk().is_fallback());
  // These four slots carry the ball's colours later on, so the skeleton has to know them by
  // exactly these names.
  for (const char* slot : {"slot7_1", "slot7_2", "slot8_1", "slot8_2"})
    EXPECT_TRUE(boy_sk().slot_colour(slot).has_value()) << slot;

  const int top_t = named_picture("spr_short_53_b_top_t");
  const int top_f = named_picture("spr_short_53_b_top_f");
  // Were both pictures the same, for instance because both had failed to load, the checks on the
  // right and wrong balls below would pass without proving anything.
  ASSERT_NE(top_t, top_f);
  for (size_t i = 0; i < kBallCount; ++i) {
    Ball& b = *c->balls[i];
    EXPECT_NEAR(b.x, gx() + coord_ball[i].x * s(), 1e-9) << i;
    EXPECT_NEAR(b.y, gy() + coord_ball[i].y * s(), 1e-9) << i;
    EXPECT_EQ(b.depth, -3);
    EXPECT_EQ(b.mt_enable, 0);
    EXPECT_EQ(b.col_0, c->colors_list[i]) << "made in the list's order";
    EXPECT_DOUBLE_EQ(b.t_alpha, 1);
    EXPECT_EQ(b.done, 0);
  }
  EXPECT_EQ(right().spr_b_t, top_t);
  EXPECT_EQ(right().col_0, kPink);
  // Both wrong balls wear the same top picture, whichever of the two colours they carry as their
  // second.
  EXPECT_EQ(wrong_with(kPink).spr_b_t, top_f);
  EXPECT_EQ(wrong_with(kRed).spr_b_t, top_f);

  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  EXPECT_DOUBLE_EQ(h->image_xscale, -s());
  EXPECT_DOUBLE_EQ(h->image_yscale, -s());

  ASSERT_TRUE(step_until_playable());
  EXPECT_DOUBLE_EQ(c->boy->image_speed, 1) << "the intro starts him";
  // The alarm is set around the frame in which the balls open, so a difference of two frames is
  // allowed.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 2);
}

TEST_F(Balls, EveryGameOffersTheRightBallAndOneWrongBallOfEachKind) {
  // Many deals over every target: the other balls never wear the target or the partner as
  // their main colour, and the first of them in list order carries the target.
  for (int target : all_colour_values()) {
    for (int round = 0; round < 4; ++round) {
      tc::Random rng(static_cast<uint64_t>(round + 1));
      // Each turn rebuilds the room and reads it at once: the balls are dealt on entry, so there
      // is no need to sit through the intro.
      enter(target, get_second_col(target, rng));
      // Taken from the controller, not from the draw, so the balls are compared with the partner
      // the room is really playing with.
      const int partner = c->partner;
      int right_balls = 0;
      std::vector<int> seconds;
      for (auto& r : c->balls) {
        Ball& b = *r;
        // Compared with same_colour() and not by plain equality, as light blue exists in two
        // values.
        if (same_colour(b.col_0, target)) {
          ++right_balls;
          EXPECT_EQ(b.col_1, partner);
          EXPECT_TRUE(b.is_right());
          continue;
        }
        EXPECT_FALSE(same_colour(b.col_0, partner)) << name_of(target) << "+" << name_of(partner);
        EXPECT_FALSE(b.is_right());
        // Filled in list order, which gives the two checks below their meaning: the first wrong
        // ball has the target as its second colour, the later one the partner.
        seconds.push_back(b.col_1);
      }
      EXPECT_EQ(right_balls, 1);
      ASSERT_EQ(seconds.size(), 2u);
      EXPECT_EQ(seconds[0], target);
      EXPECT_EQ(seconds[1], partner);
      std::set<int> mains;
      for (auto& r : c->balls) mains.insert(r->col_0);
      EXPECT_EQ(mains.size(), 3u) << "three different main colours";
    }
  }
}

// Which ball is given, and how the boy takes it.
struct Given {
  // Also serves as the name of the test case, so it may hold only letters, digits and underscores
  // and must differ from row to row.
  const char* which;  // "right", "target_second", "partner_second"
  const char* animation;
  const char* sound;
  // The f_koef expected at the end: the full 1.3 for the right ball, 0 for either wrong one.
  double score;
  // True when the closing line is one of the first four, false when it is the fifth.
  bool praise;
};

class BallGiven : public Balls, public ::testing::WithParamInterface<Given> {};

TEST_P(BallGiven, TheBoyWearsItsColoursAndHisEndingEndsTheGame) {
  const Given k = GetParam();
  // Both entries start in the middle of the range and differ from each other, so a rise or a fall
  // can be seen and the two cannot be mistaken for one another.
  global.shorts_map.colors[colour_index(kPink)].col_learn_prog = 0.5;
  global.shorts_map.colors[colour_index(kBlue)].col_learn_prog = 0.4;
  enter(kPink, kBlue);
  ASSERT_TRUE(step_until_playable());
  const double target_before = progress(kPink), partner_before = progress(kBlue);
  Ball& b = std::string(k.which) == "right"           ? right()
            : std::string(k.which) == "target_second" ? wrong_with(kPink)
                                                      : wrong_with(kBlue);
  // Copied before the ball is given, so that the boy's slots are compared with what the ball wore
  // when it was taken.
  const int col_0 = b.col_0, col_1 = b.col_1;
  give(b);
  // All three balls leave the game, not only the one that was given: none can be touched and
  // neither they nor their place markers are seen.
  for (auto& r : c->balls) {
    EXPECT_EQ(r->done, 1);
    EXPECT_EQ(r->mt_enable, 0);
    EXPECT_DOUBLE_EQ(r->image_alpha, 0);
    EXPECT_DOUBLE_EQ(r->t_alpha, 0);
  }
  // The main colour goes to both parts of slot7 and the second colour to both parts of slot8.
  EXPECT_EQ(boy_sk().slot_colour("slot7_1"), col_0);
  EXPECT_EQ(boy_sk().slot_colour("slot7_2"), col_0);
  EXPECT_EQ(boy_sk().slot_colour("slot8_1"), col_1);
  EXPECT_EQ(boy_sk().slot_colour("slot8_2"), col_1);
  EXPECT_DOUBLE_EQ(*boy_sk().slot_alpha("slot8_2"), 1);
  EXPECT_EQ(animation_of(*c->boy), k.animation);
  EXPECT_TRUE(playing(k.sound));
  // The helpers are removed as soon as the ball is taken, while the ending still plays, so no hint
  // can start over it.
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_DOUBLE_EQ(c->f_koef, 1.3) << "the score falls only when the sad ending has played";
  EXPECT_EQ(c->finish_g, 0);

  // Waits for the ending's animation to run out, since that is what sets finish_g and, for a wrong
  // ball, takes the score to 0.
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 400));
  EXPECT_NEAR(c->f_koef, k.score, 1e-9);
  if (k.score > 0) {
    EXPECT_EQ(animation_of(*c->boy), "idle") << "back to idle, in the ball's colours";
    EXPECT_EQ(boy_sk().slot_colour("slot7_1"), col_0);
  } else {
    EXPECT_DOUBLE_EQ(c->boy->image_speed, 0) << "he stays on his sad last frame";
  }
  // The rule gets the old value, the score reached and the highest possible one: 1.3 of 1.3 for
  // the right ball, 0 of 1.3 for a wrong one.
  EXPECT_NEAR(progress(kPink), learned_progress(target_before, k.score, 1.3), 1e-9);
  EXPECT_NEAR(progress(kBlue), learned_progress(partner_before, k.score, 1.3), 1e-9)
      << "the partner moves by the same rule";
  if (k.score > 0) {
    EXPECT_GT(progress(kBlue), partner_before);
  } else {
    EXPECT_LT(progress(kBlue), partner_before);
  }
  const std::vector<std::string> lines = closing_lines();
  // Exactly one closing line; a second would mean that the ending had been carried out twice.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0] != "shorts_inspiration_5", k.praise) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Balls, BallGiven,
    ::testing::Values(Given{"right", "action_1", "snd_short_53_success", 1.3, true},
                      Given{"target_second", "action_2", "snd_short_53_failure", 0, false},
                      Given{"partner_second", "action_2", "snd_short_53_failure", 0, false}),
    [](const auto& info) { return std::string(info.param.which); });

TEST_F(Balls, TheBallsCentreDecidesNotItsPicture) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Just right of the boy's rectangle: the ball's picture lies over the boy, its centre not.
  const double edge_x = gx() + kBoyZone.right * s();
  const double y = gy() + 100 * s();
  Ball& b = right();
  drag(b, edge_x + 2, y);
  EXPECT_EQ(b.done, 0);
  EXPECT_EQ(b.flying, 1) << "it glides back";
  // The next drag presses at the ball's present place, so the ball first has to be home and open
  // to touch again.
  ASSERT_TRUE(g.step_until([&] { return b.mt_enable == 1; }, 60));
  // On the edge it counts as inside.
  drag(b, edge_x, y);
  EXPECT_EQ(b.done, 1);
  EXPECT_EQ(animation_of(*c->boy), "action_1");
}

TEST_F(Balls, TheBoysRectangleHoldsItsEdgesAndNothingPastThem) {
  enter();
  struct Point {
    double x, y;  // from the scene centre, times g_scale
    bool inside;
  };
  // The four corners and a point inside count as in; then comes one point a single unit past each
  // side: left, right, top and bottom.
  const Point points[] = {{-270, -60, true}, {-60, 270, true}, {-270, 270, true},
                          {-60, -60, true},  {-165, 100, true}, {-271, 100, false},
                          {-59, 100, false}, {-165, -61, false}, {-165, 271, false}};
  for (const Point& p : points) {
    EXPECT_EQ(kBoyZone.holds(gx() + p.x * s(), gy() + p.y * s()), p.inside) << p.x << "," << p.y;
  }
}

TEST_F(Balls, LetGoElsewhereABallGlidesHomeUntouchableAndATapPutsItBackAtOnce) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Ball& b = *c->balls[1];
  // The resting place, kept because both ways back, the glide and the jump, have to end exactly
  // here.
  const double hx = b.x, hy = b.y;
  g.press(0, hx, hy);
  g.step();
  EXPECT_EQ(b.depth, -4) << "above the other balls";
  g.move(0, hx + 40, hy - 200);
  g.step(5);
  EXPECT_DOUBLE_EQ(b.t_alpha, 0) << "the place marker fades out in five frames";
  g.release(0, hx + 40, hy - 200);
  g.step();
  EXPECT_EQ(b.mt_enable, 0) << "not to be caught on its way";
  EXPECT_TRUE(playing("snd_short_return"));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
  // Measured over one whole frame of the glide, away from its end: the way home is about 204
  // units, so at 35 a frame the last stretch is shorter than the others.
  const double x1 = b.x, y1 = b.y;
  g.step();
  EXPECT_NEAR(std::hypot(b.x - x1, b.y - y1), 35, 1e-6) << "35 units a frame";
  ASSERT_TRUE(g.step_until([&] { return b.mt_enable == 1; }, 30));
  EXPECT_NEAR(b.x, hx, 1e-6);
  EXPECT_NEAR(b.y, hy, 1e-6);
  EXPECT_EQ(b.depth, -3);
  EXPECT_DOUBLE_EQ(b.t_alpha, 1);

  // Silences the return sound of the glide, so that the check below can hear only what the tap
  // itself starts.
  g.audio().stop_all();
  // Lowered to three seconds so that the jump back to twelve can only come from the tap.
  c->alarm[kAlarmIdleHint] = 3 * 60;
  // A move of 6 and 5, under 8 units in all, still counts as a tap, whereas the long drag above
  // was a real one.
  drag(b, hx + 6, hy + 5, 1);
  EXPECT_NEAR(b.x, hx, 1e-9) << "put back at once";
  EXPECT_NEAR(b.y, hy, 1e-9);
  EXPECT_EQ(b.mt_enable, 1);
  EXPECT_EQ(b.depth, -3);
  EXPECT_DOUBLE_EQ(b.t_alpha, 1);
  EXPECT_FALSE(playing("snd_short_return"));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "the tap postpones the hint";
}

TEST_F(Balls, WhileOneBallIsHeldASecondFingerTakesNoOther) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Ball& held = *c->balls[0];
  Ball& other = *c->balls[1];
  g.press(0, held.x, held.y);
  g.step();
  ASSERT_EQ(held.md, 1);
  const double ox = other.x, oy = other.y;
  g.press(1, ox, oy);
  g.step();
  // The second finger goes to a spot where a ball would be given. Had it picked up the other ball,
  // its lift would end the game, so the checks below would notice.
  const double tx = gx() + kHintDestX * s(), ty = gy() + kHintDestY * s();
  g.move(1, tx, ty);
  g.step();
  EXPECT_EQ(other.md, 0);
  EXPECT_DOUBLE_EQ(other.x, ox);
  EXPECT_EQ(other.depth, -3);
  g.release(1, tx, ty);
  g.step();
  EXPECT_EQ(other.done, 0) << "the ignored press gives the boy nothing";
  EXPECT_EQ(animation_of(*c->boy), "idle");
  EXPECT_EQ(held.md, 1) << "another finger's lift does not drop the held ball";
  g.release(0, held.x, held.y);
  g.step();
  EXPECT_EQ(held.md, 0);
}

TEST_F(Balls, ABallStillGlidingHomeWhenTheGameIsDecidedStaysOutOfPlay) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Ball& flier = wrong_with(kRed);
  // Let go away from the boy, this ball is on its way home when the right one is given.
  drag(flier, flier.x - 20, 300, 2);
  ASSERT_EQ(flier.flying, 1);
  give(right());
  // Landing normally opens a ball to touch and shows its marker again. Thirty frames give it time
  // to land, and after the decision neither may happen.
  g.step(30);
  EXPECT_EQ(flier.flying, 0) << "it has landed";
  EXPECT_EQ(flier.mt_enable, 0);
  EXPECT_DOUBLE_EQ(flier.image_alpha, 0);
  EXPECT_DOUBLE_EQ(flier.t_alpha, 0);
}

TEST_F(Balls, ALightBluePartnerMovesTheEntryWhicheverShadeTheRecordHolds) {
  // Changed before the room is entered: the record holds one shade while the partner handed to the
  // room is the other. The entry has to be found by its place, not by comparing the stored value.
  ColourEntry& light_blue = global.shorts_map.colors[kLightBlueIndex];
  light_blue.col = kLightBlueAlt;
  light_blue.col_learn_prog = 0.2;
  enter(kYellow, kLightBlue);
  ASSERT_TRUE(step_until_playable());
  EXPECT_EQ(c->num, 5);
  give(right());
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 400));
  EXPECT_NEAR(global.shorts_map.colors[kLightBlueIndex].col_learn_prog,
              learned_progress(0.2, 1.3, 1.3), 1e-9);
}

TEST_F(Balls, TheIdleHintDragsTheRightBallToTheBoyEveryFourteenSeconds) {
  global.sound = 0;
  enter(kBrown, kPurple);
  ASSERT_TRUE(step_until_playable());
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 2);
  ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 11 * 60));
  obj_short_hand_help* h = g.hand();
  // Brown with purple is set 15, and the hint speaks the second line of the set.
  EXPECT_EQ(h->help_snd, "shorts_g53_p15_2");
  // The hand starts on the right ball and heads for the boy, so it shows the whole drag and not
  // just which ball to take.
  EXPECT_NEAR(h->x, right().x, 1e-6);
  EXPECT_NEAR(h->y, right().y, 1e-6);
  EXPECT_NEAR(h->x_dest, gx() - 105 * s(), 1e-6);
  EXPECT_NEAR(h->y_dest, gy() + 105 * s(), 1e-6);
  EXPECT_TRUE(kBoyZone.holds(h->x_dest, h->y_dest)) << "the hint ends where a ball is given";
  // Showing the hint arms the next one, now for 14 seconds instead of the first 10.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 14 * 60, 2);

  // A press stops the hints; the ball back on its place arms the next one for 12 s.
  Ball& b = right();
  drag(b, b.x - 30, b.y - 150);
  ASSERT_TRUE(g.step_until([&] { return b.mt_enable == 1; }, 60));
  EXPECT_EQ(c->first_press, 1);
  const int left = c->alarm[kAlarmIdleHint];
  // A little under 12 seconds may have run off since the alarm was set, so only a lower bound is
  // checked; it still rules out a leftover from before the drag.
  EXPECT_GT(left, 11 * 60);
  ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 13 * 60));
  EXPECT_EQ(g.hand()->help_snd, "shorts_g53_p15_2");
}

TEST_F(Balls, OnARestartTheBallsCanBeGivenDuringTheIntro) {
  // Set before entering, as the room acts on it while it is being built: no second "enter" is
  // counted and the balls are open from the first frame.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_balls":"enter"}})"), 0);
  for (auto& b : c->balls) EXPECT_EQ(b->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  // Waits until the hand carries the intro's own line, so the ball is really given while the intro
  // is still going on.
  ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->help_snd == c->intro_line; }, 120));
  give(right());
  EXPECT_EQ(animation_of(*c->boy), "action_1");
  EXPECT_DOUBLE_EQ(c->boy->image_speed, 1) << "he plays his joy even if the intro had not started him";
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 400));
  EXPECT_NEAR(c->f_koef, 1.3, 1e-9);
  global.is_game_restart = 0;
}

TEST_F(Balls, WithoutAPartnerTheRoomTakesThePartnerOfTheTableAndSaysSoOnce) {
  tc::LogCapture log;
  // White without a partner: the table gives red, and white with red is set 10.
  enter(kWhite, kNoColour);
  EXPECT_EQ(c->partner, kRed);
  EXPECT_EQ(global.short_second_color, kRed) << "kept for a restart";
  EXPECT_EQ(c->num, 10);
  EXPECT_EQ(log.count("short 53: no partner colour"), 1);
  ASSERT_NE(c->right_ball(), nullptr);
  EXPECT_EQ(c->right_ball()->col_1, kRed);
}

TEST_F(Balls, LostPicturesAndALostSkeletonStillPlayToTheEnd) {
  // Matches the folder anywhere in the path, so the boy's skeleton is lost along with the
  // pictures; the other files still load.
  set_sprite_file_loader([](const std::string& file, int frames) {
    if (file.find("short_53/") != std::string::npos) return -1;
    return tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  tc::LogCapture log;
  enter();
  EXPECT_TRUE(boy_sk().is_fallback());
  EXPECT_EQ(log.count("SPRITE LOAD FATAL ERROR! spr_short_53_b file"), 1)
      << "the three balls share the one failed picture";
  // A ball finds the finger by its box, so even with a lost picture the box must not be empty, or
  // the game could not be played.
  for (auto& b : c->balls) EXPECT_FALSE(b->mt_bbox().empty()) << "still a box to take";
  ASSERT_TRUE(step_until_playable());
  give(wrong_with(kPink));
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 400)) << "the game does not hang";
  EXPECT_NEAR(c->f_koef, 0, 1e-9);
  // This fixture does not clear the loader itself, so the test that sets it puts the usual one
  // back.
  set_sprite_file_loader({});
}

}  // namespace
}  // namespace game::test
