#pragma once
// Two transitions beside the canvas that nothing in the game creates: shutters that open and
// close a short's room with the canvas's protocol, and a full-screen colour splash that leads
// to the menu. The framework tests for them where they would take over.
#include <string>

#include "platform/runtime/instance.h"

namespace game {

class obj_shorts_shutters : public tc::Instance {
  TC_KIND(obj_shorts_shutters, tc::Instance)

 public:
  std::string act = "game_end";
  int finish = 0;
  tc::InstRef g_par_id;  // the controller

  void on_create() override;
  void on_alarm(int n) override;
  void on_animation_end(int track, const std::string& animation) override;
  // Starts the closing; the restart button passes "game_restart".
  void close(const std::string& leads_to = "game_end");
};

class obj_shorts_win_end : public tc::Instance {
  TC_KIND(obj_shorts_win_end, tc::Instance)

 public:
  int target_room = -1;

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_user(int n) override;
  void on_destroy() override;
};

// True while a colour splash exists (it never does in play).
bool win_end_exists();

}  // namespace game
