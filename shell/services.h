#pragma once
// The services object: owns the text pictures, keeps a network-state field, picks the
// menu's greeting, and draws the desktop coordinate overlay.
#include <functional>
#include <string>

#include "platform/runtime/instance.h"

namespace game {

class obj_services : public tc::Instance {
  TC_KIND(obj_services, tc::Instance)

 public:
  int network = 0;        // the device's network state, polled until it is online
  int first_start = 1;    // 1 until the menu first starts in this run
  int showCoords = 0;     // desktop coordinate overlay on
  double width = 200, height = 100, brd = 4;
  int action_snd = -1;
  std::string menu_hello;  // the greeting chosen at the last menu start ("" for none)

  // Alarm 0: the network poll.
  void on_create() override;
  void on_alarm(int n) override;
  // User event 1 opens the "no_inet" dialog; user event 2 rebuilds the text pictures.
  void on_user(int n) override;
  void on_key_press(int key) override;
  void on_room_start() override;
  void on_room_end() override;
  void on_draw_end() override;

  // The menu's greeting for this menu start ("" for none); clears `hello` and `first_start`.
  std::string choose_greeting();
};

// What user event 2 runs to rebuild `spr_text`; the text-picture part of the game sets it.
// Unset, a stand-in renders the shell's own labels in English.
void set_text_picture_builder(std::function<void(obj_services&)> build);

// Receives the greeting chosen at a menu start; the menu sets it to fill its `hello`.
void set_greeting_sink(std::function<void(const std::string&)> sink);

// Opens the dialog of that kind; the dialog part of the game sets it.
void set_dialog_opener(std::function<void(const char* kind, double x, double y)> open);

}  // namespace game
