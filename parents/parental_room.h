#pragma once
// The parents' room `rm_parental`: the sound, music, language and other-games buttons in one
// column, the legal links of the platform, and the back button to the menu.
#include <optional>
#include <string>

#include "shell/buttons.h"

namespace game {
inline namespace parents {

// The back button: to the menu, also by the back key. Its creation greets the adult.
class obj_btnBackParental : public obj_btn {
  TC_KIND(obj_btnBackParental, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  /// Nothing while a swap transition runs; otherwise the action at once.
  void on_back_key() override;
};

// Places the room's controls.
class obj_parent_control : public tc::Instance {
  TC_KIND(obj_parent_control, tc::Instance)

 public:
  void on_create() override;
  /// Nothing: the controller only places the controls, which draw themselves.
  void on_draw() override {}
};

// One legal page's link: its label is a text picture, its touch area a 190 x 60 box.
class obj_legal_links : public obj_btn {
  TC_KIND(obj_legal_links, obj_btn)

 public:
  int type = 0;          // the page in the platform's numbering
  std::string link;      // the page's address; "" leaves the link inert
  double half_w = 95, half_h = 30;
  int label_slot = -1;   // the `spr_text` slot of its label

  void on_create() override;
  /// Presses are ignored until the link knows its page.
  void on_mt_press() override;
  /// 0 takes the page from `type` and the platform; 15 and 14 open it a frame later.
  void on_user(int n) override;
  void on_alarm(int n) override;
  void on_draw() override;
  tc::HitRect mt_bbox() const override;
};

// A legal page as one platform numbers it: the label's text slot and the page's path.
struct LegalPage {
  int slot;
  const char* path;
};
std::optional<LegalPage> legal_page(int os_type, int type);

// The web site the legal pages live on (a setting per build: iOS, every other platform).
std::string web_site_address(int os_type);

// Creation code of `rm_parental`.
void rm_parental_create();

}  // namespace parents
}  // namespace game
