#pragma once
// The shell's own buttons: the close button of dialogs and gates, and the other-games,
// music and sound switches the parents' room places.
#include <string>

#include "shell/buttons.h"
#include "shell/links.h"

namespace game {

// Runs user event `ev` of its owner; the back key runs that at once.
class obj_btn_close : public obj_btn {
  TC_KIND(obj_btn_close, obj_btn)

 public:
  tc::InstRef obj;  // owner
  int ev = 0;

  void on_create() override;
  void on_user(int n) override;
  /// Nothing while a swap transition runs; otherwise the action at once.
  void on_back_key() override;
};

// Offline: the "no_inet" dialog; online: the store page listing our games.
class obj_btnOther : public obj_btn {
  TC_KIND(obj_btnOther, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_alarm(int n) override;
  void on_draw() override;
};

class obj_btnMusic : public obj_btn {
  TC_KIND(obj_btnMusic, obj_btn)

 public:
  int save = 1;  // the music setting at creation or as last set with this switch

  void on_create() override;
  void on_user(int n) override;
  void on_draw() override;
  void show();
};

class obj_btnSound : public obj_btn {
  TC_KIND(obj_btnSound, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_draw() override;
  void show();
};

// The store page that lists our games for an operating-system type (3 iOS, else Play).
std::string store_page_address(int os_type);

}  // namespace game
