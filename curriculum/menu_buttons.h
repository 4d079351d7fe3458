#pragma once
// The menu's two corner buttons into the parents' area: the parents' button, behind the
// parental gate, and the info button, straight to the colour-progress room.
#include <functional>

#include "platform/runtime/ref.h"
#include "shell/buttons.h"

namespace game {

// Opens the parental gate for a requester, which hears `ev` on a right answer. The parents'
// area installs it; without one the parents' button goes straight on.
using ParentalGateOpener = std::function<void(tc::InstRef requester, int ev)>;
void set_parental_gate_opener(ParentalGateOpener open);

class obj_btnParental : public obj_btn {
  TC_KIND(obj_btnParental, obj_btn)

 public:
  void on_create() override;
  /// Keeps 70 units below the top of the visible area.
  void on_step() override;
  /// kBtnAction asks the gate; 14, the gate's success, goes to the parents' room.
  void on_user(int n) override;
};

class obj_btnInfo : public obj_btn {
  TC_KIND(obj_btnInfo, obj_btn)

 public:
  void on_create() override;
  void on_step() override;
  /// kBtnAction: the colour-progress room.
  void on_user(int n) override;
};

}  // namespace game
