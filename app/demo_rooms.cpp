#include "app/demo_rooms.h"

#include "platform/input/input.h"
#include "platform/runtime/world.h"

namespace tc {
namespace {

// Counts frames across rooms and leaves the first room half a second in.
class obj_demo_clock : public Instance {
  TC_KIND(obj_demo_clock, Instance)
 public:
  int frames = 0;
  void on_create() override {
    persistent = true;
    alarm[0] = 30;
  }
  void on_step() override { ++frames; }
  void on_alarm(int) override { world().goto_room(1); }
};

// A tap anywhere sends the second room back to the first.
class obj_demo_tap : public Instance {
  TC_KIND(obj_demo_tap, Instance)
 public:
  void on_begin_step() override {
    if (input().pressed(0)) world().goto_room(0);
  }
};

}  // namespace

void add_demo_rooms(World& w) {
  w.add_room(Room{"rm_demo_start", 0, 575, 1024, [] {
                    if (!world().first<obj_demo_clock>()) create<obj_demo_clock>(0, 0);
                  }});
  w.add_room(Room{"rm_demo_next", 1, 575, 1024, [] { create<obj_demo_tap>(0, 0); }});
}

}  // namespace tc
