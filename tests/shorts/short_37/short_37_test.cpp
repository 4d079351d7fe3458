// Short 37, vinaigrette, played as a child plays it: the six foods and their colours, the
// swatch, the tap regions and their borders, the one tap that decides, the walk, jump and
// dance, the idle hint that is the first line spoken, and a lost skeleton.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/colours.h"
#include "platform/gfx/renderer.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"
#include "shorts/short_37/short_37.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// The rooms are added on construction, but c and p stay null until enter() has run, so a test sets
// its globals first, then enters, then uses the helpers that read p.
class Salad : public ::testing::Test {
 protected:
  Salad() { add_short_rooms(g.world()); }

  // It returns void because the ASSERT macros need that. p is a plain pointer to the chopper that
  // the controller refers to, so it is good only while that room's controller lives.
  void enter() {
    g.start(rm_short(37));
    c = g.controller<obj_short_37_contr>();
    ASSERT_NE(c, nullptr);
    p = c->chopper.get();
    ASSERT_NE(p, nullptr);
  }
  // The limit is 1800 frames, thirty seconds at 60 a second, so a task that does not start becomes
  // a failed assertion and not an endless loop.
  bool step_until_playable() {
    return g.step_until([&] { return p->mt_enable == 1; }, 60 * 30);
  }
  double s() const { return global.g_scale; }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  // The room point at a region offset from the left reference, on the row's middle.
  double rx(double offset) const { return gx() + (kFoodLeftX + offset) * s(); }
  double row_y() const { return gy() + kFoodRowY * s(); }
  // Gives the lowest index whose colour matches the target (true) or differs from it (false), and
  // -1 when there is none. The index goes straight into kFoods, so rule out -1 before using it.
  int food_of_colour(bool target) const {
    for (int i = 0; i < kFoodCount; ++i)
      if (same_colour(p->colour_of(i), global.short_color) == target) return i;
    return -1;
  }
  void tap_food(int i) { g.tap(0, rx(kFoods[i].hint), row_y()); }
  tc::Skeleton& sk() { return *tc::skeleton_of(*p); }
  // Collects the closing lines that still have a live record in the world. The whole name must
  // match, and number 5 is included because it is the one a wrong choice brings.
  std::vector<std::string> closing_lines() {
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }
  bool playing(const std::string& sound) {
    return g.audio().is_playing(g.audio().find(sound));
  }

  FrameworkGame g;
  obj_short_37_contr* c = nullptr;
  obj_short_37_chopper* p = nullptr;
};

TEST_F(Salad, SixFoodsInTheirOwnColoursOneOfThemTheTargetUnderTheSwatch) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_vinaigrette":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 0.7);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  obj_short_task* swatch = g.first<obj_short_task>();
  ASSERT_NE(swatch, nullptr);
  EXPECT_NEAR(swatch->x, gx(), 1e-6);
  EXPECT_NEAR(swatch->y, gy() - 420 * s(), 1e-6);
  EXPECT_EQ(swatch->depth, -1);

  EXPECT_NEAR(p->x, gx(), 1e-6);
  EXPECT_NEAR(p->y, gy(), 1e-6);
  EXPECT_EQ(p->depth, -1);
  EXPECT_EQ(p->mt_enable, 0);
  EXPECT_EQ(p->sprite_index, named_picture("spr_short_37_vinigret"));
  EXPECT_FALSE(sk().is_fallback());
  EXPECT_EQ(p->col, 16777215);
  EXPECT_EQ(p->action_name, "apple");
  EXPECT_EQ(p->track_num, 0);
  const tc::HitRect box = p->mt_bbox();
  EXPECT_NEAR(box.left, gx() - 320 * s(), 1e-6) << "the whole scene square";
  EXPECT_NEAR(box.bottom, gy() + 320 * s(), 1e-6);
  ASSERT_EQ(c->colors_list.size(), 6u);
  for (size_t i = 0; i < kFoods.size(); ++i) {
    // A food's place in kFoods is not its place in colors_list: list_entry links the two, and
    // track gives its own animation track.
    const Food& f = kFoods[i];
    EXPECT_EQ(sk().animation(f.track), std::string("idle_") + f.name);
    EXPECT_EQ(p->colour_of(static_cast<int>(i)), c->colors_list[f.list_entry]) << f.name;
    // A food may be drawn from several slots; each one whose name starts with the food's prefix
    // has to carry its colour.
    for (const std::string& slot : sk().slot_names())
      if (slot.rfind(f.slot_prefix, 0) == 0) {
        EXPECT_EQ(sk().slot_colour(slot), p->colour_of(static_cast<int>(i))) << slot;
      }
  }
  EXPECT_TRUE(playing("snd_short_37_ambience"));
  // Not held under the canvas: the foods already move.
  const double f0 = sk().frame(0);
  g.step(5);
  EXPECT_NE(sk().frame(0), f0);
}

// Each target gets a game of its own, with colour and name set before the start because the list
// is dealt on entry. Light blue is the ordinary case beside the three special ones.
TEST_F(Salad, WithWhiteBlackOrGreyAsTargetTheOtherFiveAreDistinctAndNoneOfThem) {
  for (const auto& [col, name] : {std::pair{kWhite, "white"}, {kBlack, "black"}, {kGrey, "grey"},
                                  {kLightBlue, "light_blue"}}) {
    FrameworkGame game;
    add_short_rooms(game.world());
    global.short_color = col;
    global.short_color_name = name;
    game.start(rm_short(37));
    auto* ctl = game.controller<obj_short_37_contr>();
    ASSERT_NE(ctl, nullptr);
    // A set drops duplicates, so five members here together with one target account for six
    // different colours.
    std::set<int> others;
    int targets = 0;
    for (int v : ctl->colors_list) {
      if (same_colour(v, col)) {
        ++targets;
        continue;
      }
      others.insert(v);
      EXPECT_FALSE(same_colour(v, kWhite) || same_colour(v, kBlack) || same_colour(v, kGrey)) << name;
    }
    EXPECT_EQ(targets, 1) << name;
    EXPECT_EQ(others.size(), 5u) << name;
  }
}

// Region offsets from the left reference and the food a press there means (-1: none).
struct RegionCase {
  double offset, dy;  // dy from the row's middle, times g_scale
  int food;
};

TEST_F(Salad, ThePressPointPicksTheFoodABorderTakesTheLeftOne) {
  enter();
  // Borders belong to the left food: 50 is still food 0 and 50.5 is food 1. The outer edges at -50
  // and 500 count as inside, one unit further is nothing. Vertically 70 either way is in and 71 is
  // out.
  const RegionCase cases[] = {
      {-50, 0, 0},  {0, 0, 0},    {50, 0, 0},   {50.5, 0, 1}, {145, 0, 1}, {146, 0, 2},
      {230, 0, 2},  {231, 0, 3},  {315, 0, 3},  {400, 0, 4},  {401, 0, 5}, {500, 0, 5},
      {501, 0, -1}, {-51, 0, -1}, {100, 70, 1}, {100, -70, 1}, {100, 71, -1}, {100, -71, -1},
  };
  for (const RegionCase& k : cases)
    EXPECT_EQ(food_at(rx(k.offset), row_y() + k.dy * s()), k.food)
        << "offset " << k.offset << " dy " << k.dy;
}

TEST_F(Salad, WithoutAnIntroLineTheFirstLineIsTheHintTenSecondsAfterTheTaskStart) {
  // The sound is turned off before entering, so no intro line is spoken and the hint is the first.
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  // Ten seconds are 600 frames; the slack of 2 covers the frames between arming the timer and
  // reading it.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 2);
  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->shown());
  ASSERT_TRUE(g.step_until([&] { return h->shown(); }, 11 * 60));
  EXPECT_EQ(h->help_snd, "shorts_g37_p2_blue");
  const int i = food_of_colour(true);
  ASSERT_GE(i, 0);
  EXPECT_NEAR(h->x, rx(kFoods[i].hint), 1e-6);
  EXPECT_NEAR(h->y, row_y(), 1e-6);
  // The hand is mirrored for a food at or right of the centre. The small slack keeps a point
  // exactly on the centre from changing side through rounding.
  EXPECT_DOUBLE_EQ(h->image_xscale, rx(kFoods[i].hint) >= gx() - 1e-6 ? -s() : s());
  // The showing of the hint arms the next one, and the wait ended on that very frame, so the value
  // is still the full 840.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
}

TEST_F(Salad, APressOutsideTheRowOnlyHidesTheHintAndBringsItBackLater) {
  enter();
  ASSERT_TRUE(step_until_playable());
  g.tap(0, gx(), gy() + 150 * s());
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(p->done, 0);
  EXPECT_EQ(p->mt_enable, 1);
  // A press sets the wait to twelve seconds, not the ten of the task start, which is how the two
  // are told apart here.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
  for (const Food& f : kFoods) EXPECT_EQ(sk().animation(f.track), std::string("idle_") + f.name);
}

// The food tapped, right or wrong, to the end of its last animation.
class SaladEnd : public Salad, public ::testing::WithParamInterface<bool> {};

TEST_P(SaladEnd, TheTappedFoodWalksJumpsAndDancesOrNotAndTheGameEndsOnce) {
  const bool right = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  // Progress is read before the tap because the end of the game changes it, and the expected value
  // is worked out from this one.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  const int i = food_of_colour(right);
  ASSERT_GE(i, 0);
  const Food& f = kFoods[i];
  const std::string name = f.name;
  tap_food(i);
  EXPECT_EQ(p->done, 1);
  EXPECT_EQ(p->col, p->colour_of(i));
  EXPECT_EQ(p->action_name, name);
  EXPECT_EQ(p->track_num, f.track);
  EXPECT_EQ(p->mt_enable, 0);
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_TRUE(playing("snd_short_tap"));
  EXPECT_TRUE(playing("snd_short_37_" + name + "_walk"));
  EXPECT_EQ(sk().animation(f.track), "walk_" + name);

  // A later press on another food is not taken.
  const int other = (i + 1) % kFoodCount;
  tap_food(other);
  EXPECT_EQ(sk().animation(kFoods[other].track), std::string("idle_") + kFoods[other].name);
  EXPECT_EQ(p->action_name, name);

  const std::string jump = "jump_" + name + (right ? "_true" : "_false");
  ASSERT_TRUE(g.step_until([&] { return sk().animation(f.track) == jump; }, 120));
  // The sound names say "jamp" where the animations say "jump"; both strings have to stay as the
  // assets have them.
  EXPECT_TRUE(playing("snd_short_37_" + name + (right ? "_jamp_correct" : "_jamp_wrong")));
  // Only a right choice has a dance. A wrong one goes from the jump to the end, so its wait for
  // finish_g starts from the jump.
  if (right) {
    ASSERT_TRUE(g.step_until([&] { return sk().animation(f.track) == "dance_" + name; }, 120));
    EXPECT_TRUE(playing("snd_short_37_" + name + "_dance"));
  }
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 200));
  EXPECT_EQ(sk().animation(f.track), "") << "the track is cleared";
  EXPECT_NEAR(c->f_koef, right ? 0.7 : 0, 1e-9);
  // The score is 0.7 or 0 out of a koef of 0.7, so a right choice counts as full marks and a wrong
  // one as none.
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog,
              learned_progress(before, right ? 0.7 : 0, 0.7), 1e-9);
  for (int k = 0; k < kFoodCount; ++k)
    if (k != i) {
      EXPECT_EQ(sk().animation(kFoods[k].track), std::string("idle_") + kFoods[k].name);
    }
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0] != "shorts_inspiration_5", right);
  const double after = global.shorts_map.colors[0].col_learn_prog;
  g.step(120);
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog, after) << "it ends only once";
}

INSTANTIATE_TEST_SUITE_P(Choice, SaladEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "right" : "wrong"; });

TEST_F(Salad, ThePressIsJudgedWhereTheFingerThatMadeItTouched) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Finger 0 rests on the table, away from every food; finger 1 taps the target.
  g.press(0, gx() - 200 * s(), gy() + 250 * s());
  g.step();
  g.release(0, gx() - 200 * s(), gy() + 250 * s());
  g.step();
  g.press(0, gx() - 200 * s(), gy() + 250 * s());
  g.step(2);
  const int i = food_of_colour(true);
  g.tap(1, rx(kFoods[i].hint), row_y());
  EXPECT_EQ(p->done, 1);
  EXPECT_EQ(p->action_name, kFoods[i].name);
}

TEST_F(Salad, ALostSkeletonStillPlaysToItsEnd) {
  set_sprite_file_loader([](const std::string& file, int frames) {
    // Reports each .json file as failed, which forces the fallback skeleton, and loads the
    // pictures as usual. The length test comes first because size() - 5 would wrap round for a
    // shorter name.
    if (file.size() > 5 && file.substr(file.size() - 5) == ".json") return -1;
    return tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  enter();
  EXPECT_TRUE(sk().is_fallback());
  ASSERT_TRUE(step_until_playable());
  tap_food(food_of_colour(true));
  // Without real animations their ends must still be reached; the limit of 300 frames turns a hang
  // into a failure.
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 300)) << "the game does not hang";
  EXPECT_NEAR(c->f_koef, 0.7, 1e-9);
  // The loader is set by a free function and not through the fixture, so an empty one is put back
  // for the tests that follow.
  set_sprite_file_loader({});
}

}  // namespace
}  // namespace game::test
