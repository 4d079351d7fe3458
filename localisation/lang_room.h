#pragma once
// The language room `rm_langSel`: one tile per language the pack service lists, plus English
// and the current language. A ready language is chosen with one tap; any other is downloaded
// first, with a progress bar, and becomes the language when its download completes.
#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/instance.h"
#include "shell/buttons.h"
#include "shell/startup.h"

namespace tc {
class World;
}

namespace game {

class obj_btn_lang_cancel;
class obj_lang_scroll;

// The room's controller, one per visit.
class lang_control : public tc::Instance {
  TC_KIND(lang_control, tc::Instance)

 public:
  std::vector<std::string> lang_list;  // listed codes in listing order, then "en"
  std::string pending_loc;             // the code whose download runs
  int load = 0;                        // 1 while a download runs
  double dl = 0;                       // downloaded so far (NaN when a notice sent no number)
  double dl_size = 100;                // total
  tc::Ref<obj_btn_lang_cancel> cancel_btn;  // under the bar while a download runs
  tc::Ref<obj_lang_scroll> scroller;        // moves the tiles when they overflow the view

  void on_create() override;
  void on_async(const tc::AsyncMap& notice) override;
  /// Alarm 0: the network poll.
  void on_alarm(int n) override;
  /// User event 0 builds the tiles.
  void on_user(int n) override;
  void on_draw() override;
  void on_cleanup() override;

  bool listed(const std::string& code) const;
  // Asks for the download of `code`; on "start" the bar and its cancel button replace the
  // tiles.
  bool start_download(const std::string& code);
  // Stops the running download; the tiles come back, and on a first start the "start_lang"
  // dialog over them.
  void cancel_download();

 private:
  // The bar and its cancel button go.
  void end_download();
};

// The button under the progress bar that stops the download; it answers the back key while
// the bar shows (it stands below the back button).
class obj_btn_lang_cancel : public obj_btn {
  TC_KIND(obj_btn_lang_cancel, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_back_key() override;
};

// A language tile.
class obj_btn_lang : public obj_btn {
  TC_KIND(obj_btn_lang, obj_btn)

 public:
  std::string locale;
  int online = 0;
  int download = 0;  // 1 while its pack is not ready
  int sel = 0;       // its code is the current language
  int blink = 0;     // the device language's tile while no language is chosen
  int spr = tc::kNoPicture;  // its language picture
  int hl_color = 0x4AFFED;   // #EDFF4A
  double hl_alpha = 0;       // glow phase, 0 to 2
  double home_y = 0;         // its place in the unscrolled list
  int held = 0;              // pressed in a list that scrolls: the press waits for the lift

  void on_create() override;
  /// In a list that scrolls, a tile acts on a lift that did not scroll: a drag that starts
  /// on a tile moves the list and chooses nothing.
  void on_mt_press() override;
  void on_mt_release() override;
  void on_mt_global_release() override;
  void on_user(int n) override;
  void on_draw() override;
};

// Scrolls the tiles by a vertical drag anywhere in the room when they do not all fit in the
// visible area; the first tiles start where they stand unscrolled.
class obj_lang_scroll : public tc::Touchable {
  TC_KIND(obj_lang_scroll, tc::Touchable)

 public:
  static constexpr double kSlop = 12;  // how far a touch moves before it scrolls
  double offset = 0;        // -limit (scrolled to the end) .. 0 (unscrolled)
  double limit = 0;         // how far the list can scroll; 0 when it fits
  int dev = -1;             // the device that scrolls, -1 for none
  double start_y = 0, prev_y = 0;
  int scrolling = 0;        // 1 once the touch has moved past kSlop

  void on_create() override;
  void on_mt_global_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  /// A thin bar at the right edge shows where the view stands in the list.
  void on_draw() override;
  // After a rebuild of the tiles: the reach of the list, and the tiles put at the offset.
  void fit();
  void place_tiles() const;
  bool scrolls() const { return limit > 0; }
  // True while the current touch moves the list rather than a tile.
  bool dragging() const { return scrolling == 1; }
};

// The room's back button, to the parents' area.
class obj_btn_loc_back : public obj_btn {
  TC_KIND(obj_btn_loc_back, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_back_key() override;
};

// The "Language" button of the parents' area.
class obj_btn_lang_menu : public obj_btn {
  TC_KIND(obj_btn_lang_menu, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_draw() override;
};

// The three actions of the "start_lang" dialog.
void scr_retry_download();
void scr_def_lang();
void scr_another_lang();

// Creation code of `rm_langSel`.
void rm_langSel_create();

// Adds `rm_langSel` and the dialog actions; call before the shell fills in its stand-ins.
void add_localisation_rooms(tc::World& w);

// The device language as a game code.
std::string device_lang_code();

// The order of the tiles' codes for a listing that already ends with "en".
std::vector<std::string> tile_order(const std::vector<std::string>& lang_list,
                                    const std::string& current, const std::string& device,
                                    const std::vector<std::string>& ready);

// Width of the bar's fill picture part for `fill_width` pixels of fill picture.
double progress_fill_width(double dl, double dl_size, double fill_width);

}  // namespace game
