#pragma once
// The parental gate: one random one-digit sum or difference and four answer buttons. A right
// answer runs the requester's success event; a wrong one, the close button, a tap beside the
// gate or the back key close it. Each opening takes exactly one answer.
#include <vector>

#include "kit/screen_locker.h"
#include "kit/touchable.h"
#include "shell/buttons.h"
#include "shell/shell_buttons.h"

namespace game {
// The parents' area keeps its kinds in a namespace of its own, so a stand-in of the same name
// elsewhere in the game never shares a symbol with them; code still names them game::obj_...
inline namespace parents {

inline constexpr double kCaptchaX = 284, kCaptchaY = 512;
inline constexpr int kCaptchaDepth = -100;
inline constexpr int kCaptchaLockerDepth = -99;
inline constexpr int kCaptchaButtonDepth = -101;

// The question a gate asks.
struct CaptchaQuestion {
  int adding = 1;  // 1 sum, 0 difference
  int num1 = 0, num2 = 0;
  int num3 = 0;    // the answer
};

// A fresh question and its four options (the answer among three other distinct digits,
// shuffled), drawn from the run's generator.
CaptchaQuestion captcha_question();
std::vector<int> captcha_options(int answer);

// The gate panel. It takes the taps that land on the panel between its buttons, so only a tap
// outside the panel reaches the screen locker and closes the gate.
class obj_captcha : public tc::Touchable, public tc::BackKeyListener {
  TC_KIND(obj_captcha, tc::Touchable)

 public:
  tc::InstRef obj;   // the requester
  int ev = -1;       // the requester's user event for a right answer
  int wr_ev = -1;    // the requester's user event for every other closing; -1 none
  int adding = 1;
  int num1 = 0, num2 = 0;
  int num3 = 0;
  int otvet = -1;    // the pressed answer's digit
  tc::Ref<tc::ScreenLocker> ist;
  tc::Ref<obj_btn_close> istt;
  int spr_num1 = tc::kNoPicture, spr_num2 = tc::kNoPicture;  // the operands, owned

  void on_create() override;
  /// 1 closes without success, 2 succeeds, 3 judges `otvet`.
  void on_user(int n) override;
  void on_back_key() override;
  void on_draw() override;
  void on_cleanup() override;
  tc::HitRect mt_bbox() const override;
};

// One answer button; keeps its place from the visible area's left edge.
class obj_capBtn : public obj_btn {
  TC_KIND(obj_capBtn, obj_btn)

 public:
  int num = 0;  // its digit
  int ind = 0;  // the digit picture's frame: the digit
  tc::Ref<obj_captcha> gate;
  int spr_digit = tc::kNoPicture;  // owned

  void on_create() override;
  void on_end_step() override;
  void on_user(int n) override;
  void on_draw() override;
  void on_cleanup() override;
  void set_digit(int digit);
};

// Opens the gate for a requester: `ev` on a right answer, `wr_ev` (when 0 or more) on any
// other closing.
void captcha(tc::InstRef requester, int ev, int wr_ev = -1);
// The same, under the name the menu's parents' button calls.
inline void open_parental_gate(tc::InstRef requester, int ev, int wr_ev = -1) {
  captcha(requester, ev, wr_ev);
}

}  // namespace parents
}  // namespace game
