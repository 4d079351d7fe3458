#pragma once
// The age-gate controller: made once by the splash and kept for the whole run, it hears the
// consent service. An "age_gate" notice marks the gate as wanted (at most once a run); the
// first "consent_get" of an installation reports the consent value.
#include "platform/runtime/instance.h"

namespace game {
inline namespace parents {

inline constexpr const char* kConsentInfoFile = "consent_info";

class obj_age_input_controller : public tc::Instance {
  TC_KIND(obj_age_input_controller, tc::Instance)

 public:
  int NameRoomMenu = -1;  // where the age gate returns to

  /// Sets `show_age_window` to 0 and makes itself persistent.
  void on_create() override;
  void on_async(const tc::AsyncMap& notice) override;
  /// Nothing: the controller only listens and is never seen.
  void on_draw() override {}

  // The age was confirmed: straight back to the menu, freeing nothing.
  void return_to_menu();
};

// Lets the splash make the age-gate controller (the app calls it once at start-up).
void install_age_gate();

}  // namespace parents
}  // namespace game
