// Short 51, candies, played as a child plays it: the grid of nine candies and their colours,
// one tap per candy, the score a third of the weight per tap, the end at the first jump that
// finishes after the third right candy, the idle hint, a replay and lost pictures.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_51/short_51.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Candy = obj_short_51_candy;

// Plays the candy game by tapping cells of the three by three grid and reads the outcome from the
// controller and the candies. enter() comes first and may be called again within a case; it then
// restarts the room and fetches the new controller, so candies taken earlier must not be used any
// more. A tap uses up its candy and moves the score, up for the target colour and down for
// another. The third right tap decides the game, but finish_g waits until a jump has ended.
class Candies : public ::testing::Test {
 protected:
  Candies() { add_short_rooms(g.world()); }
  ~Candies() override { set_sprite_file_loader({}); }

  void enter() {
    // When the game already stands in this room it is entered anew with goto_room and one step;
    // g.start serves the first entry. Cases that loop over several rounds depend on this.
    if (g.world().current_room() == rm_short(51)) {
      g.world().goto_room(rm_short(51));
      g.step();
    } else {
      g.start(rm_short(51));
    }
    c = g.controller<obj_short_51_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Cells count from 0, left to right and then down, so cell 5 is the right end of the middle row.
  Candy& candy(int cell) { return *c->candies[static_cast<size_t>(cell)]; }
  bool right(const Candy& k) const { return same_colour(k.col, global.short_color); }
  std::vector<Candy*> of_kind(bool target) {
    std::vector<Candy*> out;
    // Keeps the order of the cells, so the first entry is the first such candy in the grid. The
    // hint case relies on that.
    for (auto& r : c->candies)
      if (r && right(*r) == target) out.push_back(r.get());
    return out;
  }
  bool step_until_playable() {
    // The first candy stands for all nine, which wake together at the task start.
    return g.step_until([&] { return candy(0).mt_enable == 1; }, 60 * 30);
  }
  // A tap at the middle of the candy's touch box.
  void tap(const Candy& k) { g.tap_on(k); }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }
  std::vector<std::string> closing_lines() {
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }

  FrameworkGame g;
  obj_short_51_contr* c = nullptr;
};

TEST_F(Candies, NineCandiesInTheGridThreeOfTheTargetAndThreeOfEachOfTwoOthers) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_candies":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 1.3);
  EXPECT_DOUBLE_EQ(c->f_koef, 0);
  ASSERT_EQ(c->colors_list.size(), 9u);
  std::map<int, int> others;
  for (int col : c->colors_list)
    if (!same_colour(col, global.short_color)) ++others[col];
  // Two other colours with three candies each take six of the nine cells, which leaves three for
  // the target.
  ASSERT_EQ(others.size(), 2u);
  for (const auto& [col, n] : others) EXPECT_EQ(n, 3) << col;

  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  // Each shape appears once in every row and every column.
  const int shapes[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  for (int cell = 0; cell < kCandyCount; ++cell) {
    Candy& k = candy(cell);
    // Cell 5 gives column 2 and row 1, so it has shape 1 and stands at x -175 + 160 = -15 and y 40
    // + 70 = 110, in scaled units from the centre.
    const int col = cell % 3, row = cell / 3;
    EXPECT_EQ(k.candy_num, shapes[row][col]) << cell;
    EXPECT_EQ(k.col, c->colors_list[static_cast<size_t>(cell)]);
    // Later cells get a lower depth, so a candy lies in front of the one above it: cell 4 has -5,
    // cell 1 has -2.
    EXPECT_EQ(k.depth, -1 - cell);
    EXPECT_EQ(k.mt_enable, 0) << "not before the task start";
    EXPECT_DOUBLE_EQ(k.x, fw.g_x - 175 * s + 80 * s * col);
    // Shape 2 hangs 5 scaled units lower than the other two.
    EXPECT_DOUBLE_EQ(k.y, fw.g_y + 40 * s + 70 * s * row + (k.candy_num == 2 ? 5 * s : 0));
    EXPECT_EQ(k.sprite_index, named_picture("spr_short_51_candy_" + std::to_string(cell)));
    tc::Skeleton& sk = *tc::skeleton_of(k);
    EXPECT_FALSE(sk.is_fallback());
    EXPECT_EQ(sk.animation(0), candy_animation(k.candy_num, "_idle"));
    // Only the slots of its own shape wear its colour.
    const std::string own = "slot_" + std::to_string(k.candy_num);
    int tinted = 0;
    for (const std::string& slot : sk.slot_names()) {
      // rfind from position 0 tests whether the name begins with the shape's prefix. Slots outside
      // the "slot_" family are not checked.
      if (slot.rfind(own, 0) == 0) {
        EXPECT_EQ(sk.slot_colour(slot), k.col) << slot;
        ++tinted;
      } else if (slot.rfind("slot_", 0) == 0) {
        EXPECT_NE(sk.slot_colour(slot), k.col) << slot;
      }
    }
    // Without this count a skeleton that has no slot for the shape would pass the loop unnoticed.
    EXPECT_GT(tinted, 0);
    const tc::HitRect r = k.mt_bbox();
    EXPECT_NEAR(r.left, k.x - 40 * s, 1e-9);
    EXPECT_NEAR(r.right, k.x + 40 * s, 1e-9);
    // The box is not centred: it reaches 60 up and 20 down. At 80 high with rows 70 apart,
    // neighbouring rows overlap.
    EXPECT_NEAR(r.top, k.y - 60 * s, 1e-9);
    EXPECT_NEAR(r.bottom, k.y + 20 * s, 1e-9);
  }
  EXPECT_EQ(c->spr_fruit, named_picture("spr_short_51_fruit"));
  EXPECT_TRUE(picture_exists(c->spr_fruit));
  EXPECT_EQ(c->spr_bg, named_picture("spr_short_51_bg"));
}

TEST_F(Candies, TheFoodStandsWhereItsColourPutsItAndOnlyAllowedColoursAreEverTaken) {
  struct Row {
    int colour;
    const char* name;
    double dx, dy;
  };
  // Offsets of the food from the scene centre, to be multiplied by g_scale.
  const Row rows[] = {{kBlue, "blue", 190, 135},    {kBlack, "black", 180, 135},
                      {kRed, "red", 175, 130},      {kOrange, "orange", 175, 133},
                      {kYellow, "yellow", 170, 133}, {kBrown, "brown", 165, 145},
                      {kGreen, "green", 160, 132},  {kPink, "pink", 170, 130},
                      {kPurple, "purple", 170, 130}};
  for (const Row& row : rows) {
    // Both the colour and its name are set before the room is entered, because the candies and the
    // food picture are chosen on entry.
    global.short_color = row.colour;
    global.short_color_name = row.name;
    enter();
    const double s = global.g_scale;
    const FrameworkGlobals& fw = framework_global();
    EXPECT_DOUBLE_EQ(c->fruit_x, fw.g_x + row.dx * s) << row.name;
    EXPECT_DOUBLE_EQ(c->fruit_y, fw.g_y + row.dy * s) << row.name;
    EXPECT_TRUE(picture_exists(c->spr_fruit)) << "food_" << row.name << ".png";
    int targets = 0;
    for (int col : c->colors_list) {
      // The comparison adds 1 for a match and 0 otherwise.
      targets += same_colour(col, row.colour);
      for (int banned : {kGrey, kWhite, kLightBlue, kLightBlueAlt})
        EXPECT_FALSE(same_colour(col, banned)) << row.name;
    }
    EXPECT_EQ(targets, 3) << row.name;
  }
}

TEST_F(Candies, EachCandyTakesOneTapARightOneJumpsAwayAWrongOneShakesAndStays) {
  enter();
  ASSERT_TRUE(step_until_playable());
  Candy& good = *of_kind(true)[0];
  Candy& bad = *of_kind(false)[0];
  tap(bad);
  EXPECT_TRUE(playing("snd_short_51_tap"));
  EXPECT_TRUE(playing("snd_short_51_wrong"));
  EXPECT_EQ(bad.done, 1);
  EXPECT_EQ(bad.mt_enable, 0);
  EXPECT_EQ(animation_of(bad), candy_animation(bad.candy_num, "_action_2"));
  // Each tap is worth a third of 1.3, about 0.433. The wrong one takes the score below zero and
  // the right one after it brings it back to 0.
  EXPECT_NEAR(c->f_koef, -1.3 / 3, 1e-9);
  tap(good);
  EXPECT_TRUE(playing("snd_short_51_right"));
  EXPECT_EQ(c->correct_answ_cnt, 1);
  EXPECT_NEAR(c->f_koef, 0, 1e-9);
  EXPECT_EQ(animation_of(good), candy_animation(good.candy_num, "_action_1"));
  // Tapped again, neither moves the score or the count.
  for (Candy* k : {&bad, &good}) {
    // Both candies have used up their tap, so these touches at the middle of their boxes must have
    // no effect.
    const tc::HitRect r = k->mt_bbox();
    g.tap(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  EXPECT_EQ(c->correct_answ_cnt, 1);
  EXPECT_NEAR(c->f_koef, 0, 1e-9);
  // A jump ends with the candy fully transparent, which makes image_alpha the sign to wait for.
  ASSERT_TRUE(g.step_until([&] { return good.image_alpha == 0; }, 120));
  g.step(60);
  EXPECT_DOUBLE_EQ(bad.image_alpha, 1) << "a wrong candy stays on its wrong pose";
  EXPECT_EQ(animation_of(bad), candy_animation(bad.candy_num, "_action_2"));
  // One right candy of three is not enough, even though its jump has ended.
  EXPECT_EQ(c->finish_g, 0);
}

TEST_F(Candies, ThreeQuickRightTapsEndTheGameOnceAtTheFirstJumpThatEnds) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  std::vector<Candy*> t = of_kind(true);
  // Tapped in order, so the jump of t[0] starts first and ends first, while that of t[2] is still
  // running.
  for (Candy* k : t) tap(*k);
  EXPECT_EQ(c->correct_answ_cnt, 3);
  for (auto& r : c->candies) EXPECT_EQ(r->mt_enable, 0) << "the game is decided";
  EXPECT_EQ(g.hand(), nullptr) << "hide_help takes the hand away";
  EXPECT_EQ(c->finish_g, 0) << "the end waits for a jump to finish";
  ASSERT_TRUE(g.step_until([&] { return t[0]->image_alpha == 0; }, 120));
  EXPECT_EQ(c->finish_g, 1) << "the first jump to end after the third tap ends the game";
  EXPECT_GT(t[2]->image_alpha, 0) << "while the last jump still runs";
  ASSERT_TRUE(g.step_until([&] { return t[2]->image_alpha == 0; }, 120));
  // Leaves time for a second ending to show itself: had each jump ended the game, the progress or
  // the closing lines below would have doubled.
  g.step(30);
  EXPECT_NEAR(c->f_koef, 1.3, 1e-9);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 1.3, 1.3),
              1e-9)
      << "the progress moved once";
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0], "shorts_inspiration_5");
}

TEST_F(Candies, WrongTapsLowerTheScoreByAThirdEachAndTheClosingLineIsStillPraise) {
  struct Row {
    int wrong;
    double score;
  };
  // Three right taps give 1.3 and each wrong one takes off a third of that: one leaves about
  // 0.867, three leave 0, and all six wrong candies leave -1.3.
  for (const Row row : {Row{1, 1.3 * 2 / 3}, Row{3, 0}, Row{6, -1.3}}) {
    global.sound = 0;
    enter();
    ASSERT_TRUE(step_until_playable());
    // Every row starts from the same middle value, so the progress has room to move either way.
    const double before = global.shorts_map.colors[0].col_learn_prog = 0.5;
    std::vector<Candy*> bad = of_kind(false);
    for (int i = 0; i < row.wrong; ++i) tap(*bad[static_cast<size_t>(i)]);
    for (Candy* k : of_kind(true)) tap(*k);
    ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 120)) << row.wrong;
    EXPECT_NEAR(c->f_koef, row.score, 1e-9) << row.wrong;
    const double after = global.shorts_map.colors[0].col_learn_prog;
    // A score of exactly 0 already lowers the progress, so the row with three wrong taps belongs
    // on this side.
    if (row.wrong >= 3) EXPECT_LT(after, before) << "no score lowers the progress";
    else EXPECT_GT(after, before);
    EXPECT_NEAR(after, learned_progress(before, row.score, 1.3), 1e-9);
    global.sound = 1;
  }
}

TEST_F(Candies, TheIdleHintPointsAtTheFirstUntappedRightCandyAndStopsAfterTheThird) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 2);
  std::vector<Candy*> t = of_kind(true);
  // After the first round t[0] is used up, so the second hint has to move on to t[1].
  for (int hint = 0; hint < 2; ++hint) {
    // The hand can be null, so it is tested before it is asked whether it is shown.
    ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 15 * 60)) << hint;
    obj_short_hand_help* h = g.hand();
    EXPECT_EQ(h->help_snd, "shorts_g51_p2_blue");
    EXPECT_DOUBLE_EQ(h->x, t[static_cast<size_t>(hint)]->x) << "never a tapped candy";
    EXPECT_DOUBLE_EQ(h->y, t[static_cast<size_t>(hint)]->y);
    EXPECT_DOUBLE_EQ(h->image_angle, 90);
    EXPECT_GT(h->image_xscale, 0) << "not mirrored";
    // The wait is 14 seconds after a hint but 12 after a tap, so the two values show which of them
    // armed the alarm last.
    EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
    tap(*t[static_cast<size_t>(hint)]);
    EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "a tap re-arms it for 12 s";
    ASSERT_TRUE(g.step_until([&] { return !g.hand()->shown(); }, 120));
  }
  tap(*of_kind(false)[0]);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "a wrong tap re-arms it too";
  tap(*t[2]);
  EXPECT_LT(c->alarm[kAlarmIdleHint], 0) << "no hint after the third right candy";
  // Twenty seconds is longer than any of the waits above, so a hint that was still armed would
  // have come by now.
  g.step(20 * 60);
  EXPECT_EQ(g.hand(), nullptr);
}

TEST_F(Candies, OnAReplayTheCandiesTakeTapsDuringTheIntroAndNoEnterIsSent) {
  // Has to be set before enter(), which is when the candies are made ready for touches and the
  // enter event would be sent.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_candies":"enter"}})"), 0);
  for (auto& r : c->candies) EXPECT_EQ(r->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  Candy& k = *of_kind(true)[0];
  tap(k);
  EXPECT_EQ(c->correct_answ_cnt, 1);
  EXPECT_EQ(c->first_press, 1);
  // The intro is still being spoken when the candy is tapped. The task start that follows wakes
  // candies, so a used one must be passed over.
  ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->talk_end_bear == 1; }, 60 * 30));
  EXPECT_EQ(k.mt_enable, 0) << "the task start does not wake a tapped candy";
}

TEST_F(Candies, WhereTwoRowsBoxesOverlapTheLowerRowTakesTheTouch) {
  enter();
  // Cell 1 ends at y 60 and cell 4 begins at 50, an overlap of 10 scaled units. Cell 2 hangs 5
  // lower, so it shares 15 with cell 5.
  ASSERT_TRUE(step_until_playable());
  // Cell 1 (shape 1) lies above cell 4 (shape 0); cell 2 (shape 2, lower) above cell 5.
  for (const auto& [upper, lower] : {std::pair{1, 4}, std::pair{2, 5}}) {
    const tc::HitRect a = candy(upper).mt_bbox(), b = candy(lower).mt_bbox();
    ASSERT_LT(b.top, a.bottom) << "the boxes overlap";
    // Halfway between the lower box's top and the upper box's bottom lies inside both, and cells
    // of one column share their x.
    g.tap(0, candy(upper).x, (a.bottom + b.top) / 2);
    EXPECT_EQ(candy(upper).done, 0) << upper;
    EXPECT_EQ(candy(lower).done, 1) << lower;
  }
}

TEST_F(Candies, LostPicturesGiveTheFallbackAndOneDebugLineAndTheGameStillEnds) {
  tc::LogCapture log;
  set_sprite_file_loader([](const std::string& file, int frames) {
    // Only files in this game's folder fail. Others are still loaded, with a frame count below 1
    // raised to 1.
    if (file.rfind("shorts/short_51/", 0) == 0) return -1;
    return tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  global.sound = 0;
  global.os_type = 0;  // the desktop build writes the failures to the log
  enter();
  for (auto& r : c->candies) EXPECT_TRUE(tc::skeleton_of(*r)->is_fallback());
  EXPECT_EQ(c->spr_fruit, fallback_picture());
  // Nine candies ask for the same skeleton, yet its failure may be logged only once.
  EXPECT_EQ(log.count("shorts/short_51/52.json"), 1);
  EXPECT_EQ(log.count("food_blue.png"), 1);
  ASSERT_TRUE(step_until_playable());
  // Taps must still be taken and jumps must still end on the fallback skeleton, because finish_g
  // waits for a finished jump.
  for (Candy* k : of_kind(true)) tap(*k);
  EXPECT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 600)) << "the game does not hang";
  EXPECT_NEAR(c->f_koef, 1.3, 1e-9);
}

}  // namespace
}  // namespace game::test
