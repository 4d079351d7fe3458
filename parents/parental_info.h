#pragma once
// The colour-progress room `rm_parental_info`: one row per learning colour with its slot, its
// name and five stars filled in proportion to its progress, scrolled by dragging the list or
// the handle at its right. It only reads the progress record.
#include <string>

#include "kit/touchable.h"
#include "shell/buttons.h"

namespace game {
inline namespace parents {

inline constexpr double kInfoScrollLimit = 405;  // how far the list scrolls

// The room's way back to the menu, by press or by the back key.
class obj_btnBackInfo : public obj_btn {
  TC_KIND(obj_btnBackInfo, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_back_key() override;
};

class obj_scroll_info;

// The list: creates the rows, follows a drag of its band and draws the track and the handle.
class obj_parent_info_control : public tc::Touchable {
  TC_KIND(obj_parent_info_control, tc::Touchable)

 public:
  int drag = 0;
  double prev_y = 0;
  double offset = 0;   // -405 (scrolled to the end) .. 0 (at the top)
  double scr_spd = 0;  // the touch's movement in the last step
  int spr_scrol_line = tc::kNoPicture, spr_scrol_btn = tc::kNoPicture;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  void on_draw() override;
  tc::HitRect mt_bbox() const override;
};

// The handle's strip; the list draws the handle.
class obj_scroll_info : public tc::Touchable {
  TC_KIND(obj_scroll_info, tc::Touchable)

 public:
  int drag = 0;
  double prev_y = 0;
  double offset = 0;  // 0 .. 405, always minus the list's
  double scr_spd = 0;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  /// Nothing: the list draws the handle.
  void on_draw() override {}
  tc::HitRect mt_bbox() const override;
};

// One colour's row.
class obj_color_info : public tc::Instance {
  TC_KIND(obj_color_info, tc::Instance)

 public:
  int color = 16777215;
  std::string color_name;
  double color_progress = 0;
  int spr_color_name = tc::kNoPicture;  // a text picture of the services object

  void on_create() override;
  void on_draw() override;
};

// Where every row stands for a list offset.
void place_info_rows(double offset);

// The clip of a row's full stars: from 100 units right of the row over 300 units times its
// progress, 50 units above and below it within the list band.
tc::HitRect info_star_clip(double x, double y, double progress);

// The name's tint: half-way to black, or to white for the black row.
int info_name_tint(int colour, const std::string& name);

// Creation code of `rm_parental_info`.
void rm_parental_info_create();

}  // namespace parents
}  // namespace game
