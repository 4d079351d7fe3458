/*
 * Drives a game of movable pieces in a headless room and keeps a record of the voice lines it
 * speaks. A test calls enter() first, which sets c, then to_task() to wait until the pieces take
 * touches, and then carry() and let_go() in that order, as let_go() releases at the point carry()
 * left in fx and fy. A hook at the end of each frame adds new lines to heard, so they can be
 * checked after they have left the world.
 */
#pragma once
// A headless plumber or sewing game: enter its room, reach the task, carry a piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "curriculum/short_rooms.h"
#include "shell/voice.h"
#include "shorts/common/piece_game.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {

class PieceGame : public ::testing::Test {
 protected:
  explicit PieceGame(int number) : number_(number) {
    add_short_rooms(g.world());
    g.world().add_phase_hook(tc::Phase::FrameEnd, [this] {
      g.world().for_each<obj_fsnd>([this](obj_fsnd& f) {
        // Keyed by serial, so a line that lasts many frames is noted once, while the same line
        // spoken again by a new object is noted again. Entering the room again clears neither
        // record.
        if (seen.emplace(f.serial(), f.name).second) heard.push_back(f.name);
      });
    });
  }

  void enter(int restart = 0) {
    global.is_game_restart = restart;
    if (g.world().current_room() == rm_short(number_)) {
      g.world().goto_room(rm_short(number_));
      g.step();
    } else {
      g.start(rm_short(number_));
    }
    c = g.controller<PieceGameContr>();
    ASSERT_NE(c, nullptr);
  }
  void to_task() {
    ASSERT_TRUE(g.step_until([&] { return piece(0)->mt_enable == 1 && c->alarm[kAlarmIdleHint] > 0; },
                             60 * 30));
  }
  obj_short_piece* piece(int i) { return c->pieces[i].get(); }
  obj_short_piece* piece_of(bool target) {
    for (auto& p : c->pieces)
      if (p->is_target() == target) return p.get();
    return nullptr;
  }
  // Presses the piece and carries it so that its origin is at (tx, ty); still held.
  void carry(obj_short_piece& p, double tx, double ty) {
    const tc::HitRect r = p.mt_bbox();
    g.press(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    g.step();
    ASSERT_TRUE(p.held());
    // The piece keeps its distance md_x from the finger: to bring its origin to 100 with md_x at
    // -20, the finger goes to 120.
    fx = tx - p.md_x;
    fy = ty - p.md_y;
    g.move(0, fx, fy);
    g.step();
  }
  void let_go() {
    g.release(0, fx, fy);
    g.step();
  }
  bool played(const char* name) {
    const auto& p = g.audio().played();
    return std::find(p.begin(), p.end(), name) != p.end();
  }
  bool heard_praise() {
    static const std::regex praise("shorts_inspiration_[1-4]");
    return std::any_of(heard.begin(), heard.end(),
                       [](const std::string& n) { return std::regex_match(n, praise); });
  }
  int heard_count(const std::string& line) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), line));
  }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  double s() const { return global.g_scale; }

  FrameworkGame g;
  PieceGameContr* c = nullptr;
  double fx = 0, fy = 0;  // where the finger is
  std::map<uint64_t, std::string> seen;
  std::vector<std::string> heard;

 private:
  int number_;
};

}  // namespace game::test
