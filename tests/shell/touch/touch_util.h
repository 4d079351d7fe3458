#pragma once
// Small pieces the touch tests share: a room to play in, square pictures for hit boxes,
// and a touchable that writes down what it hears.
#include <string>
#include <vector>

#include "game/globals.h"
#include "kit/touchable.h"
#include "platform/gfx/renderer.h"
#include "shell/touch_pool.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {

inline constexpr int kPlayRoom = 200;
inline constexpr int kOtherRoom = 201;

// A w x h picture with its origin at its centre.
inline int box_picture(int w, int h) {
  return tc::renderer().create_picture(tc::Image(w, h), 1, w / 2, h / 2);
}

// Every event it hears, as "press@d", "release", "gpress@d", "grelease".
class Probe : public tc::Touchable, public tc::BackKeyListener {
  TC_KIND(Probe, tc::Touchable)

 public:
  std::vector<std::string> heard;
  int back_keys = 0;
  void on_mt_press() override { heard.push_back("press@" + std::to_string(mt_devId_p)); }
  void on_mt_release() override { heard.push_back("release"); }
  void on_mt_global_press() override {
    heard.push_back("gpress@" + std::to_string(mt_globalDevId));
  }
  void on_mt_global_release() override { heard.push_back("grelease"); }
  void on_back_key() override { ++back_keys; }
};

// A shell game in a plain room of the reference size, with the touch pool.
class TouchGame : public ShellGame {
 public:
  explicit TouchGame(ShellOptions o = {}) : ShellGame(o) {
    add_room("rm_play", kPlayRoom, [] { setup_view(); });
    add_room("rm_other", kOtherRoom, [] { setup_view(); });
    start(kPlayRoom);
    pool = tc::create<obj_mtPool>(0, 0, -1);
  }
  // A probe of a 100 x 100 box at (x, y).
  tc::Ref<Probe> probe(double x, double y, int depth) {
    tc::Ref<Probe> p = tc::create<Probe>(x, y, depth);
    p->sprite_index = box_picture(100, 100);
    return p;
  }
  void back() {
    key_down(tc::kKeyBack);
    step();
    key_up(tc::kKeyBack);
  }
  tc::Ref<obj_mtPool> pool;
};

}  // namespace game::test
