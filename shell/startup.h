#pragma once
// The start room and its splash: settings, the run counter, the objects that live for the
// whole run, the white fade-in with the jingle and the logo, then the routing step.
#include <functional>
#include <string>

#include "platform/runtime/instance.h"

namespace game {

// Frames of the logo animation; the desktop build starts it at kLogoDesktopFrame.
inline constexpr int kLogoFrames = 90;
inline constexpr int kLogoDesktopFrame = 77;

// The splash object; lives only in the start room.
class obj_start : public tc::Instance {
  TC_KIND(obj_start, tc::Instance)

 public:
  double fade_c = 1.1;      // white cover's opacity; drops 0.1 a frame to 0
  int logo = -1;            // the logo picture, freed when the splash routes
  double logo_scale = 0.8;
  bool logo_playing = false;
  double logo_frame = 0;    // current logo frame
  double logo_speed = 0;    // frames advanced per game frame while playing
  bool logo_held = false;   // stopped on its last frame, waiting out the hold

  // Alarm 0: the view fit two frames in. Alarm 1: the end of the one-second hold.
  void on_create() override;
  void on_step() override;
  void on_alarm(int n) override;
  void on_draw() override;
  void on_cleanup() override;

  // Frees the logo, makes the services object and goes to the language room or the menu.
  void route();

 private:
  int fade_steps_ = 0;  // fade steps still to go; counted so the eleventh step is exact
};

// The start-up globals and the settings file (`get_setting`).
void startupset();

// The start room's creation: the splash, then the touch pool, then the backdrop object.
void rm_start_create();

// Whether a language pack's readiness reply says ready: an object whose "r" is "ready". The
// splash and the language room judge a pack by this one rule; any other reply, unreadable
// ones included, means the pack must be fetched again before its voice can be trusted.
bool pack_reply_ready(const std::string& reply);

// Makes the age-gate controller, which lives for the whole run; the splash calls it once.
// The parents' area defines the controller, so app/ fills the hook; unfilled, there is none.
void set_age_gate_maker(std::function<void()> make);

}  // namespace game
