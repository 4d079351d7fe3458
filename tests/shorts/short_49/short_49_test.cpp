// Short 49, mushrooms, played as a child plays it: the meadow with its fifteen mushrooms in
// their holes, the growing at the task start, one tap per mushroom, the walk to the basket and
// the jump into it, the sinking of the others, the hint, the clouds and the end at the fifth
// arrival.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "shell/sprites.h"
#include "shorts/short_49/short_49.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Mushroom = obj_short_49_mushroom;

// The tests share a running game `g`, a fresh one for each test, and reach the room through its
// controller `c`. A test first calls `enter` (mushrooms still underground) or `enter_grown` (all
// touchable), then taps and steps frames. Taps go through the game's own touch handling; state is
// forced by hand only where play would be slow or awkward to arrange.
class Mushrooms : public ::testing::Test {
 protected:
  Mushrooms() { add_short_rooms(g.world()); }
  // The sprite loader outlives the fixture. Tests that install a failing one would otherwise leave
  // later tests without pictures.
  ~Mushrooms() override { set_sprite_file_loader({}); }

  void enter() {
    g.start(rm_short(49));
    c = g.controller<obj_short_49_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Into the room and on until every mushroom has grown and stands ready.
  void enter_grown() {
    enter();
    // Touchability is the sign of a finished growth, so this waits through the intro and the task
    // start as well, 1800 frames at most.
    ASSERT_TRUE(g.step_until(
        [&] {
          return std::all_of(c->mushrooms.begin(), c->mushrooms.end(),
                             [](auto& m) { return m->mt_enable == 1; });
        },
        60 * 30));
  }
  Mushroom& mushroom(size_t i) { return *c->mushrooms[i]; }
  // Keeps the order of `c->mushrooms`, so index 0 and 1 are two different mushrooms and a repeated
  // call gives the same ones. The pointers are borrowed from the controller.
  std::vector<Mushroom*> of_kind(bool target) {
    std::vector<Mushroom*> v;
    for (auto& r : c->mushrooms)
      if ((r->cur_color == 1) == target) v.push_back(r.get());
    return v;
  }
  // Taps the mushroom and lets its press dip run out.
  void tap(Mushroom& m) {
    // Ten frames are enough for the dip to end and the mushroom's action to start. Tests that look
    // at the dip itself call `g.tap_on` directly.
    g.tap_on(m);
    g.step(10);
  }
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }

  FrameworkGame g;
  // Null until `enter` runs. The tests that leave for the menu do not read it afterwards.
  obj_short_49_contr* c = nullptr;
};

TEST_F(Mushrooms, FifteenMushroomsWaitInTheirHolesBesideTheBasket) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_mushrooms":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 0.7);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  std::map<int, int> kinds;
  std::set<int> others;
  int targets = 0;
  for (size_t i = 0; i < kMushroomCount; ++i) {
    Mushroom& m = mushroom(i);
    EXPECT_NEAR(m.x, gx + coord_mushrooms[i].dx * s, 1e-9) << i;
    EXPECT_NEAR(m.y, gy + coord_mushrooms[i].dy * s, 1e-9) << i;
    // Depth is the negated, rounded y: a mushroom at y 400.4 gets -400 and one at 520 gets -520,
    // and the smaller depth is drawn in front.
    EXPECT_EQ(m.depth, -static_cast<int>(std::lround(m.y))) << "lower ones in front";
    EXPECT_DOUBLE_EQ(m.image_xscale, s);
    EXPECT_EQ(m.btn_auto_align, 0);
    ++kinds[m.num];
    EXPECT_EQ(m.sprite_index, named_picture("spr_short_49_mushroom_" + std::to_string(m.num)));
    tc::Skeleton* sk = tc::skeleton_of(m);
    ASSERT_NE(sk, nullptr);
    EXPECT_FALSE(sk->is_fallback());
    for (const std::string& slot : sk->slot_names())
      if (slot.find("slot") != std::string::npos) {
        EXPECT_EQ(sk->slot_colour(slot), m.col) << slot;
      }
    // Still under the ground and untouchable.
    EXPECT_EQ(animation_of(m), "action_1");
    EXPECT_DOUBLE_EQ(sk->frame(0), 0);
    EXPECT_DOUBLE_EQ(m.image_speed, 0);
    EXPECT_EQ(m.mt_enable, 0);
    EXPECT_TRUE(m.hidden());
    EXPECT_EQ(m.cur_color, same_colour(m.col, global.short_color) ? 1 : 0);
    if (m.cur_color == 1)
      ++targets;
    else
      others.insert(m.col);
  }
  EXPECT_EQ(targets, 5);
  // The set drops duplicates, so with five targets among fifteen a size of ten means that no two
  // of the others share a colour.
  EXPECT_EQ(others.size(), 10u) << "ten distinct other colours";
  EXPECT_EQ(kinds, (std::map<int, int>{{1, 5}, {2, 5}, {3, 5}}));

  obj_short_49_basket* b = c->basket.get();
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->x, gx + 180 * s, 1e-9);
  EXPECT_NEAR(b->y, gy + 250 * s, 1e-9);
  EXPECT_NEAR(b->image_xscale, 0.66 * s, 1e-9);
  // One less than -1000, the limit a walking mushroom's depth keeps to, so the basket covers
  // whatever jumps into it.
  EXPECT_EQ(b->depth, -1001);
  EXPECT_EQ(b->sprite_index, named_picture("spr_short_94_basket1"));
  // The comparison above would also hold if both sides were the fallback picture; this rules that
  // out.
  EXPECT_NE(b->sprite_index, fallback_picture());
  EXPECT_FALSE(b->is_a(tc::Touchable::kind_info()));
  EXPECT_NE(c->spr_hole, fallback_picture());
}

TEST_F(Mushrooms, AllGrowAtTheTaskStartAndEachBecomesTouchableOnceGrown) {
  enter();
  // The intro arms the hint; the task start brings the repeat-task button and the growing.
  ASSERT_TRUE(g.step_until([&] { return mushroom(0).image_speed > 0; }, 60 * 30));
  for (auto& m : c->mushrooms) {
    EXPECT_EQ(animation_of(*m), "action_1");
    EXPECT_DOUBLE_EQ(m->image_speed, 1) << "all fifteen at once";
    EXPECT_EQ(m->mt_enable, 0) << "not while it grows";
  }
  // Only the first mushroom is waited for. The loop below steps no further frame, so it also shows
  // that the others finish growing in the same frame.
  ASSERT_TRUE(g.step_until([&] { return mushroom(0).mt_enable == 1; }, 120));
  for (auto& m : c->mushrooms) {
    EXPECT_EQ(animation_of(*m), "idle");
    EXPECT_EQ(m->mt_enable, 1);
  }
}

TEST_F(Mushrooms, AnotherColourSinksIntoItsHoleAndCostsNothing) {
  enter_grown();
  Mushroom& m = *of_kind(false)[0];
  const double x = m.x;
  // A bare `tap_on`, because the checks below need the moment before the dip has run out: the hit
  // and its sound come at once, the sinking only afterwards.
  g.tap_on(m);
  EXPECT_EQ(m.hitted, 1);
  EXPECT_TRUE(playing("snd_short_49_tap_wrong"));
  EXPECT_FALSE(playing("snd_short_49_tap"));
  EXPECT_EQ(animation_of(m), "idle") << "the dip first";
  ASSERT_TRUE(g.step_until([&] { return animation_of(m) == "action_2"; }, 10));
  EXPECT_EQ(m.hole, 1);
  // Armed by the action, at the dip's end.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
  // Depth -1 marks the end of the sinking: the mushroom drops behind those still standing, whose
  // depth follows their y. The frame saved below must then stay the same for 30 more frames.
  ASSERT_TRUE(g.step_until([&] { return m.depth == -1; }, 120));
  EXPECT_DOUBLE_EQ(m.image_speed, 0);
  const double last = tc::skeleton_of(m)->frame(0);
  g.step(30);
  EXPECT_EQ(animation_of(m), "action_2") << "it stays sunk";
  EXPECT_DOUBLE_EQ(tc::skeleton_of(m)->frame(0), last);
  EXPECT_EQ(m.depth, -1);
  EXPECT_DOUBLE_EQ(m.x, x) << "it never leaves its hole";
  // A second tap on it does nothing.
  g.tap(0, m.x, m.y - 5);
  g.step(10);
  EXPECT_EQ(animation_of(m), "action_2");
  EXPECT_EQ(c->cnt, 0);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
}

TEST_F(Mushrooms, ATargetWalksToTheBasketJumpsInOnceAndIsCountedOnArrival) {
  enter_grown();
  // The one farthest from the basket walks longest.
  std::vector<Mushroom*> t = of_kind(true);
  // The basket stands low in the scene, so the smallest y is taken as the farthest. `min_element`
  // gives an iterator to a pointer, hence the double dereference.
  Mushroom& m = **std::min_element(t.begin(), t.end(),
                                   [](Mushroom* a, Mushroom* b) { return a->y < b->y; });
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  g.tap_on(m);
  EXPECT_TRUE(playing("snd_short_49_tap"));
  EXPECT_FALSE(playing("snd_short_49_tap_wrong"));
  g.step(10);
  EXPECT_EQ(animation_of(m), "walk");
  // The landing point is a whole number, so the bounds are widened to whole numbers too. With gx
  // 287.5 and s 0.9, the right edge is 287.5 + 207 = 494.5, and 495 is still accepted.
  EXPECT_GE(m.targ_xx, std::floor(gx + 135 * s));
  EXPECT_LE(m.targ_xx, std::ceil(gx + 230 * s));
  EXPECT_GE(m.targ_yy, std::floor(gy + 240 * s));
  EXPECT_LE(m.targ_yy, std::ceil(gy + 260 * s));
  EXPECT_DOUBLE_EQ(m.targ_xx, std::round(m.targ_xx));
  EXPECT_EQ(c->cnt, 0) << "the tap does not count";
  // A second tap on the walker does nothing.
  const int depth_before = m.depth;
  g.tap_on(m);
  EXPECT_EQ(m.btn_frozen, 0) << "no second dip";
  EXPECT_EQ(animation_of(m), "walk");

  int jumps = 0, last_depth = depth_before;
  double last_x = m.x, last_y = m.y;
  bool jumped_far = false;
  // The condition runs once per frame, so the checks inside it follow the whole walk and jump, not
  // just the arrival.
  ASSERT_TRUE(g.step_until(
      [&] {
        // `jumps == 0` lets this block run on the first jumping frame alone, so the distance and
        // the sound are taken as the jump begins. It has to begin less than 200 from the landing
        // point.
        if (animation_of(m) == "jump" && m.jumped == 1 && jumps == 0) {
          ++jumps;
          jumped_far = std::hypot(m.x - m.targ_xx, m.y - m.targ_yy) >= 200;
          EXPECT_TRUE(playing("snd_short_49_jump"));
        }
        EXPECT_LE(m.depth, last_depth) << "it only comes forward";
        EXPECT_GE(m.depth, -1000) << "always under the basket";
        // Walking or jumping, it covers at most 8 in a frame; the small addition absorbs rounding.
        EXPECT_LE(std::hypot(m.x - last_x, m.y - last_y), 8 + 1e-6);
        last_depth = m.depth;
        last_x = m.x;
        last_y = m.y;
        return c->cnt == 1;
      },
      60 * 10));
  EXPECT_EQ(jumps, 1);
  EXPECT_FALSE(jumped_far);
  EXPECT_NEAR(m.x, m.targ_xx, 1e-6);
  EXPECT_NEAR(m.y, m.targ_yy, 1e-6);
  EXPECT_EQ(animation_of(m), "idle");
  EXPECT_EQ(c->gauge_count(), 1);
  EXPECT_EQ(c->finish_g, 0);
}

TEST_F(Mushrooms, APressDipLocksTheOthersAndItsEndUnlocksEvenOneStillGrowing) {
  enter_grown();
  Mushroom& a = *of_kind(false)[0];
  Mushroom& b = *of_kind(false)[1];
  Mushroom& growing = *of_kind(true)[0];
  // Puts a grown target back into the growing state, animation and touch lock together, so that
  // one mushroom is mid-growth when the dip ends.
  play_animation(growing, "action_1", /*loop=*/false);
  growing.mt_enable = 0;
  // Pressed without a release, which is enough to start the dip and leaves it running while the
  // other mushroom is tapped.
  g.press(0, (a.mt_bbox().left + a.mt_bbox().right) / 2, (a.mt_bbox().top + a.mt_bbox().bottom) / 2);
  g.step();
  EXPECT_EQ(a.btn_frozen, 1);
  EXPECT_EQ(b.mt_enable, 0);
  g.tap_on(b);
  EXPECT_EQ(b.hitted, 0) << "ignored during the dip";
  EXPECT_EQ(animation_of(growing), "action_1");
  g.step(10);
  EXPECT_EQ(animation_of(a), "action_2");
  EXPECT_EQ(b.mt_enable, 1);
  EXPECT_EQ(growing.mt_enable, 1) << "touchable as the dip ends, grown or not";
  EXPECT_EQ(animation_of(growing), "action_1");
  tap(b);
  EXPECT_EQ(animation_of(b), "action_2");
}

TEST_F(Mushrooms, AMushroomStillUnderTheGroundTakesNoTap) {
  // The stand-in skeleton of a missing file shows even before the mushroom has grown, and
  // before the task start a dip elsewhere may leave every button touchable.
  set_sprite_file_loader([](const std::string&, int) { return -1; });
  enter();
  ASSERT_TRUE(g.step_until_open());
  Mushroom& m = *of_kind(true)[0];
  ASSERT_TRUE(m.hidden());
  // An empty touch box would make the tap miss and the test pass for the wrong reason. With a real
  // box and touch forced on, only the hidden state can refuse it.
  ASSERT_FALSE(m.mt_bbox().empty());
  m.mt_enable = 1;
  g.tap_on(m);
  g.step(10);
  EXPECT_EQ(m.hitted, 0);
  EXPECT_EQ(animation_of(m), "action_1");
  EXPECT_EQ(m.btn_frozen, 0);
}

TEST_F(Mushrooms, TheCloudsDriftAndWrapBackLeft) {
  enter();
  g.step();
  EXPECT_NEAR(c->cloud_offsets[0], 0.175, 1e-9);
  EXPECT_NEAR(c->cloud_offsets[1], 0.175, 1e-9);
  // One step short of the limits 450 and 250. The first step gives 449.975, which stays; the
  // second gives 450.15, which is over and restarts at exactly -270, dropping the extra 0.15. The
  // other cloud goes from 250.15 to -460 the same way.
  c->cloud_offsets = {449.8, 249.8};
  g.step();
  EXPECT_NEAR(c->cloud_offsets[0], 449.975, 1e-9) << "not yet above its limit";
  EXPECT_NEAR(c->cloud_offsets[1], 249.975, 1e-9);
  g.step();
  EXPECT_DOUBLE_EQ(c->cloud_offsets[0], -270) << "720 units back";
  EXPECT_DOUBLE_EQ(c->cloud_offsets[1], -460) << "710 units back";
  // A frame that is not drawn moves no cloud.
  g.set_draw(false);
  g.step(5);
  EXPECT_DOUBLE_EQ(c->cloud_offsets[0], -270);
}

TEST_F(Mushrooms, TheHintPointsAtTheFirstTargetNotYetTappedFlippedByWhereItStands) {
  global.sound = 0;
  enter_grown();
  std::vector<Mushroom*> t = of_kind(true);
  // The first target walks: the hint skips it for the next one.
  tap(*t[0]);
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  // An alarm of 1 runs out in the next step, which brings the hint without the wait of 720 frames.
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  obj_short_hand_help* h = g.hand();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->shown());
  EXPECT_EQ(h->help_snd, "shorts_g49_p1_blue");
  EXPECT_NEAR(h->x, t[1]->x, 1e-9);
  EXPECT_NEAR(h->y, t[1]->y - 20, 1e-9);
  // A negative scale mirrors the hand. At or right of the centre it flips sideways, and from 50
  // below the centre it flips vertically; a mushroom exactly on either border counts as flipped.
  EXPECT_DOUBLE_EQ(h->image_xscale, t[1]->x >= gx ? -s : s);
  EXPECT_DOUBLE_EQ(h->image_yscale, t[1]->y >= gy + 50 ? -s : s);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);

  // Each place flips the hand its own way.
  for (Mushroom* m : t) {
    if (m == t[0]) continue;  // walking
    // Marks every target but one as tapped, which leaves the hint a single candidate and so tests
    // each place in turn.
    for (Mushroom* other : t) other->hitted = other == m ? 0 : 1;
    c->alarm[kAlarmIdleHint] = 1;
    g.step();
    EXPECT_NEAR(h->x, m->x, 1e-9);
    EXPECT_DOUBLE_EQ(h->image_xscale, m->x >= gx ? -s : s) << m->x;
    EXPECT_DOUBLE_EQ(h->image_yscale, m->y >= gy + 50 ? -s : s) << m->y;
  }
}

TEST_F(Mushrooms, TenMissesAndFiveArrivalsEndTheGameOnceWithTheFullScore) {
  enter_grown();
  // Read before play, because the end of the game updates this progress and the expected value is
  // computed from the old one.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  for (Mushroom* m : of_kind(false)) tap(*m);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  for (Mushroom* m : of_kind(true)) tap(*m);
  EXPECT_EQ(c->finish_g, 0) << "all five still walking";
  EXPECT_LT(c->cnt, 5);
  // Stopping at the fourth arrival shows that the game is still open then and that the fifth one
  // closes it.
  ASSERT_TRUE(g.step_until([&] { return c->cnt == 4; }, 60 * 10));
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 10));
  EXPECT_EQ(c->cnt, 5);
  EXPECT_EQ(c->gauge_count(), 5);
  for (auto& m : c->mushrooms) EXPECT_EQ(m->mt_enable, 0);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 0.7, 0.7),
              1e-9);
  // The hint is over for good.
  c->alarm[kAlarmIdleHint] = 1;
  // During play the alarm would be set to 720 again when it fires; here it stays at -1, so no
  // further hint follows.
  g.step(2);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);

  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_progress":{"colored_mushrooms":"1"}})"), 1);
}

TEST_F(Mushrooms, NoMushroomTakesATapOnceTheGameIsDecided) {
  enter_grown();
  std::vector<Mushroom*> t = of_kind(true);
  for (Mushroom* m : t) tap(*m);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 10));
  // A press dip that ends after the decision unlocks every button again.
  Mushroom& m = *of_kind(false)[0];
  // A mushroom of another colour that was never tapped is used, since the targets would already
  // refuse a second tap for having been hit.
  m.mt_enable = 1;
  g.tap_on(m);
  g.step(10);
  EXPECT_EQ(m.hitted, 0);
  EXPECT_EQ(animation_of(m), "idle");
}

TEST_F(Mushrooms, TheSoundsStopAtRoomEnd) {
  enter_grown();
  // Started by hand, so the sound is surely playing when the room is left and no walk has to be
  // timed.
  snd("snd_short_49_jump", 1);
  ASSERT_TRUE(playing("snd_short_49_jump"));
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_FALSE(playing("snd_short_49_jump"));
}

TEST_F(Mushrooms, WithoutItsPicturesTheGameStillPlaysToItsEnd) {
  set_sprite_file_loader([](const std::string&, int) { return -1; });
  enter_grown();
  EXPECT_TRUE(tc::skeleton_of(mushroom(0))->is_fallback());
  EXPECT_EQ(c->spr_bg_back, fallback_picture());
  EXPECT_EQ(c->basket->sprite_index, fallback_picture());
  for (Mushroom* m : of_kind(true)) tap(*m);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 10));
  EXPECT_EQ(c->cnt, 5);
}

TEST_F(Mushrooms, WithoutItsVoiceLinesTheMushroomsStillGrowAndTheGameEnds) {
  // The finder reports no file for any line, so neither the task start nor the ending may depend
  // on a voice line being heard.
  set_voice_file_finder([](const std::string&) { return std::optional<std::filesystem::path>(); });
  enter_grown();
  for (Mushroom* m : of_kind(true)) tap(*m);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 10));
  EXPECT_EQ(c->cnt, 5);
}

}  // namespace
}  // namespace game::test
