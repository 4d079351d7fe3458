#pragma once
// The smallest stand-ins for the parents' area as the menu meets it: its two corner
// buttons and the age room. Each goes where the real one goes when that room is in the
// game, and does nothing when it is not. The parents' area replaces this file.
#include "shell/buttons.h"

namespace tc {
class World;
}

namespace game {

// The parents' button: in the game, a right answer at the parental gate leads on.
class obj_btnParental : public obj_btn {
  TC_KIND(obj_btnParental, obj_btn)

 public:
  void on_create() override;
  /// Keeps 70 units below the top of the visible area.
  void on_step() override;
  /// 15 asks the gate (here: straight on); 14, the gate's success, goes to the parents' room.
  void on_user(int n) override;
};

// The info button: the colour-progress room, with no gate.
class obj_btnInfo : public obj_btn {
  TC_KIND(obj_btnInfo, obj_btn)

 public:
  void on_create() override;
  void on_step() override;
  void on_user(int n) override;
};

// The age room's confirm button: back to the menu without freeing anything.
class obj_age_input_confirm : public obj_btn {
  TC_KIND(obj_age_input_confirm, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
};

void rm_age_input_standin_create();

// Registers the stand-in kinds and adds the age room unless the game already has one.
void add_menu_standins(tc::World& w);

}  // namespace game
