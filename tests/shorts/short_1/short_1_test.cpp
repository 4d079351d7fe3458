// Short 1, ducks and ducklings, played headless as a child plays it: ducklings dragged home
// or elsewhere, the score, the bath's toys, the game's own touch pool and button copies.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "platform/audio/audio.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "shell/buttons.h"
#include "shell/sound.h"
#include "shorts/short_1/short_1.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Duckling = obj_short_1_duckling;
using Foam = obj_short_1_foam;

// Plays the bath scene by touches: a press picks a duckling up, moves carry it, and the place of
// release decides whether it goes home to the mother, swims on or returns to the water. Tests that
// drag in a first game call enter, then to_task, because the ducklings take no touches until the
// task starts; still then stops them where a test has to place them. A right drop raises f_koef by
// a third of koef, a wrong one on the mother lowers it by as much, and the game ends after the
// third welcome.
struct Pt {
  double x, y;
};

// Owns one game per test; c points into it and is null until enter has run, so helpers that read
// the controller need enter first.
class Ducks : public ::testing::Test {
 protected:
  Ducks() { add_short_rooms(g.world()); }

  // Reads the controller again at each entry, because a room change makes a new one and the old
  // pointer must not be used. The restart flag is set first, as the scene is built according to
  // it.
  void enter(int restart = 0) {
    global.is_game_restart = restart;
    if (g.world().current_room() == rm_short(1)) {
      g.world().goto_room(rm_short(1));
      g.step();
    } else {
      g.start(rm_short(1));
    }
    c = g.controller<obj_short_1_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Allows 3600 frames for the intro and then runs one more, so the frame in which the task starts
  // is complete before a test touches anything. Tests that read the idle alarm have to count this
  // extra frame.
  void to_task() {
    ASSERT_TRUE(g.step_until([&] { return c->task_started == 1; }, 60 * 60));
    g.step();
  }
  // Keeps the controller's order and leaves in ducklings that are already home, so index 0 and 1
  // name the same ducklings through a whole game.
  std::vector<Duckling*> ducklings(bool target) {
    std::vector<Duckling*> out;
    for (auto& d : c->ducklings)
      if (d->is_target() == target) out.push_back(d.get());
    return out;
  }
  std::vector<Foam*> bubbles() {
    std::vector<Foam*> out;
    g.world().for_each<Foam>([&](Foam& f) { out.push_back(&f); });
    return out;
  }
  // A popped bubble stays in the world until its removal, so bubbles() includes it and this count
  // does not.
  int live_bubbles() {
    int n = 0;
    for (Foam* f : bubbles()) n += f->live();
    return n;
  }
  // A point of `t` that no touchable in front of it covers.
  Pt free_point(const obj_short_1_mtObj& t) {
    // Tries 25 spots of the box, the middle first: for a box from 0 to 100 that is 50, 50, then
    // 30, 50, then 70, 50.
    const tc::HitRect r = t.mt_bbox();
    for (double fy : {0.5, 0.3, 0.7, 0.15, 0.85})
      for (double fx : {0.5, 0.3, 0.7, 0.15, 0.85}) {
        const double px = r.left + (r.right - r.left) * fx, py = r.top + (r.bottom - r.top) * fy;
        // Nothing in front of it, and for a duckling of another colour no target duckling
        // under the point that the press would be handed to.
        const auto* d = dynamic_cast<const Duckling*>(&t);
        const bool other_colour = d && !d->is_target();
        bool covered = false;
        g.world().for_each<obj_short_1_mtObj>([&](obj_short_1_mtObj& o) {
          if (&o == &t || o.mt_enable != 1 || !o.mt_bbox().contains(px, py)) return;
          const auto* od = dynamic_cast<const Duckling*>(&o);
          // The front object has the smaller depth. A target duckling counts at any depth when t
          // has another colour, since it would take the press even from behind.
          covered = covered || o.depth < t.depth || (other_colour && od && od->is_target());
        });
        if (!covered) return {px, py};
      }
    ADD_FAILURE() << "no free point";
    return {r.left, r.top};
  }
  void tap(const obj_short_1_mtObj& t) {
    const Pt p = free_point(t);
    g.tap(0, p.x, p.y);
  }
  // Picks the duckling up, carries its position to (tx, ty) and lets go there.
  void drag(Duckling& d, double tx, double ty, bool let_go = true) {
    const Pt p = free_point(d);
    g.press(0, p.x, p.y);
    g.step();
    ASSERT_EQ(d.md, 1);
    // md_x and md_y are the duckling's position less the touch point, so the finger must stop that
    // much short. Picked up at 100 with the finger at 90, md_x is 10; to bring the duckling to 300
    // the finger goes to 290.
    g.move(0, tx - d.md_x, ty - d.md_y);
    g.step(2);
    if (let_go) {
      g.release(0, tx - d.md_x, ty - d.md_y);
      g.step();
    }
  }
  // The middle of the mother's rectangle: 133 + 160 / 2 = 213 and -52 + 120 / 2 = 8, in room units
  // that the scale does not touch.
  Pt mother() const { return {gx() + 213, gy() + 8}; }
  void drop_on_mother(Duckling& d) { drag(d, mother().x, mother().y); }
  // Holds every duckling still, so that tests can place them.
  void still() {
    for (auto& d : c->ducklings) {
      d->move = 0;
      d->alarm[0] = -1;
    }
  }
  double s() const { return global.g_scale; }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  bool played(const std::string& asset) {
    const auto& p = g.audio().played();
    return std::find(p.begin(), p.end(), asset) != p.end();
  }
  // Asks whether the sound is running now, unlike played(), which searches the history. An asset
  // that lookup does not find counts as not playing.
  bool playing(const char* asset) {
    tc::SoundAsset a = g.audio().lookup(asset);
    return a && g.audio().is_playing(a);
  }

  FrameworkGame g;
  obj_short_1_contr* c = nullptr;
};

TEST_F(Ducks, SevenDucklingsSwimInTheBathThreeOfThemInTheMothersColour) {
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    enter(restart);
    EXPECT_EQ(c->name, "duck_and_ducklings");
    EXPECT_DOUBLE_EQ(c->koef, 1.3);
    EXPECT_DOUBLE_EQ(c->f_koef, 0);
    EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"duck_and_ducklings":"enter"}})"), 1)
        << "a restart reports no second enter";
    ASSERT_EQ(c->colors_list.size(), 7u);
    EXPECT_EQ(ducklings(true).size(), 3u);
    for (size_t d = 0; d < kDucklingCount; ++d) {
      Duckling& k = *c->ducklings[d];
      EXPECT_NEAR(k.x, gx() + kDucklingStarts[d].x * s(), 1e-9);
      EXPECT_NEAR(k.y, gy() + kDucklingStarts[d].y * s(), 1e-9);
      EXPECT_EQ(k.dir, kDucklingStarts[d].facing);
      // A negative x scale mirrors the picture, so the sign carries the direction a duckling
      // faces.
      EXPECT_DOUBLE_EQ(k.image_xscale, s() * kDucklingStarts[d].facing);
      EXPECT_NE(k.col, kForbiddenWhite);
      EXPECT_NE(k.col, kForbiddenBlack);
      EXPECT_EQ(k.mt_enable, restart) << "ducklings wait for the task unless on a restart";
      EXPECT_EQ(tc::skeleton_of(k)->slot_colour("slot1_6"), k.col);
    }
    EXPECT_EQ(tc::skeleton_of(*c->duck)->slot_colour("slot1_1"), global.short_color);
    EXPECT_EQ(tc::skeleton_of(*c->duck_back)->slot_colour("slot1_2"), global.short_color);
    EXPECT_EQ(bubbles().size(), 3u);
    for (Foam* f : bubbles()) EXPECT_EQ(f->mt_enable, 1);
    EXPECT_EQ(g.first<obj_short_1_water>()->mt_enable, 1);
    EXPECT_EQ(g.first<obj_short_1_soap>()->mt_enable, 1);

    // The room's own pool and button copies stand in for the shell's.
    ASSERT_NE(g.first<obj_short_1_mtPool>(), nullptr);
    EXPECT_TRUE(obj_mtPool::standing_down());
    EXPECT_EQ(g.first<obj_short_btn_back>(), nullptr);
    EXPECT_EQ(g.first<obj_shorts_next_game_btn>(), nullptr);
    for (tc::Instance* b : std::vector<tc::Instance*>{
             g.first<obj_short_1_btn_back>(), g.first<obj_short_1_repeat_task_btn>(),
             g.first<obj_short_1_next_game_btn>(), g.first<obj_short_1_restart_game_btn>()}) {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(dynamic_cast<obj_btn*>(b), nullptr) << "copies are not buttons of the base";
    }
  }
}

TEST_F(Ducks, ThreeRightDropsBringTheFullScoreAndTheMothersWelcomeEndsTheGame) {
  enter();
  to_task();
  for (Duckling* d : ducklings(false)) EXPECT_EQ(d->mt_enable, 1);
  int n = 0;
  for (Duckling* d : ducklings(true)) {
    drop_on_mother(*d);
    EXPECT_EQ(d->done, 1);
    // n is raised inside this check, whose arguments are evaluated once; the lines below use the
    // new count. The steps are 0.4333, 0.8667 and 1.3.
    EXPECT_NEAR(c->f_koef, ++n * 1.3 / 3, 1e-9);
    EXPECT_EQ(d->mt_enable, 0);
    const Point home = {gx() + kHomePlaces[n - 1].x * s(), gy() + kHomePlaces[n - 1].y * s()};
    EXPECT_DOUBLE_EQ(d->targ_xx, home.x) << "home places are handed out in order";
    EXPECT_DOUBLE_EQ(d->targ_yy, home.y);
    // done is set at the drop, while answ_cnt rises when the duckling has reached its place, so
    // the two are checked apart.
    ASSERT_TRUE(g.step_until([&] { return c->answ_cnt == n; }, 120));
    EXPECT_EQ(d->depth, -2);
    EXPECT_DOUBLE_EQ(d->image_xscale, -s());
    EXPECT_EQ(animation_of(*c->duck), "action");
    EXPECT_TRUE(played(snd_short_1_home));
    EXPECT_EQ(c->finish_g, 0) << "the game waits for the welcome to end";
  }
  EXPECT_EQ(c->gauge_count(), 3);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 300));
  EXPECT_TRUE(tc::approx_eq(c->f_koef, c->koef));
  EXPECT_EQ(animation_of(*c->duck), "idle");
  EXPECT_EQ(g.panel()->game_finish, 1);
  EXPECT_EQ(g.hand(), nullptr);
  for (auto& d : c->ducklings) EXPECT_EQ(d->mt_enable, 0);
}

TEST_F(Ducks, EachWrongDropOnTheMotherCostsAThirdEvenBelowZero) {
  enter();
  to_task();
  Duckling& d = *ducklings(false)[0];
  for (int n = 1; n <= 2; ++n) {
    drop_on_mother(d);
    // The first wrong drop gives -0.4333 and the second -0.8667: there is no stop at zero here.
    EXPECT_NEAR(c->f_koef, -n * 1.3 / 3, 1e-9);
    EXPECT_EQ(d.done, 0);
    EXPECT_TRUE(played(snd_short_1_wrong));
    const Point back = return_point(mother().x, mother().y);
    EXPECT_DOUBLE_EQ(d.start_xx, back.x);
    EXPECT_DOUBLE_EQ(d.start_yy, back.y);
    ASSERT_TRUE(g.step_until([&] { return d.mt_enable == 1; }, 120)) << "splashes back in";
    EXPECT_NEAR(d.x, back.x, 1);
    EXPECT_EQ(animation_of(d), "action");
    EXPECT_TRUE(played(snd_short_1_splash));
    // Lets the splash finish, so that the next round picks up a duckling in its idle animation.
    g.step_until([&] { return animation_of(d) == "idle"; }, 120);
  }
  EXPECT_EQ(c->alarm[kAlarmIdleHint] > 0, true) << "a drop re-arms the idle hint";
}

TEST_F(Ducks, ADropInTheWaterSwimsOnFromThereAndADropElsewhereGoesToTheNearestGridPoint) {
  enter();
  to_task();
  still();
  Duckling& d = *ducklings(true)[0];
  const Band w = water_band();
  const int dir = d.dir;
  const Pt in_water = {w.left + 40 * s(), w.top + 30 * s()};
  drag(d, in_water.x, in_water.y);
  EXPECT_EQ(d.move, 1);
  EXPECT_EQ(d.dir, dir) << "keeps its old direction";
  EXPECT_NEAR(d.x, in_water.x + kSwimStep * dir, 1e-6) << "swims on from the drop point";
  EXPECT_EQ(d.mt_enable, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 0);

  drag(d, gx() - 150 * s(), w.top - 120 * s());
  const Point back = return_point(gx() - 150 * s(), w.top - 120 * s());
  EXPECT_DOUBLE_EQ(d.start_xx, back.x);
  EXPECT_DOUBLE_EQ(d.start_yy, w.top + 10) << "the first grid row";
  ASSERT_TRUE(g.step_until([&] { return d.mt_enable == 1; }, 120));
  EXPECT_DOUBLE_EQ(c->f_koef, 0);
}

TEST_F(Ducks, TheReturnPointIsTheNearestGridValueOnEachAxisTiesToTheSmaller) {
  enter();
  const Band w = water_band();
  // The last grid value strictly inside the band. A width of 100 gives ceil(10 - 1) = 9 and so
  // left + 90, not the edge itself; a width of 95 gives ceil(8.5) = 9 and also left + 90.
  const double last_x = w.left + 10 * std::ceil((w.right - w.left) / 10 - 1);
  const double last_y = w.top + 10 * std::ceil((w.bottom - w.top) / 10 - 1);
  struct Case {
    double px, py, x, y;
  } cases[] = {
      {w.left - 50, w.top - 50, w.left + 10, w.top + 10},     // up and left of the band
      {w.right + 50, w.bottom + 50, last_x, last_y},          // below and right of it
      {w.left + 15, w.top + 25, w.left + 10, w.top + 20},     // ties go to the smaller
      {w.left + 16, w.top + 26, w.left + 20, w.top + 30},
      {w.left + 44, w.top + 41, w.left + 40, w.top + 40},
  };
  // With left at 0, 15 lies midway between 10 and 20 and takes 10, while 16 takes 20; 44 takes 40.
  for (const Case& k : cases) {
    const Point p = return_point(k.px, k.py);
    EXPECT_NEAR(p.x, k.x, 1e-6) << k.px;
    EXPECT_NEAR(p.y, k.y, 1e-6) << k.py;
    EXPECT_TRUE(tc::approx_lt(p.x, w.right) && tc::approx_lt(p.y, w.bottom));
  }
}

TEST_F(Ducks, TheMothersRectangleKeepsItsSizeInRoomUnits) {
  enter();
  const Band r = mother_rect();
  EXPECT_DOUBLE_EQ(r.right - r.left, 160);
  EXPECT_DOUBLE_EQ(r.bottom - r.top, 120);
  EXPECT_DOUBLE_EQ(r.left, gx() + 133);
  EXPECT_DOUBLE_EQ(r.top, gy() - 52);
}

TEST_F(Ducks, ASecondFingerPicksUpNothingWhileADucklingIsDragged) {
  enter();
  to_task();
  still();
  Duckling& a = *ducklings(false)[0];
  Duckling& b = *ducklings(true)[0];
  const Pt pa = free_point(a);
  g.press(0, pa.x, pa.y);
  g.step();
  ASSERT_EQ(a.md, 1);
  const Pt pb = free_point(b);
  g.press(1, pb.x, pb.y);
  g.step();
  EXPECT_EQ(b.md, 0);
  // Depth still follows y, as for a duckling nobody holds: one at y 412.6 has depth -413, so those
  // lower on the screen lie in front.
  EXPECT_EQ(b.depth, -static_cast<int>(std::lround(b.y)));
  g.release(1, pb.x, pb.y);
  g.release(0, pa.x, pa.y);
  g.step();
  EXPECT_EQ(a.md, 0);
}

TEST_F(Ducks, APressOnAnotherColourGoesToAnEnabledTargetDucklingUnderTheSamePoint) {
  enum class Under { target, target_home, target_off, other_colour };
  struct Case {
    Under under;
    bool handed_on;
  } cases[] = {{Under::target, true},
               {Under::target_home, false},
               {Under::target_off, false},
               {Under::other_colour, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.under));
    // Each case enters the room afresh, because the one before left ducklings moved, marked done
    // or switched off.
    enter();
    to_task();
    still();
    Duckling& hit = *ducklings(false)[0];
    Duckling& below =
        k.under == Under::other_colour ? *ducklings(false)[1] : *ducklings(true)[0];
    if (k.under == Under::target_home) below.done = 1;
    if (k.under == Under::target_off) below.mt_enable = 0;
    // The pair alone on the wall above the bath, the pressed one in front.
    const Pt at = {gx() + 20 * s(), gy() - 150 * s()};
    hit.x = at.x;
    hit.y = at.y;
    hit.depth = -900;
    // Six and four units away the boxes still overlap at the touch point, so both ducklings lie
    // under the finger and depth alone puts hit in front.
    below.x = at.x + 6;
    below.y = at.y + 4;
    below.depth = -800;
    g.press(0, at.x, at.y);
    g.step();
    EXPECT_EQ(below.md, k.handed_on ? 1 : 0);
    EXPECT_EQ(hit.md, k.handed_on ? 0 : 1);
    Duckling& holder = k.handed_on ? below : hit;
    EXPECT_EQ(holder.mt_devId_p, 0);
    // The offset is measured from the touch point also when the press was handed on, so the new
    // holder does not jump under the finger.
    EXPECT_DOUBLE_EQ(holder.md_x, holder.start_xx - at.x) << "judged at the touch point";
    g.release(0, at.x, at.y);
    g.step();
  }
}

TEST_F(Ducks, ADucklingHeldWhenTheGameEndsIsLetGoAtOnceForGoodAndCostsNothing) {
  enter();
  to_task();
  still();
  for (Duckling* d : ducklings(true)) drop_on_mother(*d);
  // Three are home but the mother's welcome is still running, which leaves a short time in which
  // another duckling can be picked up before the end.
  ASSERT_TRUE(g.step_until([&] { return c->answ_cnt == 3; }, 200));
  Duckling& held = *ducklings(false)[0];
  drag(held, mother().x, mother().y, /*let_go=*/false);
  ASSERT_EQ(held.md, 1);
  // Had the forced release counted as a drop on the mother, the score would fall by 0.4333 to
  // 0.8667.
  const double score = c->f_koef;
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 300));
  EXPECT_EQ(held.md, 0);
  EXPECT_EQ(held.fin, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, score) << "nothing moves the score once the game is over";
  EXPECT_TRUE(tc::approx_eq(c->f_koef, c->koef));
  g.step(120);
  EXPECT_EQ(held.mt_enable, 0) << "never touchable again, even back in the water";
  g.release(0, mother().x, mother().y);
  g.step();
}

TEST_F(Ducks, ABubblePopsAtTheSecondBumpByADucklingNotBeingDragged) {
  struct Case {
    bool dragged;
    bool other_bubble;
    int bumps_counted;
  } cases[] = {{false, false, 2}, {true, false, 0}, {false, true, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dragged * 2 + k.other_bubble);
    enter();
    ASSERT_TRUE(g.step_until_open());
    still();
    std::vector<Foam*> all = bubbles();
    Foam& f = *all[0];
    // The other bubbles are destroyed so that no stray one can turn the bubble under test; in the
    // bubble case the second stays as the obstacle.
    for (size_t i = 1; i < all.size(); ++i)
      if (!(k.other_bubble && i == 1)) tc::destroy(all[i]->self());
    for (auto& d : c->ducklings) d->y = 300;  // out of the bath
    const Band w = water_band();
    const Pt obstacle = {w.left + 120 * s(), w.top + 35 * s()};
    obj_short_1_mtObj* in_the_way = c->ducklings[0].get();
    if (k.other_bubble) {
      in_the_way = all[1];
      // foam_arr holds position, heading and speed; speed 0 keeps the obstacle bubble where it is
      // put, and x and y are set to match.
      all[1]->foam_arr = {obstacle.x, obstacle.y + 10, 90, 0};
      all[1]->x = obstacle.x;
      all[1]->y = obstacle.y + 10;
    } else {
      Duckling& d = *c->ducklings[0];
      d.x = obstacle.x;
      d.y = obstacle.y;
      if (k.dragged) {
        // Sets up a drag by hand, without a touch. With the mouse on the duckling and no offset,
        // following the finger leaves it in place.
        d.md = 1;
        d.mt_mouse_x = d.x;
        d.mt_mouse_y = d.y;
        d.md_x = d.md_y = 0;
      }
    }
    for (int bump = 1; bump <= 2; ++bump) {
      const tc::HitRect r = in_the_way->mt_bbox();
      // Heading right, its look-ahead point already inside the obstacle's box.
      f.foam_arr = {r.left - 5, (r.top + r.bottom) / 2, 0, 0.2};
      // Marks the last bump as over, so that the next approach is taken as a new meeting.
      f.meeting = 0;
      g.step();
      EXPECT_EQ(f.meeting, 1);
      // remainder folds the difference into -180 to 180, so headings of 175 and 535 both lie 5
      // from 180: the turn is half a circle, give or take 10 degrees.
      EXPECT_NEAR(std::fabs(std::remainder(f.foam_arr.heading - 180, 360)), 0, 10.0 + 1e-9)
          << "turned about";
      EXPECT_DOUBLE_EQ(f.foam_arr.speed, 0.4);
      // A free duckling gives 1 and then 2; the other two cases stay at 0 because min takes the
      // smaller.
      EXPECT_EQ(f.cnt_meeting, std::min(bump, k.bumps_counted));
    }
    if (k.bumps_counted == 2) {
      EXPECT_EQ(f.destroy, 1);
      g.step();
      EXPECT_EQ(f.popped, 1);
      EXPECT_FALSE(f.visible);
      EXPECT_EQ(f.mt_enable, 0);
      EXPECT_TRUE(played(snd_short_1_pop));
      ASSERT_NE(f.parts, nullptr);
      EXPECT_GT(f.parts->count(), 0);
      g.step(kFoamPopFrames);
      EXPECT_EQ(bubbles().size(), k.other_bubble ? 1u : 0u) << "removed 50 frames later";
    } else {
      EXPECT_EQ(f.destroy, 0);
    }
    // The flag was set by hand and no finger is down, so there is no release to clear it.
    if (k.dragged) c->ducklings[0]->md = 0;
  }
}

TEST_F(Ducks, EachSoapPressPopsTheThirdBubbleAndAddsOneAndTheBathNeverOverflows) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  obj_short_1_soap& soap = *g.first<obj_short_1_soap>();
  std::vector<Foam*> before = bubbles();
  ASSERT_EQ(before.size(), 3u);
  tap(soap);
  EXPECT_EQ(soap.press, 1);
  EXPECT_TRUE(played(snd_short_1_foam));
  tap(soap);  // while it squeezes: ignored
  g.step_until([&] { return bubbles().size() == 4; }, 20);
  // The pointer is still good: a popped bubble is removed kFoamPopFrames after its pop, not at
  // once.
  EXPECT_FALSE(before[2]->live()) << "the third pops";
  EXPECT_TRUE(before[0]->live() && before[1]->live());
  Foam& added = *bubbles().back();
  EXPECT_DOUBLE_EQ(added.x, soap.x + kSoapBubbleOffset);
  EXPECT_EQ(added.depth, soap.depth - 1);
  EXPECT_LT(added.image_xscale, s()) << "grows from nothing";
  // Heading 0 is to the right, so 90 to 270 gives the new bubble no rightward motion.
  EXPECT_TRUE(added.foam_arr.heading >= 90 && added.foam_arr.heading <= 270);
  EXPECT_EQ(live_bubbles(), 3);
  // Quick presses, each as soon as the soap takes one: the third may be popping already.
  for (int press = 0; press < 8; ++press) {
    ASSERT_TRUE(g.step_until([&] { return soap.press == 0; }, 120));
    tap(soap);
    g.step(kSoapBubbleDelay + 1);
    EXPECT_LE(live_bubbles(), kFoamMaxLive);
    EXPECT_LE(bubbles().size(), 5u);
  }
  // With fewer than three in the bath the soap only adds.
  for (Foam* f : bubbles())
    if (f->live()) {
      f->destroy = 1;
      break;
    }
  g.step(kFoamPopFrames + 2);
  const int live = live_bubbles();
  // Needed for the last check: with three live the soap would pop one as well, and the count would
  // not rise.
  ASSERT_LT(live, 3);
  ASSERT_TRUE(g.step_until([&] { return soap.press == 0; }, 120));
  tap(soap);
  g.step(kSoapBubbleDelay + 1);
  EXPECT_EQ(live_bubbles(), live + 1);
}

TEST_F(Ducks, ABubbleTappedPopsOnceAndAPoppingOneTakesNoSecondPop) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  Foam& f = *bubbles()[0];
  tap(f);
  EXPECT_EQ(f.popped, 1);
  EXPECT_TRUE(played(snd_short_1_pop));
  g.audio().clear_played();
  f.destroy = 1;  // the soap's "third" rule may mark it again
  // Called directly, since a popped bubble is switched off and a tap would not reach it.
  f.on_mt_press();
  g.step(2);
  EXPECT_FALSE(played(snd_short_1_pop));
  EXPECT_EQ(f.alarm[0] > 0, true) << "its removal is not put off";
}

// press is 1 while the handle turns and action is 1 while water runs, so a tap counts when press
// is 0. Opening goes through start to idle with the looping water sound; closing stops the loop at
// the tap but clears press when the turn has ended.
TEST_F(Ducks, TheTapRunsAndStopsAndIgnoresPressesWhileItTurns) {
  enter();
  obj_short_1_water& tap_ = *g.first<obj_short_1_water>();
  ASSERT_EQ(g.canvas()->state, 0);
  tap(tap_);
  EXPECT_EQ(tap_.press, 1) << "acted on while the canvas still opens";
  EXPECT_EQ(animation_of(tap_), "start");
  EXPECT_TRUE(played(snd_short_1_tap_open));
  tap(tap_);
  EXPECT_EQ(animation_of(tap_), "start") << "ignored while it turns";
  ASSERT_TRUE(g.step_until([&] { return tap_.action == 1; }, 120));
  EXPECT_EQ(tap_.press, 0);
  EXPECT_EQ(animation_of(tap_), "idle");
  EXPECT_TRUE(playing(snd_short_1_water_idle));
  tap(tap_);
  EXPECT_FALSE(playing(snd_short_1_water_idle));
  EXPECT_TRUE(played(snd_short_1_tap_close));
  ASSERT_TRUE(g.step_until([&] { return tap_.press == 0; }, 120));
  EXPECT_EQ(tap_.action, 0);
  EXPECT_EQ(animation_of(tap_), "static_idle");
}

TEST_F(Ducks, OnARestartADucklingCanBeDraggedWhileTheCanvasOpens) {
  enter(/*restart=*/1);
  ASSERT_EQ(g.canvas()->state, 0);
  Duckling& d = *ducklings(true)[0];
  drop_on_mother(d);
  EXPECT_EQ(d.done, 1);
}

TEST_F(Ducks, IdleHintsWaitForTheTaskStartThenPointFromATargetDucklingToTheMother) {
  enter();
  g.step();
  tap(*g.first<obj_short_1_water>());
  EXPECT_GT(c->alarm[kAlarmIdleHint], 0) << "a toy re-arms the hint";
  // A count of 1 runs out in the next frame, which makes the hint due while the intro is still on.
  c->alarm[kAlarmIdleHint] = 1;
  g.step(2);
  ASSERT_NE(g.hand(), nullptr);
  EXPECT_EQ(g.hand()->state, 0) << "the intro keeps the hand";
  to_task();
  EXPECT_EQ(ducklings(false)[0]->mt_enable, 1) << "the task started all the same";
  // The task start arms 720 frames and the extra frame in to_task takes one, leaving 719.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], tc::seconds_to_frames(12) - 1);
  Duckling& first = *ducklings(true)[0];
  drop_on_mother(first);
  still();
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  // The alarm fires within this single frame and arms itself again, so the full 840 is still
  // there.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], tc::seconds_to_frames(14) - 1 + 1);
  ASSERT_NE(g.hand(), nullptr);
  EXPECT_EQ(g.hand()->state, 2);
  EXPECT_DOUBLE_EQ(g.hand()->x_dest, gx() + 200 * s());
  EXPECT_DOUBLE_EQ(g.hand()->y_dest, gy() + 13 * s());
  Duckling& second = *ducklings(true)[1];
  // The first target is done, so the hint has to start from the next in the list; the hand may be
  // up to 20 units off that duckling's x.
  EXPECT_NEAR(g.hand()->x, second.x, 20) << "the first target duckling not yet home";
}

TEST_F(Ducks, OnceNextOrRestartHasActedTheRoomTakesNoMoreTouches) {
  enter();
  to_task();
  // Sends the game-over event directly, which brings the end panel without playing the three
  // drops.
  c->event_user(kUserGameOver);
  ASSERT_TRUE(g.step_until([&] { return g.panel()->finish_move == 1; }, 300));
  auto* next = g.first<obj_short_1_next_game_btn>();
  auto* restart = g.first<obj_short_1_restart_game_btn>();
  EXPECT_DOUBLE_EQ(next->image_xscale, 1);
  EXPECT_EQ(next->mt_enable, 1);
  // Both fingers are down before either button has finished its dip, so both are pressed while the
  // pool still takes touches. Next was pressed first and acts first; after that the pool is
  // switched off, and the restart copy does nothing when its own dip ends.
  g.press(0, next->x, next->y);
  g.step();
  g.press(1, restart->x, restart->y);
  g.step();
  EXPECT_EQ(restart->btn_frozen, 1) << "pressed before the other acted";
  g.release(0, next->x, next->y);
  g.release(1, restart->x, restart->y);
  g.step(12);
  EXPECT_EQ(g.first<obj_short_1_mtPool>()->enable, 0);
  EXPECT_EQ(global.is_game_restart, 0) << "the restart copy acted on nothing";
  int retries = 0, nexts = 0;
  for (const auto& call : g.analytics().calls) {
    if (!call.params) continue;
    retries += call.params->find("tap_retry_button") != std::string::npos;
    nexts += call.params->find("tap_next_button") != std::string::npos;
  }
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(retries, 0);
  EXPECT_EQ(g.panel()->next_game, 0) << "the panel stays up while the canvas closes";
  obj_short_1_water& tap_ = *g.first<obj_short_1_water>();
  g.tap(0, tap_.x, tap_.y);
  EXPECT_EQ(tap_.press, 0) << "no touch is delivered any more";
}

TEST_F(Ducks, TheRepeatTaskCopyComesAfterTheTaskLineFiresTheHintAndLeavesAtTheEnd) {
  enter();
  auto* r = g.first<obj_short_1_repeat_task_btn>();
  to_task();
  ASSERT_TRUE(g.step_until([&] { return r->visible && r->mt_enable == 1; }, 60 * 20));
  ASSERT_TRUE(g.step_until([&] { return r->x <= 505 - global.view_x; }, 120)) << "slides in";
  // The timer must have time left, or a hint in the next frames could be the timer's own and not
  // the button's.
  ASSERT_GT(c->alarm[kAlarmIdleHint], 1);
  g.press(0, r->x, r->y);
  g.step();
  EXPECT_EQ(r->btn_frozen, 1) << "the press dips it";
  g.release(0, r->x, r->y);
  ASSERT_TRUE(g.step_until([&] { return g.hand()->state == 2; }, 15)) << "the hint at once";
  EXPECT_EQ(g.analytics_count("shorts", R"({"repeat_button":""})"), 1);
  for (Duckling* d : ducklings(true)) drop_on_mother(*d);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 400));
  EXPECT_EQ(r->mt_enable, 0);
  const double at = r->x;
  g.step(5);
  EXPECT_GT(r->x, at) << "slides out";
}

TEST_F(Ducks, LeavingByTheBackCopyStopsEverySound) {
  enter();
  tap(*g.first<obj_short_1_water>());
  ASSERT_TRUE(g.step_until([&] { return playing(snd_short_1_water_idle); }, 120));
  snd(snd_music_bg, 1);
  auto* back = g.first<obj_short_1_btn_back>();
  g.tap(0, back->x, back->y);
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_FALSE(playing(snd_short_1_water_idle));
  EXPECT_TRUE(played(snd_click2)) << "the copies always play the second click";
}

TEST_F(Ducks, LeavingAFinishedGameByTheBackCopySavesItsProgressAndReportsItsEnd) {
  enter();
  to_task();
  for (Duckling* d : ducklings(true)) drop_on_mother(*d);
  ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 400));
  auto* back = g.first<obj_short_1_btn_back>();
  g.tap(0, back->x, back->y);
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"duck_and_ducklings":"end"}})"), 1);
  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->colors == global.shorts_map.colors) << "the progress is saved";
}

TEST_F(Ducks, TheRunningWaterStopsWhenTheRoomEnds) {
  enter();
  tap(*g.first<obj_short_1_water>());
  ASSERT_TRUE(g.step_until([&] { return playing(snd_short_1_water_idle); }, 120));
  // Leaves without the back button, so what stops the water here is the end of the room itself.
  g.world().goto_room(rm_menu);
  g.step();
  EXPECT_FALSE(playing(snd_short_1_water_idle));
  EXPECT_EQ(g.first<obj_short_1_mtPool>(), nullptr) << "the pool ends with the room";
  EXPECT_FALSE(obj_mtPool::standing_down());
}

// Without any of its files (pictures, skeletons, sounds, lines) the room still plays to its
// end on the stand-ins, and says what it missed.
TEST(DucksWithoutFiles, PlayToTheirEndOnStandIns) {
  const char* was = getenv("TC_DATAFILES");
  // Copied at once, because the pointer from getenv may not outlive the setenv below.
  const std::string old = was ? was : "";
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / "tc-short-1-no-files";
  std::filesystem::create_directories(empty);
  setenv("TC_DATAFILES", empty.c_str(), 1);
  {
    // The capture is made before the game so that it hears the reports of loading, and the inner
    // scope ends both before the environment and the folder are put back.
    tc::LogCapture log;
    FrameworkGame g;
    add_short_rooms(g.world());
    g.start(rm_short(1));
    auto* c = g.controller<obj_short_1_contr>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(log.count("skeleton shorts/short_1/duckling.json cannot be read"), 1)
        << "seven ducklings, one report of their missing skeleton";
    EXPECT_GE(log.count("shorts/short_1/short_bg.png"), 1);
    ASSERT_TRUE(g.step_until([&] { return c->task_started == 1; }, 60 * 60));
    g.step();
    const Band m = mother_rect();
    for (auto& r : c->ducklings) {
      Duckling& d = *r;
      if (!d.is_target()) continue;
      d.move = 0;
      const tc::HitRect b = d.mt_bbox();
      ASSERT_FALSE(b.empty()) << "the stand-in can be picked up";
      const double px = (b.left + b.right) / 2, py = (b.top + b.bottom) / 2;
      // A press where no other duckling is in front.
      d.depth = -998;
      g.press(0, px, py);
      g.step();
      ASSERT_EQ(d.md, 1);
      const double fx = (m.left + m.right) / 2 - d.md_x, fy = (m.top + m.bottom) / 2 - d.md_y;
      g.move(0, fx, fy);
      g.step(2);
      g.release(0, fx, fy);
      g.step();
      EXPECT_EQ(d.done, 1);
    }
    ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 60 * 20));
    EXPECT_TRUE(tc::approx_eq(c->f_koef, c->koef));
  }
  // An unset variable and an empty one are different states, so a variable that was absent is
  // removed, not set to an empty string.
  if (was)
    setenv("TC_DATAFILES", old.c_str(), 1);
  else
    unsetenv("TC_DATAFILES");
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace game::test
