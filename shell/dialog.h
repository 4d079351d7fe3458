#pragma once
// The modal dialog, opened by a kind name set right after creation: "no_inet", "exit" or
// "start_lang". It builds its content a frame later; user event 0 closes every dialog.
#include <functional>
#include <map>
#include <string>

#include "kit/screen_locker.h"
#include "kit/touchable.h"
#include "shell/buttons.h"
#include "shell/shell_buttons.h"

namespace game {

inline constexpr int kDlgDepth = -100;
inline constexpr int kDlgLockerDepth = -99;
inline constexpr int kDlgButtonDepth = -101;
inline constexpr int kDlgTextDepth = -102;
inline constexpr int kDlgPicDepth = -103;
inline constexpr int kDlgTint = 4865512;

// The panel itself is touchable while it shows, so a tap on it is absorbed rather than
// reaching the screen locker; transparent (its first frame, "exit") it takes nothing.
class obj_dlg : public tc::Touchable, public tc::BackKeyListener {
  TC_KIND(obj_dlg, tc::Touchable)

 public:
  std::string name;              // kind; set by the opener right after creation
  tc::Ref<tc::ScreenLocker> scr;
  tc::Ref<obj_btn_close> ist;
  int toast = 1;                 // 1 while a network toast may be shown

  void on_create() override;
  /// Alarm 0 builds the content; alarm 2 ends the toast cool-down.
  void on_alarm(int n) override;
  /// 0 closes, 1 shows and builds the content, 2 quits for "exit".
  void on_user(int n) override;
  void on_back_key() override;
  void on_draw() override;
  bool mt_hit(double px, double py) const override;

  // Shows a toast unless one was shown in the last three seconds.
  void show_toast(const std::string& text);
};

// Shared by the dialog's touchable parts: the desktop layout aid moves them.
class obj_dlg_element : public tc::Touchable {
  TC_KIND(obj_dlg_element, tc::Touchable)

 public:
  int ind = -1;          // layout index; none is given one
  int edit = 0;          // layout mode on
  int drag = 0;
  double drag_dx = 0, drag_dy = 0;

  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  /// Keeps its x on the visible area's centre line.
  void on_end_step() override;
  void on_key_press(int key) override;
  // Snap distance and table name of the kind ("btns", "texts", "pics").
  virtual double snap_distance() const { return 15; }
  virtual const char* table_name() const { return "pics"; }
};

class obj_dlg_text : public obj_dlg_element {
  TC_KIND(obj_dlg_text, obj_dlg_element)

 public:
  int spr_text = tc::kNoPicture;
  int col = 0xFFFFFF;

  void on_draw() override;
  tc::HitRect mt_bbox() const override;
  const char* table_name() const override { return "texts"; }
};

class obj_dlg_pic : public obj_dlg_element {
  TC_KIND(obj_dlg_pic, obj_dlg_element)

 public:
  void on_draw() override;
};

class obj_dlg_btn : public obj_btn {
  TC_KIND(obj_dlg_btn, obj_btn)

 public:
  std::string use;  // name of the script its action runs
  int ind = -1;
  int edit = 0;
  int drag = 0;
  double drag_dx = 0, drag_dy = 0;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  void on_end_step() override;
  void on_key_press(int key) override;
  void on_user(int n) override;
  void on_draw() override;
};

// Scripts a dialog button can name; subsystems register theirs ("scr_retry_download").
std::map<std::string, std::function<void()>>& dialog_scripts();

// User event 2 of every dialog (quits for "exit").
void scr_yes_exit();
// User event 0 of every dialog.
void scr_ok();
// A new dialog of the kind, at the room's centre.
tc::Ref<obj_dlg> open_dialog(const std::string& kind);
// Lets the services object open dialogs (the app calls it once at start-up).
void install_dialog_opener();

}  // namespace game
