// Handles, destruction, iteration while the world changes, user events.
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

struct Log {
  int destroyed = 0, cleaned = 0;
  std::vector<int> user;
};
// Counts calls across instances; the fixture assigns a fresh Log before each test so that totals
// start from zero.
Log g;

class Base : public Instance {
  TC_KIND(Base, Instance)
 public:
  int id = 0;
  void on_destroy() override { ++g.destroyed; }
  void on_cleanup() override { ++g.cleaned; }
  // Packs receiver and event into one number: instance 1 receiving event 4 records 104. This stays
  // unambiguous while event numbers are below 100.
  void on_user(int n) override { g.user.push_back(id * 100 + n); }
};
class Child : public Base {
  TC_KIND(Child, Base)
};
class Other : public Instance {
  TC_KIND(Other, Instance)
};

class RuntimeInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    g = Log{};
    game.add_room("rm_a", 0);
    game.start(0);
  }
  test::TestGame game;
};

TEST_F(RuntimeInstances, DestroyedInstanceIsAbsentAtOnceAndHandlesNeverAlias) {
  auto a = create<Base>(0, 0);
  // A copy taken while the instance is alive, used later to show that a handle does not come back
  // to life with its slot.
  InstRef old = a;
  destroy(a);
  EXPECT_FALSE(exists(old));
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(g.destroyed, 1);
  EXPECT_EQ(g.cleaned, 1);
  destroy(a);  // a second destroy is harmless
  EXPECT_EQ(g.destroyed, 1);
  // Destruction hides the instance at once, but its slot becomes free for reuse only when a frame
  // runs.
  game.step();  // reclaims the slot
  auto b = create<Base>(0, 0);
  EXPECT_EQ(b.slot(), old.slot());  // the slot is reused...
  EXPECT_FALSE(exists(old));        // ...but the old handle stays absent
  EXPECT_TRUE(exists(b));
}

TEST_F(RuntimeInstances, ForEachVisitsKindAndDescendantsInCreationOrder) {
  std::vector<Ref<Base>> made;
  for (int i = 0; i < 3; ++i) {
    // The conversion gives both branches the type Ref<Base>, so the child can sit in the same
    // list.
    Ref<Base> r = i == 1 ? Ref<Base>(create<Child>(0, 0)) : create<Base>(0, 0);
    r->id = i;
    made.push_back(r);
  }
  create<Other>(0, 0);
  std::vector<int> seen;
  for_each<Base>([&](Base& b) { seen.push_back(b.id); });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(count<Base>(), 3);
  EXPECT_EQ(count<Child>(), 1);
  EXPECT_EQ(game.world().first<Child>()->id, 1);
  EXPECT_TRUE(ref_cast<Child>(made[1]).exists());
  // Casting to a kind the instance does not have yields an absent reference.
  EXPECT_FALSE(ref_cast<Child>(made[0]).exists());
}

TEST_F(RuntimeInstances, DestroyingAndCreatingDuringForEachIsSafe) {
  for (int i = 0; i < 4; ++i) create<Base>(0, 0)->id = i;
  std::vector<int> seen;
  // Instance 2 is destroyed before the outer loop gets to it, so it is skipped. The instance made
  // with id 9 is not visited by the loop already running, yet it counts: four, less one, plus one.
  for_each<Base>([&](Base& b) {
    seen.push_back(b.id);
    if (b.id == 0) {  // destroy a later one, and make new ones
      world().for_each<Base>([](Base& o) {
        if (o.id == 2) destroy(o.self());
      });
      create<Base>(0, 0)->id = 9;
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(count<Base>(), 4);
}

TEST_F(RuntimeInstances, UserEventsReachOneInstanceOrAKindAndSkipTheAbsent) {
  auto a = create<Base>(0, 0);
  a->id = 1;
  auto b = create<Child>(0, 0);
  b->id = 2;
  world().event_user(a, 4);
  world().event_user_all(Base::kind_info(), 7);
  destroy(a);
  world().event_user(a, 5);  // absent: nothing
  world().event_user_all(Child::kind_info(), 1);
  // 104 comes from the single call, 107 and 207 from the call to Base and its descendants, and 201
  // from the call to Child. Event 5 leaves no trace.
  EXPECT_EQ(g.user, (std::vector<int>{104, 107, 207, 201}));
}

TEST_F(RuntimeInstances, CreateByDescriptorAndFindByName) {
  // Registered first so that the lookup by name below can find it.
  register_kind(Child::kind_info());
  const KindInfo* k = find_kind("Child");
  ASSERT_NE(k, nullptr);
  InstRef r = world().create(*k, 5, 6, 2);
  ASSERT_TRUE(ref_cast<Child>(r).exists());
  EXPECT_EQ(r->x, 5);
  EXPECT_EQ(find_kind("no_such_kind"), nullptr);
  // The root kind cannot be created by descriptor; the result is an absent reference.
  EXPECT_FALSE(world().create(Instance::kind_info(), 0, 0).exists());
}

}  // namespace
