// The colour farmer played as a child plays it: moving sheep about the meadow, sheep that fly
// home, wrong sheep that jump off the trailer, the six target sheep and the tractor's finish.
#include <algorithm>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "shorts/short_4/short_4.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// enter() has to run before anything that reads c. The tests then move sheep with drop() and
// load() and choose them through flock(), which leaves out those already used.
class Farmer : public ::testing::Test {
 protected:
  Farmer() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(4));
    c = g.controller<obj_short_4_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Both conditions are needed: on a restart the sheep take touches from the first frame, while
  // the trailer is still arriving and accepts nothing until p_idle.
  bool step_until_playable() {
    return g.step_until(
        [&] { return c->sheep[0]->mt_enable == 1 && animation_of(*c->pricep) == "p_idle"; },
        60 * 30);
  }
  // Lists the sheep not yet loaded, in the order of the controller's array, so element 0 is the
  // first one left. Entries can be null once a sheep has gone. Call it again after each load,
  // since the loaded sheep drops out.
  std::vector<obj_short_4_sheep*> flock(bool target) {
    std::vector<obj_short_4_sheep*> out;
    for (auto& s : c->sheep)
      if (s && s->done == 0 && s->is_target() == target) out.push_back(s.get());
    return out;
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  double sc() const { return global.g_scale; }
  // Press, move and release each get a step of their own, so the game sees a real drag. The press
  // is at the sheep's present place, which may no longer be its home.
  void drop(obj_short_4_sheep& s, double tx, double ty) {
    g.press(0, s.x, s.y);
    g.step();
    g.move(0, tx, ty);
    g.step();
    g.release(0, tx, ty);
    g.step();
  }
  // The drop point lies on the trailer, at 85 and 150 scaled units from the reference point.
  void load(obj_short_4_sheep& s) { drop(s, gx() + 85 * sc(), gy() + 150 * sc()); }
  bool praised() {
    static const std::regex praise("shorts_inspiration_[1-4]");
    bool found = false;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      found = found || std::regex_match(f.name, praise);
    });
    return found;
  }

  FrameworkGame g;
  obj_short_4_contr* c = nullptr;
};

TEST_F(Farmer, ThirteenSheepSixOfThemTargetAndTwoOtherColoursThreeAndFour) {
  enter();
  std::map<int, int> counts;
  for (int i = 0; i < kSheepCount; ++i) {
    obj_short_4_sheep& s = *c->sheep[i];
    EXPECT_EQ(s.depth, -1 - i);
    // The size grows by 0.02 a sheep: sheep 0 is 0.24 below the scene scale, and sheep 12 reaches
    // it exactly, since 0.02 * 12 is 0.24. The sign only holds the facing, hence the absolute
    // value.
    EXPECT_NEAR(std::fabs(s.image_xscale), sc() - 0.24 + 0.02 * i, 1e-9);
    EXPECT_EQ(s.mt_enable, 0);
    EXPECT_EQ(s.col, c->colors_list[static_cast<size_t>(i)]);
    ++counts[s.col];
  }
  EXPECT_LT(c->sheep[0]->image_xscale, 0) << "sheep 0 faces the other way";
  EXPECT_GT(c->sheep[1]->image_xscale, 0);
  EXPECT_EQ(counts[global.short_color], 6);
  counts.erase(global.short_color);
  EXPECT_EQ(counts.count(kGreen), 0u);
  // Which colour gets three sheep and which four is not fixed, so only the sizes are compared.
  // With the six targets they make up the thirteen.
  std::multiset<int> others;
  for (const auto& [col, k] : counts) others.insert(k);
  EXPECT_EQ(others, (std::multiset<int>{3, 4}));
  EXPECT_TRUE(g.audio().is_playing(g.audio().find(snd_short_4_ambience)));
  ASSERT_TRUE(step_until_playable());
  EXPECT_EQ(c->sheep[12]->image_speed, 1);
}

TEST_F(Farmer, ASheepDroppedOnTheMeadowStaysAndTheFlockIsRelayeredByHeight) {
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_4_sheep& moved = *c->sheep[0];  // at the top of the meadow
  // The resting scales are noted before the drag, to show later that the sheep left alone keep
  // theirs although their depths are dealt again.
  std::vector<double> rest;
  for (auto& s : c->sheep) rest.push_back(s->start_scale);
  const double tx = gx() - 150 * sc(), ty = gy() + 110 * sc();
  drop(moved, tx, ty);
  EXPECT_NEAR(moved.x, tx, 1e-6);
  EXPECT_NEAR(moved.y, ty, 1e-6);
  EXPECT_EQ(moved.mt_enable, 1);
  EXPECT_EQ(moved.depth, -13) << "now the lowest of thirteen";
  EXPECT_NEAR(moved.start_scale, -sc(), 1e-9) << "the lowest rests at full scale, facing kept";
  std::vector<obj_short_4_sheep*> by_y;
  for (auto& s : c->sheep) by_y.push_back(s.get());
  std::sort(by_y.begin(), by_y.end(), [](auto* a, auto* b) { return a->y < b->y; });
  // From the top down the depths run from -1 to -13, so a sheep lower on the meadow is drawn in
  // front of those above it.
  for (size_t k = 0; k < by_y.size(); ++k) EXPECT_EQ(by_y[k]->depth, -1 - static_cast<int>(k));
  for (int i = 1; i < kSheepCount; ++i)
    EXPECT_DOUBLE_EQ(c->sheep[i]->start_scale, rest[static_cast<size_t>(i)]) << i;
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2);
}

// Outside both areas: near home the sheep stays where it was let go; farther it flies home.
struct AwayCase {
  const char* name;
  double dx, dy;  // from home, room units
  bool flies;
};
class FarmerAway : public Farmer, public ::testing::WithParamInterface<AwayCase> {};

// The first drop is (3, -4), exactly 5 from home, and stays; (0, -6) is 6 away and flies back. The
// offsets are plain room units, not multiplied by g_scale.
TEST_P(FarmerAway, OutsideTheAreasTheSheepStaysOnlyNearHome) {
  const AwayCase k = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_4_sheep& s = *c->sheep[1];  // at y -202: above the meadow area
  const double hx = s.x, hy = s.y;
  drop(s, hx + k.dx, hy + k.dy);
  if (!k.flies) {
    EXPECT_NEAR(s.x, hx + k.dx, 1e-6);
    EXPECT_EQ(s.mt_enable, 1);
    return;
  }
  // The flight may stop a little off, so home is checked to within one unit.
  ASSERT_TRUE(g.step_until([&] { return !s.flying(); }, 60));
  EXPECT_NEAR(s.x, hx, 1);
  EXPECT_NEAR(s.y, hy, 1);
  EXPECT_EQ(s.mt_enable, 1);
}

INSTANTIATE_TEST_SUITE_P(Drops, FarmerAway,
                         ::testing::Values(AwayCase{"within_5", 3, -4, false},
                                           AwayCase{"just_past_5", 0, -6, true},
                                           AwayCase{"far_above", 40, -20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Farmer, AWrongSheepCostsASixthAndJumpsOffTheTrailer) {
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_4_sheep& w = *flock(false)[0];
  // The sheep is destroyed after its jump, so a reference that turns empty is kept to watch for
  // that; w itself must not be touched afterwards.
  tc::Ref<obj_short_4_sheep> ref = tc::ref_cast<obj_short_4_sheep>(w.self());
  load(w);
  EXPECT_EQ(w.done, 1);
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->traktor) == "bad_s"; }, 60));
  // The score starts at zero and each wrong sheep takes 1.3 / 6, about 0.217, so it can go below
  // zero.
  EXPECT_NEAR(c->f_koef, -1.3 / 6, 1e-9);
  EXPECT_EQ(c->correct_answ_cnt, 0);
  EXPECT_EQ(animation_of(w), "s_jump");
  ASSERT_TRUE(g.step_until([&] { return !ref; }, 120)) << "gone when its jump ends";
}

class FarmerScore : public Farmer, public ::testing::WithParamInterface<int> {};

TEST_P(FarmerScore, TheSixthTargetSheepSendsTheTractorOffAndEndsTheGame) {
  const int wrong = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  for (int i = 0; i < wrong; ++i) {
    // The flock is asked for anew each time because the sheep loaded before is done and no longer
    // listed.
    obj_short_4_sheep* w = flock(false)[0];
    load(*w);
    ASSERT_TRUE(g.step_until([&] { return !w->flying(); }, 60));
  }
  for (int i = 0; i < 6; ++i) {
    obj_short_4_sheep* t = flock(true)[0];
    load(*t);
    ASSERT_TRUE(g.step_until([&] { return c->correct_answ_cnt == i + 1; }, 60));
    EXPECT_FALSE(t->visible);
  }
  // The entries of wrong sheep that have jumped off may be empty by now, so each one is tested
  // before it is read.
  for (auto& s : c->sheep)
    if (s) { EXPECT_EQ(s->mt_enable, 0); }
  EXPECT_EQ(c->traktor->finish, 1);
  EXPECT_EQ(g.hand(), nullptr);
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->traktor) == "t_finish"; }, 120));
  EXPECT_EQ(animation_of(*c->pricep), "p_finish");
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 240));
  // Six targets add up to 1.3 and each wrong sheep takes a sixth away: two wrong give 1.3 * 4 / 6,
  // about 0.867, and seven give -1.3 / 6. The negative score is not raised to zero.
  const double score = 1.3 * (6 - wrong) / 6;
  EXPECT_NEAR(c->f_koef, score, 1e-9);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, score, 1.3),
              1e-9);
  EXPECT_TRUE(praised());
}

// Seven is the largest count possible, as thirteen sheep less six targets leaves seven to load
// wrongly.
INSTANTIATE_TEST_SUITE_P(Wrong, FarmerScore, ::testing::Values(0, 2, 7));

TEST_F(Farmer, OnARestartNoSheepCanBeTakenBeforeTheTrailerHasArrived) {
  global.is_game_restart = 1;
  enter();
  for (auto& s : c->sheep) EXPECT_EQ(s->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  ASSERT_EQ(animation_of(*c->pricep), "p_start");
  obj_short_4_sheep& t = *flock(true)[0];
  // The same drag is made twice. During p_start it must leave no trace, neither done nor a held
  // sheep in md; after p_idle it must count.
  load(t);
  EXPECT_EQ(t.done, 0);
  EXPECT_EQ(t.md, 0);
  ASSERT_TRUE(g.step_until([&] { return animation_of(*c->pricep) == "p_idle"; }, 120));
  load(t);
  EXPECT_EQ(t.done, 1);
}

TEST_F(Farmer, TheIdleHintDragsTheFirstTargetSheepToTheTrailer) {
  enter();
  global.sound = 0;
  ASSERT_TRUE(step_until_playable());
  ASSERT_TRUE(g.step_until([&] { return g.hand()->state == 2; }, 15 * 60));
  // The hint takes the first target in array order, the same one flock(true) puts first, which is
  // why the two can be compared.
  obj_short_4_sheep& t = *flock(true)[0];
  obj_short_hand_help* h = g.hand();
  EXPECT_EQ(h->help_snd, "shorts_g4_p2_blue");
  EXPECT_DOUBLE_EQ(h->image_xscale, t.x >= gx() ? -sc() : sc());
  EXPECT_NEAR(h->x_dest, gx() + 100 * sc(), 1e-6);
  EXPECT_NEAR(h->y_dest, gy() + 110 * sc(), 1e-6);
}

}  // namespace
}  // namespace game::test
