// Short 6, sewing, played headless: the sock's colour, a patch taken the moment it reaches
// the hole, a patch shrunk on its way home, and both endings.
#include "shorts/short_6/short_6.h"

#include <set>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "platform/motion/path.h"
#include "platform/skeleton/skeleton_instance.h"
#include "tests/shorts/common/piece_fixture.h"

namespace game::test {
namespace {

// Adds typed access to this game's sock and controller. The fixture's c has a more general type,
// so c6() casts it, and gives null if the room's controller is of another class.
class Sewing : public PieceGame {
 protected:
  Sewing() : PieceGame(6) {}
  obj_short_6_sock* sock() { return g.first<obj_short_6_sock>(); }
  obj_short_6_contr* c6() { return dynamic_cast<obj_short_6_contr*>(c); }
};

TEST(SockColour, TheFirstShuffledColourThatIsNeitherBlackNorAPatchColour) {
  const std::vector<int> patches{kRed, kBlue, kLightBlue};
  // Black and red are passed over, and so is the second light blue, which counts as the patch's
  // light blue though its value differs. Green is the first one left, and pink is never reached.
  EXPECT_EQ(pick_sock_colour({kBlack, kRed, kLightBlueAlt, kGreen, kPink}, patches), kGreen);
  EXPECT_EQ(pick_sock_colour({kWhite, kBlack}, patches), kWhite);
}

TEST_F(Sewing, TheSockAndThePatchesTakeTheirColours) {
  std::set<int> sock_colours;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // The target colour is set before enter(), because the patches and the sock take their colours
    // as the room starts.
    global.short_color = kLearningColours[static_cast<size_t>(round)].value;
    global.short_color_name = std::string(kLearningColours[static_cast<size_t>(round)].name);
    // The argument alternates between 0 and 1 and comes back as each patch's mt_enable, so both
    // ways of entering are covered.
    enter(round % 2);
    EXPECT_EQ(c->name, "colored_sewing");
    ASSERT_EQ(c->colors_list.size(), 3u);
    EXPECT_EQ(std::count(c->colors_list.begin(), c->colors_list.end(), global.short_color), 1);
    const int sc = c6()->sock_color;
    sock_colours.insert(sc);
    EXPECT_NE(sc, kBlack);
    EXPECT_GE(colour_index(sc), 0);
    // Compared with same_colour() and not by value, since two different values can stand for one
    // colour.
    for (int col : c->colors_list) EXPECT_FALSE(same_colour(sc, col));
    const tc::Skeleton* sk = tc::skeleton_of(*sock());
    ASSERT_NE(sk, nullptr);
    EXPECT_EQ(sk->slot_colour("slot_0_0"), sc);
    EXPECT_EQ(sk->slot_colour("slot_0_3"), sc);
    // The slots run against the patches: patch 0 colours slot_3_0, patch 1 slot_2_0 and patch 2
    // slot_1_0.
    EXPECT_EQ(sk->slot_colour("slot_3_0"), c->colors_list[0]);
    EXPECT_EQ(sk->slot_colour("slot_2_0"), c->colors_list[1]);
    EXPECT_EQ(sk->slot_colour("slot_1_0"), c->colors_list[2]);
    EXPECT_EQ(sock()->depth, -2);
    for (int i = 0; i < 3; ++i) {
      obj_short_piece* p = piece(i);
      // At scale 1 the patches stand at -200, 0 and 200 from the middle.
      EXPECT_NEAR(p->x, gx() - 200 * s() + 200 * s() * i, 1e-9);
      EXPECT_NEAR(p->y, gy() + 220 * s(), 1e-9);
      EXPECT_EQ(p->col, c->colors_list[static_cast<size_t>(i)]);
      EXPECT_EQ(p->mt_enable, round % 2);
    }
  }
  EXPECT_GT(sock_colours.size(), 1u) << "the sock's colour is drawn afresh";
}

// Carrying a patch into the hole is enough: it is taken, flies in and shrinks, then the sock
// reacts; the finger's release afterwards changes nothing.
class SewingVerdict : public Sewing, public ::testing::WithParamInterface<bool> {};

TEST_P(SewingVerdict, APatchCarriedIntoTheHoleDecidesTheGame) {
  const bool target = GetParam();
  enter();
  to_task();
  // Read before the verdict, which changes this progress; the expected value is worked out from it
  // below.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  obj_short_piece* p = piece_of(target);
  // The finger is still down after carry(), so a patch that is no longer held was taken by the
  // hole and not let go.
  carry(*p, gx() - 200 * s(), gy() - 100 * s());
  EXPECT_FALSE(p->held()) << "taken from the finger";
  EXPECT_EQ(p->done, 1);
  EXPECT_EQ(p->mt_enable, 0);
  EXPECT_TRUE(tc::path_active(*p));
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_LT(p->image_xscale, s());
  // Another patch is refused now.
  obj_short_piece* other = piece_of(!target);
  // Touch is forced back on, so the refusal has to come from the game being decided and not from a
  // disabled patch.
  other->mt_enable = 1;
  const tc::HitRect r = other->mt_bbox();
  g.press(1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  g.step();
  EXPECT_FALSE(other->held());
  g.release(1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  let_go();

  ASSERT_TRUE(g.step_until([&] { return sock()->animation() != "idle"; }, 20));
  // 0.45 of the scale is the smallest size a patch reaches, and it has it by the time the sock
  // reacts.
  EXPECT_DOUBLE_EQ(p->image_xscale, 0.45 * s());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(piece(i)->visible);
  // The patch's num picks the animation: with num 2 the sock plays action2_2 for the right patch
  // and action2 for a wrong one.
  const std::string n = std::to_string(p->num);
  EXPECT_EQ(sock()->animation(), target ? "action" + n + "_2" : "action" + n);
  EXPECT_TRUE(played(target ? snd_short_6_sock_yes : snd_short_6_sock_no));
  EXPECT_FALSE(played(target ? snd_short_6_sock_no : snd_short_6_sock_yes));
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 120));
  // A win scores 0.7, which is also the top score handed to learned_progress(), so the right patch
  // earns full marks and a wrong one 0.
  const double score = target ? 0.7 : 0;
  EXPECT_DOUBLE_EQ(c->f_koef, score);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, score, 0.7),
              1e-9);
  g.step(2);
  EXPECT_EQ(heard_praise(), target);
  EXPECT_EQ(heard_count("shorts_inspiration_5"), target ? 0 : 1);
  EXPECT_EQ(sock()->animation(), target ? "action" + n + "_2" : "action" + n)
      << "the sock reacts once";
}

INSTANTIATE_TEST_SUITE_P(Patches, SewingVerdict, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "right" : "wrong"; });

TEST_F(Sewing, APatchWhoseWayHomeCrossesTheHoleShrinksAndCanStillBeUsed) {
  enter();
  to_task();
  // At scale 1 patch 0 goes home from (0, -250) to (-200, 220), measured from the middle, and
  // passes about (-64, -100) on the way.
  obj_short_piece* p = piece(0);
  // Right of the hole: the straight way home runs down through it.
  carry(*p, gx(), gy() - 250 * s());
  // Still held, so the drag itself did not touch the hole; the crossing happens on the flight
  // home.
  ASSERT_TRUE(p->held());
  let_go();
  ASSERT_TRUE(tc::path_active(*p));
  // Touch returns once the patch is home, which makes the flag a sign that the flight is over.
  ASSERT_TRUE(g.step_until([&] { return p->mt_enable == 1; }, 60));
  EXPECT_DOUBLE_EQ(p->x, p->home_x);
  EXPECT_DOUBLE_EQ(p->y, p->home_y);
  EXPECT_EQ(p->done, 0);
  // The margin of 0.05 asks for a real loss of size, not a rounding difference.
  EXPECT_LT(p->image_xscale, s() - 0.05) << "shrunk while it crossed";
  EXPECT_GE(p->image_xscale, 0.45 * s() - 1e-9);
  const double kept = p->image_xscale;
  g.step(10);
  EXPECT_DOUBLE_EQ(p->image_xscale, kept) << "it keeps the smaller size at home";
  EXPECT_EQ(sock()->animation(), "idle");

  // Another point than in the verdict test, 50 scaled units further right, also lies in the hole,
  // and the smaller patch is taken there as usual.
  carry(*p, gx() - 150 * s(), gy() - 100 * s());
  EXPECT_EQ(p->done, 1);
  ASSERT_TRUE(g.step_until([&] { return sock()->animation() != "idle"; }, 20));
  let_go();
}

}  // namespace
}  // namespace game::test
