#include <gtest/gtest.h>

#include "platform/motion/collision.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {
namespace {

using Heard = std::vector<std::string>;

TEST(TouchPool, SimultaneousPressesGoToOneInstanceOnly) {
  struct Case {
    const char* what;
    int depth_a, depth_b;
    bool a_wins;
  };
  const Case cases[] = {
      {"lower depth wins though made later", 0, -1, false},
      {"lower depth wins when made first", -103, -1, true},
      {"equal depths go to instance order", -5, -5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TouchGame g;
    // Two overlapping probes; two fingers press inside the overlap in one frame.
    auto a = g.probe(200, 500, c.depth_a);
    auto b = g.probe(220, 500, c.depth_b);
    g.press(0, 210, 500);
    g.press(1, 215, 500);
    g.step();
    const Heard won{"press@0"};
    EXPECT_EQ(a->heard, c.a_wins ? won : Heard{});
    EXPECT_EQ(b->heard, c.a_wins ? Heard{} : won);
  }
}

TEST(TouchPool, FirstDeviceWinsAnEqualDepthTieOnOneInstance) {
  TouchGame g;
  auto a = g.probe(200, 500, 0);
  g.press(2, 200, 500);
  g.press(1, 200, 500);
  g.step();
  EXPECT_EQ(a->heard, Heard{"press@1"});
  EXPECT_EQ(a->mt_devId_p, 1);
}

TEST(TouchPool, HolderFollowsItsTouchAndHearsTheRelease) {
  TouchGame g;
  auto a = g.probe(200, 500, 0);
  g.press(0, 190, 490);
  g.step();
  EXPECT_EQ(a->mt_over, 1);
  EXPECT_DOUBLE_EQ(a->mt_mouse_x, 190);
  g.move(0, 195, 495);
  g.step();
  EXPECT_DOUBLE_EQ(a->mt_mouse_xprev, 190);
  EXPECT_DOUBLE_EQ(a->mt_mouse_x, 195);
  EXPECT_DOUBLE_EQ(a->mt_mouse_y, 495);
  // Off the box: still held, no longer over.
  g.move(0, 400, 800);
  g.step();
  EXPECT_EQ(a->mt_over, 0);
  EXPECT_EQ(a->mt_devId_p, 0);
  g.release(0, 400, 800);
  g.step();
  // Lifted outside: only the release of its device, wherever it ended.
  EXPECT_EQ(a->heard, (Heard{"press@0", "grelease"}));
  EXPECT_EQ(a->mt_devId_p, -1);

  g.press(0, 200, 500);
  g.step();
  g.release(0, 200, 500);
  g.step();
  EXPECT_EQ(a->heard, (Heard{"press@0", "grelease", "press@0", "release", "grelease"}));
}

TEST(TouchPool, GlobalInstanceHearsEveryDeviceAndItsOwnReleaseTwice) {
  TouchGame g;
  auto gl = g.probe(200, 500, 0);
  gl->mt_global = 1;
  g.press(0, 200, 500);
  g.press(3, 50, 50);
  g.step();
  // One global press per device, and the press it won after the pass.
  EXPECT_EQ(gl->heard, (Heard{"gpress@0", "gpress@3", "press@0"}));
  gl->heard.clear();
  g.release(0, 200, 500);
  g.release(3, 50, 50);
  g.step();
  EXPECT_EQ(gl->heard, (Heard{"grelease", "grelease", "release", "grelease"}));
}

TEST(TouchPool, PressAndReleaseInOneFrameKeepTheDeviceHeld) {
  TouchGame g;
  auto a = g.probe(200, 500, 0);
  g.press(0, 200, 500);
  g.release(0, 200, 500);
  g.step();
  EXPECT_EQ(a->heard, Heard{"press@0"});
  EXPECT_EQ(a->mt_devId_p, 0);
  g.step(3);
  EXPECT_EQ(a->mt_devId_p, 0);
  g.press(0, 200, 500);
  g.step();
  // The next press of that device finds its holder again; the release lets go.
  g.release(0, 200, 500);
  g.step();
  EXPECT_EQ(a->mt_devId_p, -1);
  EXPECT_EQ(a->heard.back(), "grelease");
}

TEST(TouchPool, DisabledInstancesAreLeftOutAndPressFallsThrough) {
  TouchGame g;
  auto top = g.probe(200, 500, -10);
  auto below = g.probe(200, 500, 0);
  top->mt_enable = 0;
  top->mt_global = 1;
  g.tap(0, 200, 500);
  EXPECT_TRUE(top->heard.empty());
  EXPECT_EQ(below->heard, (Heard{"press@0", "release", "grelease"}));
}

TEST(TouchPool, AFallbackPictureStillGivesATouchBoxOfAChildsFingertip) {
  TouchGame g;
  auto missing = g.probe(200, 500, 0);
  missing->sprite_index = tc::renderer().fallback_picture();
  auto tiny = g.probe(400, 500, 0);
  tiny->sprite_index = box_picture(8, 8);
  // 47 units off the centre on both axes: inside 96 x 96, far outside either picture.
  g.tap(0, 247, 547);
  g.tap(0, 447, 547);
  EXPECT_EQ(missing->heard, (Heard{"press@0", "release", "grelease"}));
  EXPECT_TRUE(tiny->heard.empty()) << "a real small picture keeps its own box";
  g.tap(0, 250, 500);
  EXPECT_EQ(missing->heard.size(), 3u) << "not beyond 48 units";
}

TEST(TouchPool, PressOnNothingHasNoEffect) {
  TouchGame g;
  auto a = g.probe(200, 500, 0);
  g.tap(0, 500, 100);
  EXPECT_TRUE(a->heard.empty());
}

TEST(TouchPool, FrozenPoolRoutesNothingAndLosesReleasesOfThatFrame) {
  TouchGame g;
  auto a = g.probe(200, 500, 0);
  g.press(0, 200, 500);
  g.step();
  g.pool->mt_freeze = 1;
  g.release(0, 200, 500);
  g.press(1, 200, 500);
  g.step();
  EXPECT_EQ(a->heard, Heard{"press@0"});
  g.pool->mt_freeze = 0;
  g.step();
  // The release fell into a frozen frame: the device stays held until it lifts again.
  EXPECT_EQ(a->mt_devId_p, 0);
  g.press(0, 200, 500);
  g.step();
  g.release(0, 200, 500);
  g.step();
  EXPECT_EQ(a->mt_devId_p, -1);
}

TEST(TouchPool, FreezeSurvivesARoomChange) {
  TouchGame g;
  g.pool->mt_freeze = 1;
  g.world().goto_room(kOtherRoom);
  g.step();
  ASSERT_TRUE(g.pool.exists());
  EXPECT_EQ(g.pool->mt_freeze, 1);
}

TEST(TouchPool, HandlerThatDestroysTheCandidateCancelsThePress) {
  // A global press handler runs inside the pass, before the press is delivered.
  class Killer : public Probe {
   public:
    tc::InstRef victim;
    void on_mt_global_press() override { tc::destroy(victim); }
  };
  TouchGame g;
  auto victim = g.probe(200, 500, -5);
  auto k = tc::create<Killer>(0, 0, 0);
  k->mt_global = 1;
  k->victim = victim;
  g.press(0, 200, 500);
  g.step();
  EXPECT_FALSE(victim.exists());
}

// ---- the back key ----

class Listener : public tc::Instance, public tc::BackKeyListener {
  TC_KIND(Listener, tc::Instance)

 public:
  static inline int total = 0;  // every delivery, readable after the listener is gone
  int heard = 0;
  uint64_t frame = 0;
  void on_back_key() override {
    ++total;
    ++heard;
    frame = tc::world().frame();
  }
};

TEST(TouchPool, BackKeyReachesOnlyTheLowestListenerOnItsTimer) {
  TouchGame g;
  auto menu = tc::create<Listener>(0, 0, -10);
  auto dialog = tc::create<Listener>(0, 0, -100);
  auto close = tc::create<Listener>(0, 0, -101);
  auto deaf = tc::create<Listener>(0, 0, -200);
  menu->track_back_key = dialog->track_back_key = close->track_back_key = true;
  g.key_down(tc::kKeyBack);
  g.step();
  // The pool's one-frame timer rings in the alarm pass of the press's frame.
  EXPECT_EQ(close->heard, 1);
  EXPECT_EQ(close->frame, g.world().frame());
  EXPECT_EQ(menu->heard + dialog->heard + deaf->heard, 0);
  g.key_up(tc::kKeyBack);
  g.step(3);
  EXPECT_EQ(close->heard, 1);
}

TEST(TouchPool, BackKeyEdgeCases) {
  struct Case {
    const char* what;
    int depth;
    bool destroy_before_delivery;
    int expected;
  };
  const Case cases[] = {
      {"a listener at depth 99999 is no listener", 99999, false, 0},
      {"just below the limit listens", 99998, false, 1},
      {"destroyed before the timer: the key is spent", 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TouchGame g;
    auto l = tc::create<Listener>(0, 0, c.depth);
    l->track_back_key = true;
    g.back();
    if (c.destroy_before_delivery) {
      Listener::total = 0;
      tc::destroy(l);
      g.step(2);
      EXPECT_EQ(Listener::total, 0);
      continue;
    }
    g.step(2);
    EXPECT_EQ(l->heard, c.expected);
  }
}

TEST(TouchPool, FrozenFrameDeliversTheBackKeyAtOnceToEveryHandler) {
  TouchGame g;
  auto back_btn = tc::create<Listener>(0, 0, -10);
  auto other = tc::create<Listener>(0, 0, 5);
  back_btn->track_back_key = true;
  g.pool->mt_freeze = 1;
  g.key_down(tc::kKeyBack);
  g.step();
  EXPECT_EQ(back_btn->heard, 1);
  EXPECT_EQ(back_btn->frame, g.world().frame());
  EXPECT_EQ(other->heard, 1);
  g.key_up(tc::kKeyBack);
  g.pool->mt_freeze = 0;
  g.step(3);
  EXPECT_EQ(back_btn->heard, 1);
}

// A short's own pool, as far as the shell's pool knows it: by the kind the short registers.
class obj_own_test_pool : public tc::Instance {
  TC_KIND(obj_own_test_pool, tc::Instance)
};

TEST(TouchPool, StandsDownWhileAnotherPoolExists) {
  TouchGame g;
  set_own_pool_kind(&obj_own_test_pool::kind_info());
  struct Unregister {
    ~Unregister() { set_own_pool_kind(nullptr); }
  } unregister;
  auto a = g.probe(200, 500, 0);
  auto l = tc::create<Listener>(0, 0, 0);
  l->track_back_key = true;
  auto other = tc::create<obj_own_test_pool>(0, 0, 0);
  g.press(0, 200, 500);
  g.key_down(tc::kKeyBack);
  g.step();
  g.key_up(tc::kKeyBack);
  g.step(2);
  EXPECT_TRUE(a->heard.empty());
  EXPECT_EQ(l->heard, 0);
  tc::destroy(other);
  g.release(0, 200, 500);
  g.step();
  g.tap(0, 200, 500);
  EXPECT_EQ(a->heard, (Heard{"press@0", "release", "grelease"}));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A sprite that is no picture (a skeleton's id) takes touches over the collision layer's box.
TEST(TouchPool, ASkeletonSpriteTakesTouchesOverItsCollisionBox) {
  TouchGame g;
  auto a = tc::create<Probe>(300, 600, 0);
  a->sprite_index = (1 << 30) + 7;  // not a picture of the renderer
  g.press(0, 300, 600);
  g.step();
  EXPECT_EQ(a->heard, Heard{}) << "no box known yet: nothing to touch";
  g.release(0, 300, 600);
  g.step();
  tc::set_collision_box(*a, tc::Box{-40, -30, 40, 30});
  a->image_xscale = 2;
  g.press(1, 370, 620);  // inside once the box is scaled
  g.step();
  EXPECT_EQ(a->heard, Heard{"press@1"});
}

}  // namespace
}  // namespace game::test
