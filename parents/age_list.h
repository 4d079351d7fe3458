#pragma once
// The birth-year wheel: a drum of years, one row every 80 units, dragged, flicked or tapped.
// At a release it picks a whole-number start speed whose steady slowing ends on a row and
// corrects the small rest with an instant shift, so it always comes to rest on a row.
#include <functional>
#include <string>

#include "kit/touchable.h"

namespace game {
inline namespace parents {

inline constexpr double kAgeRowPitch = 80;
inline constexpr int kFirstOpeningRows = 121;  // the last row's index with the blank row
inline constexpr int kReopeningRows = 120;
inline constexpr int kBlankRow = 14;

// The device's calendar year; tests put in a fixed one.
int current_year();
void set_year_source(std::function<int()> source);

// The labels of the wheel in a language: the title, OK and Cancel.
struct AgeListTexts {
  const char* title;
  const char* ok;
  const char* cancel;
};
AgeListTexts age_list_texts(const std::string& lang);

// The text of row `row` for the current `year`: a first opening shows "----" at the blank row
// and shifts the rows after it by one year.
std::string age_row_text(int row, bool first_choose, int year);

// One step of the coasting drum: the speed loses 2 toward zero; when that would stop it or
// turn it, the speed becomes 0 and the drum stays. Returns how far the drum moves.
double age_list_motion(double& speed);

// Travel and speed index a release asks for.
struct AgeTravel {
  double dist = 0;
  double t = 0;
};
// A tap `shift` units below (positive) or above the centre row.
AgeTravel age_tap_travel(double shift);
// A flick released at `speed` with the drum at `offset`.
AgeTravel age_flick_travel(double offset, double speed);

// Where the landing computation puts the drum: the instant shift (subtracted from the offset)
// and the start speed that then coasts exactly onto a row.
struct AgeLanding {
  double best = 0;
  double speed = 0;
};
AgeLanding age_list_landing(double offset, double dist, double t);

class obj_age_input_btn;

class obj_age_input_list : public tc::Touchable {
  TC_KIND(obj_age_input_list, tc::Touchable)

 public:
  double space = kAgeRowPitch;
  int first_choose = 1;
  int total_years = kFirstOpeningRows;
  double offset = 0;
  double min_offset = 0, max_offset = 0;
  int age = kBlankRow;         // the row nearest to the centre
  double scr_spd = 0;          // units a frame; positive toward higher rows (earlier years)
  int md = 0;                  // 1 while a touch that began on the drum is held
  double prev_y = 0;
  double start_x = 0, start_y = 0;
  int scroll = 0;              // 1 once that touch went more than 10 units from its start
  double wind_x_size = 90, wind_y_size = 90;
  int text_year = tc::kNoPicture;  // the title picture, owned
  int font = 0;                    // `fnt_age`
  int spr_window = tc::kNoPicture; // the drum's picture
  tc::Ref<obj_age_input_btn> btn_cancel, btn_ok;

  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  /// 0 Cancel, 1 OK.
  void on_user(int n) override;
  void on_draw() override;
  void on_destroy() override;
  void on_cleanup() override;
  tc::HitRect mt_bbox() const override;

  // Without an age: a first opening at the blank row; with one: a reopening at that age.
  void age_list_set_start_year();
  void age_list_set_start_year(int stored_age);
  void age_list_calc_spd(double dist, double t);
};

// Cancel (`type` 0) or OK (1) under the wheel. It takes no touches in its first 5 frames.
class obj_age_input_btn : public tc::Touchable {
  TC_KIND(obj_age_input_btn, tc::Touchable)

 public:
  int type = 0;
  int text = tc::kNoPicture;  // its label, owned
  int md = 0;
  tc::Ref<obj_age_input_list> wheel;

  void on_create() override;
  void on_alarm(int n) override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_draw() override;
  void on_cleanup() override;
  tc::HitRect mt_bbox() const override;
};

}  // namespace parents
}  // namespace game
