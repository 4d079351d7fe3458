// Skeletons on instances: advanced in the animation step at the instance's speed, their
// notices delivered as events, their boxes used by the collision tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/motion/collision.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "platform/skeleton/skeleton_instance.h"
#include "tests/platform/skeleton/skeleton_fixture.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

std::vector<std::string> g_log;

SkeletonAsset arm() {
  return parse_skeleton(test::kArmSkeleton, "arm.json", "", [](const std::string&) { return 1; });
}

class obj_test_puppet : public Instance {
  TC_KIND(obj_test_puppet, Instance)
 public:
  std::string tag = "p";
  int steps = 0;
  void on_step() override { ++steps; }
  void on_animation_end(int track, const std::string& name) override {
    g_log.push_back(tag + ":end:" + std::to_string(track) + ":" + name + "@" +
                    std::to_string(world().frame()));
    // Going back to the idle loop after a one-off, as the game's toys do.
    if (name == "lift") skeleton_of(*this)->set_animation(track, "wave");
  }
  void on_animation_event(int track, const std::string& name) override {
    g_log.push_back(tag + ":event:" + std::to_string(track) + ":" + name);
  }
};

class SkeletonInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    game.add_room("rm_test", 0);
    game.start(0);
  }
  test::TestGame game;
};

TEST_F(SkeletonInstances, AnimatesInTheAnimationStepAndSendsNotices) {
  auto p = create<obj_test_puppet>(0, 0);
  Skeleton& s = set_skeleton(*p, arm());
  s.set_animation(0, "lift");  // 8 frames, then the handler switches to "wave"
  game.step(8);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0], "p:end:0:lift@" + std::to_string(game.world().frame()));
  EXPECT_EQ(skeleton_of(*p)->animation(0), "wave");
  game.step(6);
  EXPECT_EQ(g_log.back(), "p:event:0:paint");
}

TEST_F(SkeletonInstances, ImageSpeedDrivesTheTracks) {
  auto p = create<obj_test_puppet>(0, 0);
  set_skeleton(*p, arm()).set_animation(0, "walk");
  p->image_speed = 0;
  game.step(5);
  EXPECT_EQ(skeleton_of(*p)->frame(0), 0);
  p->image_speed = -1;
  game.step(1);
  EXPECT_TRUE(approx_eq(skeleton_of(*p)->frame(0), 9));
  EXPECT_EQ(g_log.size(), 1u);  // backwards past frame 0 is a loop end
}

TEST_F(SkeletonInstances, NoticesFollowCreationOrderAndSkipTheDestroyed) {
  auto a = create<obj_test_puppet>(0, 0);
  auto b = create<obj_test_puppet>(0, 0);
  auto c = create<obj_test_puppet>(0, 0);
  a->tag = "a", b->tag = "b", c->tag = "c";
  // Set up in reverse order: notices still come in creation order.
  for (auto r : {c, b, a}) set_skeleton(*r, fallback_skeleton()).set_animation(0, "idle");
  game.step(29);
  destroy(b);
  game.step(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:end:0:idle@30", "c:end:0:idle@30"}));
}

TEST_F(SkeletonInstances, FallbackSkeletonNeverLeavesAGameWaiting) {
  LogCapture cap;
  auto p = create<obj_test_puppet>(0, 0);
  set_skeleton(*p, load_skeleton_file("/missing/canvas.json", nullptr)).set_animation(0, "open");
  game.step(90);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"p:end:0:open@30", "p:end:0:open@60", "p:end:0:open@90"}));
  EXPECT_EQ(cap.count("canvas.json"), 1);
  BoneState bone = skeleton_bone(*p, "scene");
  EXPECT_FALSE(bone.found);
}

TEST_F(SkeletonInstances, BonePositionFollowsTheInstance) {
  auto p = create<obj_test_puppet>(300, 400);
  set_skeleton(*p, arm()).set_animation(0, "wave");
  p->image_xscale = -2;
  game.step(10);  // frame 10: the arm points straight up
  BoneState h = skeleton_bone(*p, "hand");
  EXPECT_TRUE(approx_eq(h.x, 300 - 20));
  EXPECT_TRUE(approx_eq(h.y, 400 - 20));
}

TEST_F(SkeletonInstances, CollisionUsesThePosedBoxUnlessOneIsSetByHand) {
  auto p = create<obj_test_puppet>(100, 100);
  set_skeleton(*p, arm());  // setup pose: box from (100, 95) to (134, 105)
  EXPECT_TRUE(point_in_instance(*p, 101, 100));
  EXPECT_TRUE(point_in_instance(*p, 133, 104));
  EXPECT_FALSE(point_in_instance(*p, 99, 100));
  // (125, 104) lies in the box around the pictures but on none of them.
  EXPECT_TRUE(point_in_instance(*p, 125, 104));
  EXPECT_FALSE(point_in_instance(*p, 125, 104, /*exact=*/true));
  EXPECT_TRUE(point_in_instance(*p, 131, 100, true));
  EXPECT_EQ(instance_at_point<obj_test_puppet>(110, 100), p);
  EXPECT_FALSE(instance_at_point<obj_test_puppet>(110, 100, false, p.get()));

  set_collision_box(*p, Box{-20, -60, 120, 50});  // in the skeleton's units
  p->image_xscale = -0.5;
  auto b = instance_box(*p);
  ASSERT_TRUE(b);
  EXPECT_TRUE(approx_eq(b->left, 40));
  EXPECT_TRUE(approx_eq(b->right, 110));
  EXPECT_TRUE(approx_eq(b->top, 40));
  EXPECT_TRUE(approx_eq(b->bottom, 150));
}

TEST_F(SkeletonInstances, ASkeletonSpriteIdGivesTheInstanceThatSkeleton) {
  SkeletonAsset a = arm();
  SkeletonAsset b = fallback_skeleton("other.json");
  set_skeleton_resolver([&](int sprite) -> SkeletonAsset {
    return sprite == 900 ? a : sprite == 901 ? b : nullptr;
  });
  auto p = create<obj_test_puppet>(0, 0);
  EXPECT_EQ(skeleton_of(*p), nullptr);
  p->sprite_index = 900;
  EXPECT_TRUE(point_in_instance(*p, 30, 0));  // its box counts before anyone asks for it
  ASSERT_NE(skeleton_of(*p), nullptr);
  EXPECT_EQ(skeleton_of(*p)->asset(), a);
  skeleton_of(*p)->set_animation(0, "lift");
  game.step(8);
  std::string end = "p:end:0:lift@" + std::to_string(game.world().frame());
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), end), 1);
  p->sprite_index = 901;  // another skeleton: a fresh play state
  game.step(1);
  EXPECT_EQ(skeleton_of(*p)->asset(), b);
  EXPECT_EQ(skeleton_of(*p)->animation(0), "");
  p->sprite_index = 5;  // a plain picture
  EXPECT_EQ(skeleton_of(*p), nullptr);
  set_skeleton(*p, a);  // one given by hand stays, whatever the sprite
  p->sprite_index = 901;
  EXPECT_EQ(skeleton_of(*p)->asset(), a);
  set_skeleton_resolver(nullptr);
}

}  // namespace
