#pragma once
// The age room `rm_age_input`: a window asking the adult for a birth year, its confirm button
// and a privacy-policy link. Confirming a year hands the age to the consent service and goes
// back to the menu; nothing in the room hears the back key.
#include <string>

#include "kit/touchable.h"

namespace game {
inline namespace parents {

inline constexpr double kAgeWindowX = 287, kAgeWindowY = 512;

// The window's texts in a language: the prompt, the confirm label and the privacy label.
struct AgeWindowTexts {
  const char* prompt;
  const char* confirm;
  const char* privacy;
};
AgeWindowTexts age_window_texts(const std::string& lang);

// The privacy page the age gate links to, for an operating-system type.
std::string age_privacy_address(int os_type);

class obj_age_input_window : public tc::Touchable {
  TC_KIND(obj_age_input_window, tc::Touchable)

 public:
  int start = 1;         // 1 while no year has been chosen
  int age = 0;           // the chosen age in whole years
  int press = 0;         // 1 from a press on the year field until its release
  double blink_c = 0;    // phase of the pulsing frame
  double wind_x_size = 150, wind_y_size = 100;
  int text_str = tc::kNoPicture;  // the prompt picture, owned
  int font = 0;                   // `fnt_age`
  int spr_select = tc::kNoPicture;

  /// Pauses every sound, reports the request and builds the button and the link.
  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_draw() override;
  /// The wheel, the confirm button and the link go with the window.
  void on_destroy() override;
  void on_cleanup() override;
  tc::HitRect mt_bbox() const override;

  // Opens the wheel at the window's centre: at the stored age once a year is set.
  void open_wheel();
};

// The confirm button, with a press dip of its own (no click).
class obj_age_input_confirm : public tc::Touchable {
  TC_KIND(obj_age_input_confirm, tc::Touchable)

 public:
  double btn_pos = 0;         // 0 at rest, else 0.1 .. 1
  int btn_frozen = 0;
  double btn_start_scale = 1, btn_end_scale = 0.95;
  double btn_delta_pos = 0.1;
  int text = tc::kNoPicture;  // its label, owned once the window hands it over

  void on_create() override;
  void on_mt_press() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;
  void on_cleanup() override;

  // With a year: hands it over, reports it and returns to the menu; without: opens the wheel.
  void confirm();
};

class obj_age_input_link : public tc::Touchable {
  TC_KIND(obj_age_input_link, tc::Touchable)

 public:
  std::string text;
  std::string link;
  int color = 16762734;
  int md = 0;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_draw() override;
  void on_cleanup() override;

  void link_init(const std::string& label);
};

// Creation code of `rm_age_input`.
void rm_age_input_create();

}  // namespace parents
}  // namespace game
