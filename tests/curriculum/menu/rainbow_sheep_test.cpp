// The menu's rainbow and sheep: rings born, grown and retired, taps on rings and their
// notes, the sheep's spawn, their pushes and the border that keeps them near.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "curriculum/rainbow.h"
#include "curriculum/sheep.h"
#include "kit/screen_locker.h"
#include "platform/motion/geometry.h"
#include "platform/runtime/real.h"
#include "platform/skeleton/skeleton_instance.h"
#include "tests/curriculum/menu/menu_fixture.h"

namespace game {
namespace {

using test::MenuGame;
using test::ShellOptions;

// A window 640 units wide at the reference height.
ShellOptions wide() { return ShellOptions{.window_w = 640, .window_h = 1024}; }

tc::Ref<obj_menu_rainbow> rainbow(MenuGame& g) { return g.world().first<obj_menu_rainbow>(); }

bool note_playing(MenuGame& g, const std::string& name) {
  return g.audio().is_playing(g.audio().lookup(name));
}
bool any_note_playing(MenuGame& g) {
  for (int i = 1; i <= 6; ++i)
    if (note_playing(g, "snd_short_menu_" + std::to_string(i))) return true;
  return false;
}

TEST(Rainbow, StartsWithRingsFromTheOuterEdgeInwards) {
  MenuGame g(wide());
  g.set_draw(false);
  g.go(rm_menu);
  auto r = rainbow(g);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->max_radius, 320);
  const double radii[] = {320, 270, 220, 170, 120, 70, 20};
  const int palette[] = {9, 8, 7, 6, 5, 4, 3};
  ASSERT_EQ(r->draw_list.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_TRUE(tc::approx_eq(r->draw_list[i].radius, radii[i])) << i;
    EXPECT_EQ(r->draw_list[i].base, kRainbowColours[palette[i]]) << i;
  }
  EXPECT_EQ(r->col_ind, 2);
}

TEST(Rainbow, RingsAreBornEveryFiftyUnitsAndTheCoveredOuterRingGoes) {
  MenuGame g(wide());
  g.go(rm_menu);
  auto r = rainbow(g);
  // The innermost ring of 20 reaches 50 after 100 frames of growth; a ring of 1 is born.
  for (int f = 0; f < 99; ++f) r->advance_rings();
  EXPECT_EQ(r->draw_list.size(), 7u);
  r->advance_rings();
  ASSERT_EQ(r->draw_list.size(), 8u);
  EXPECT_DOUBLE_EQ(r->draw_list.back().radius, 1);
  EXPECT_EQ(r->draw_list.back().base, kRainbowColours[2]);
  EXPECT_EQ(r->col_ind, 1);
  // The ring of 270 reaches the edge at the same time; then the outer one is retired.
  EXPECT_TRUE(tc::approx_eq(r->draw_list[0].radius, 320));
  // After that, one ring a spacing's growth: 164 frames from 1 to 50.
  size_t births = 0;
  double last = r->draw_list.back().radius;
  for (int f = 0; f < 164 * 5; ++f) {
    r->advance_rings();
    if (r->draw_list.back().radius < last) ++births;
    last = r->draw_list.back().radius;
    ASSERT_LE(r->draw_list.size(), 8u);
    ASSERT_TRUE(tc::approx_le(r->draw_list.front().radius, 320 + 0.3));
  }
  EXPECT_EQ(births, 5u);
  // The palette counts down and wraps round.
  EXPECT_EQ(r->col_ind, 6);
}

TEST(Rainbow, TheRainbowRunsWhileTheMenuIsDrawn) {
  MenuGame g(wide());
  g.go(rm_menu);
  auto r = rainbow(g);
  const double inner = r->draw_list.back().radius;
  g.step(10);
  EXPECT_TRUE(tc::approx_eq(r->draw_list.back().radius, inner + 3));
}

TEST(Rainbow, ATapFindsItsRingAndPlaysThePaletteNote) {
  // The first rings of a 640-wide rainbow: palette 9 (radius 320) .. 3 (radius 20).
  struct Case {
    double d;     // distance from the centre
    int palette;  // palette index of the ring hit
    const char* note;
  };
  const Case cases[] = {
      {0, 3, "snd_short_menu_4"},  // the centre: the innermost ring
      {19, 3, "snd_short_menu_4"},  {21, 4, "snd_short_menu_5"},
      {100, 5, "snd_short_menu_6"}, {160, 6, "snd_short_menu_1"},  // colour 6 repeats note 1
      {200, 7, "snd_short_menu_2"}, {300, 9, "snd_short_menu_4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    MenuGame g(wide());
    g.set_draw(false);
    g.go(rm_menu);
    auto r = rainbow(g);
    // Left of the centre, so the play button is not in the way beyond its own edge.
    const double px = r->x - c.d, py = r->y;
    const int index = r->ring_at(c.d);
    ASSERT_GE(index, 0);
    EXPECT_EQ(r->draw_list[index].base, kRainbowColours[c.palette]);
    const int k = static_cast<int>(r->draw_list.size()) - 1 - index;
    EXPECT_EQ(obj_menu_rainbow::note_sound(r->note_index(k)), c.note);
    if (c.d >= 100) {
      // Beyond the play button: a real tap flashes the ring and plays the note.
      g.press(0, px, py);
      g.step();
      EXPECT_EQ(r->draw_list[index].drawn_colour(), 16777215);
      EXPECT_TRUE(note_playing(g, c.note));
      // It fades back to its colour.
      g.release(0, px, py);
      g.step();
      for (int f = 0; f < 200; ++f) r->advance_rings();
      EXPECT_EQ(r->draw_list[index].drawn_colour(), r->draw_list[index].base);
    }
  }
}

TEST(Rainbow, NotesRepeatForTheLastFourColours) {
  const char* expected[] = {"snd_short_menu_1", "snd_short_menu_2", "snd_short_menu_3",
                            "snd_short_menu_4", "snd_short_menu_5", "snd_short_menu_6",
                            "snd_short_menu_1", "snd_short_menu_2", "snd_short_menu_3",
                            "snd_short_menu_4"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(obj_menu_rainbow::note_sound(i), expected[i]) << i;
}

TEST(Rainbow, TapsThatDoNothing) {
  MenuGame g(wide());
  g.set_draw(false);
  g.go(rm_menu);
  auto r = rainbow(g);
  auto colours = [&] {
    std::vector<int> out;
    for (const auto& ring : r->draw_list) out.push_back(ring.drawn_colour());
    return out;
  };
  const std::vector<int> before = colours();
  // Beyond the reach.
  g.tap(0, r->x, r->y - 321);
  EXPECT_EQ(colours(), before);
  EXPECT_FALSE(any_note_playing(g));
  // A dialog's screen locker over the menu.
  auto locker = tc::create<tc::ScreenLocker>(0, 512, -99);
  g.tap(0, r->x - 200, r->y);
  EXPECT_EQ(colours(), before);
  EXPECT_FALSE(any_note_playing(g));
  tc::destroy(locker);
  // On the play button (which takes the press itself).
  auto play = g.play();
  g.press(0, play->x, play->y);
  g.step();
  EXPECT_EQ(colours(), before);
  EXPECT_FALSE(any_note_playing(g));
  EXPECT_EQ(play->btn_frozen, 1);
}

TEST(Rainbow, WithSoundOffATapStillFlashesSilently) {
  MenuGame g(wide());
  g.set_draw(false);
  global.sound = 0;
  g.go(rm_menu);
  auto r = rainbow(g);
  g.press(0, r->x - 200, r->y);
  g.step();
  EXPECT_EQ(r->draw_list[r->ring_at(200)].drawn_colour(), 16777215);
  EXPECT_FALSE(any_note_playing(g));
}

// The rings are painted straight into the frame, centred on the rainbow: nothing of theirs is
// left to lose or to free when the room goes.
TEST(Rainbow, PaintsItsRingsIntoTheFrameAndGoesWithItsRoom) {
  MenuGame g(wide());
  const int surfaces = g.renderer().surface_count();
  g.go(rm_menu);
  auto r = rainbow(g);
  std::set<int> colours;
  for (const RainbowRing& ring : r->draw_list) colours.insert(ring.drawn_colour());
  g.renderer().set_recording(true);
  g.renderer().clear_calls();
  g.step();
  // Where the room's pictures go, the frame, the rings go too.
  std::set<tc::SurfaceId> frame, rings;
  size_t painted = 0;
  for (const tc::DrawCall& c : g.renderer().calls()) {
    if (c.op == "sprite") frame.insert(c.target);
    if (c.op == "triangles" && colours.count(c.colour)) {
      ++painted;
      rings.insert(c.target);
    }
  }
  EXPECT_EQ(rings, frame);
  g.renderer().set_recording(false);
  EXPECT_GE(painted, r->draw_list.size());
  EXPECT_EQ(g.renderer().surface_count(), surfaces);
  g.go(rm_short(0));
  EXPECT_FALSE(rainbow(g));
  EXPECT_EQ(g.renderer().surface_count(), surfaces);
}

// ---- sheep ----

struct SheepOf {
  std::vector<obj_sheep*> all;
  explicit SheepOf(MenuGame& g) {
    g.world().for_each<obj_sheep>([&](obj_sheep& s) { all.push_back(&s); });
  }
};

TEST(Sheep, TenToThirtySheepSpawnInsideTheRoomWithoutOverlapping) {
  std::set<size_t> counts;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    MenuGame g(ShellOptions{.seed = seed});
    g.go(rm_menu);
    auto controller = g.world().first<obj_sheep_controller>();
    ASSERT_TRUE(controller);
    SheepOf sheep(g);
    ASSERT_GE(sheep.all.size(), 10u);
    ASSERT_LE(sheep.all.size(), 30u);
    counts.insert(sheep.all.size());
    const double hw = controller->hw, hh = controller->hh;
    EXPECT_DOUBLE_EQ(hw, 50);
    for (obj_sheep* s : sheep.all) {
      EXPECT_GE(s->x, hw);
      EXPECT_LE(s->x, 575);
      EXPECT_GE(s->y, hh);
      EXPECT_LE(s->y, 1024);
      EXPECT_EQ(s->depth, 1);
      EXPECT_EQ(s->image_speed, 1);
      ASSERT_TRUE(tc::skeleton_of(*s));
      EXPECT_EQ(tc::skeleton_of(*s)->animation(0), "idle");
    }
    for (size_t a = 0; a < sheep.all.size(); ++a)
      for (size_t b = a + 1; b < sheep.all.size(); ++b)
        EXPECT_FALSE(menu_physics()->overlaps(*sheep.all[a], *sheep.all[b])) << a << " " << b;
  }
  // Both ends of the range come up over forty seeds, and more besides.
  EXPECT_GT(counts.size(), 5u);
}

TEST(Sheep, ATapPushesASheepAwayFromTheFingerWithABleat) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    MenuGame g;
    global.sound = sound;
    g.go(rm_menu);
    obj_sheep* s = SheepOf(g).all.front();
    tc::PhysicsWorld* phys = menu_physics();
    // Above the rainbow's reach, clear of the corner buttons; still.
    phys->set_position(*s, 287, 160);
    phys->set_velocity(*s, 0, 0);
    phys->set_angular_velocity(*s, 0);
    g.step();
    const double sx = s->x, sy = s->y;
    // The finger below and left of the centre: the push goes up and right.
    g.press(0, sx - 20, sy + 20);
    g.step();
    const tc::Point v = phys->velocity(*s);
    EXPECT_GT(v.x, 0.5);
    EXPECT_LT(v.y, -0.5);
    EXPECT_EQ(g.audio().is_playing(g.audio().lookup("snd_no_money")), sound == 1);
    EXPECT_EQ(tc::skeleton_of(*s)->animation(0), "tap");
    g.release(0, sx - 20, sy + 20);
    g.step(40);
    EXPECT_EQ(tc::skeleton_of(*s)->animation(0), "idle");
  }
}

TEST(Sheep, ASheepWithinTheRainbowsReachIsNotPushed) {
  MenuGame g;
  g.go(rm_menu);
  auto r = rainbow(g);
  obj_sheep* s = SheepOf(g).all.front();
  tc::PhysicsWorld* phys = menu_physics();
  phys->set_position(*s, r->x - 200, r->y);
  phys->set_velocity(*s, 0, 0);
  g.step();
  g.press(0, s->x - 10, s->y);
  g.step();
  const tc::Point v = phys->velocity(*s);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 0, 1e-6);
  EXPECT_EQ(tc::skeleton_of(*s)->animation(0), "idle");
}

TEST(Sheep, TheBorderKeepsThemWithinHalfAScreenOfTheVisibleArea) {
  MenuGame g;
  g.set_draw(false);
  g.go(rm_menu);
  const double w = global.view_x_end - global.view_x, h = global.view_y_end - global.view_y;
  tc::PhysicsWorld* phys = menu_physics();
  for (obj_sheep* s : SheepOf(g).all) phys->set_velocity(*s, 25, -25);
  bool went_beyond_view = false;
  for (int f = 0; f < 600; ++f) {
    g.step();
    for (obj_sheep* s : SheepOf(g).all) {
      ASSERT_GT(s->x, global.view_x - w / 2);
      ASSERT_LT(s->x, global.view_x_end + w / 2);
      ASSERT_GT(s->y, global.view_y - h / 2);
      ASSERT_LT(s->y, global.view_y_end + h / 2);
      went_beyond_view = went_beyond_view || s->x > global.view_x_end + 50;
    }
  }
  EXPECT_TRUE(went_beyond_view);
}

}  // namespace
}  // namespace game
