/*
 * Asks a small sum or difference and lets the requester go on only when the right digit is
 * pressed. captcha() creates the panel, whose creation hook picks the question, adds the tap
 * locker, the close button and four digit buttons, and points them back at the panel. They all
 * report through the panel's user events: a digit button stores its digit and raises event 3,
 * which turns into 2 or 1, while the locker, the close button and the back key lead straight to 1.
 * Events 1 and 2 notify the requester first, if it asked for that event, and then destroy the
 * gate.
 */
#include "parents/captcha.h"

#include <algorithm>
#include <string>

#include "game/globals.h"
#include "kit/text_picture.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "shell/analytics.h"
#include "shell/sprites.h"
#include "shell/view.h"
#include "shell/voice.h"

namespace game {
inline namespace parents {

TC_REGISTER_KIND(obj_captcha);
TC_REGISTER_KIND(obj_capBtn);

namespace {
constexpr double kCloseInset = 15;
constexpr double kFirstButtonDx = -180, kButtonPitch = 120, kButtonsDy = 70;
constexpr int kOptionCount = 4;
constexpr int kOperandSize = 84;
constexpr int kButtonDigitSize = 64;

// The caller owns the returned picture and releases it through free_owned, as both cleanup hooks
// do.
int digit_picture(int digit, int size) {
  return tc::text_picture(std::to_string(digit), size, tc::TextStyleCode::heading, 0);
}

// Resets the handle too, so a second call does nothing and set_digit can call it before there is a
// picture.
void free_owned(int& picture) {
  if (picture != tc::kNoPicture) tc::renderer().free_picture(picture);
  picture = tc::kNoPicture;
}

void draw_picture(int picture, double x, double y, double xs = 1, double ys = 1) {
  if (picture == tc::kNoPicture || !tc::renderer().picture_exists(picture)) return;
  tc::renderer().draw_sprite(picture, 0, x, y, xs, ys);
}

// Everything a gate is made of goes, whichever gate closes.
void take_down_gates() {
  tc::World& w = tc::world();
  w.for_each<obj_captcha>([&](obj_captcha& c) {
    w.destroy(c.ist);
    w.destroy(c.istt);
    w.destroy(c.self());
  });
  w.for_each<obj_capBtn>([&](obj_capBtn& b) { w.destroy(b.self()); });
}
}  // namespace

CaptchaQuestion captcha_question() {
  tc::Random& r = tc::rng();
  CaptchaQuestion q;
  q.adding = static_cast<int>(r.int_range(0, 1));
  // Starting from the largest number keeps both operands and the answer between 1 and 9. With c =
  // 7 and b = 3, a is 4, which gives 4 + 3 = 7 or 7 - 3 = 4; b stops at c - 1 so that a is at
  // least 1.
  const int c = static_cast<int>(r.int_range(2, 9));
  const int b = static_cast<int>(r.int_range(1, c - 1));
  const int a = c - b;
  if (q.adding == 1) {
    q.num1 = a;
    q.num2 = b;
    q.num3 = c;
  } else {
    q.num1 = c;
    q.num2 = b;
    q.num3 = a;
  }
  return q;
}

std::vector<int> captcha_options(int answer) {
  tc::Random& r = tc::rng();
  // The answer goes in first, so it is always among the options; the loop then redraws any digit
  // that is already present.
  std::vector<int> list{answer};
  while (static_cast<int>(list.size()) < kOptionCount) {
    int d = 0;
    do {
      d = static_cast<int>(r.int_range(0, 9));
    } while (std::find(list.begin(), list.end(), d) != list.end());
    list.push_back(d);
  }
  r.shuffle(list);
  r.shuffle(list);
  return list;
}

void captcha(tc::InstRef requester, int ev, int wr_ev) {
  tc::Ref<obj_captcha> gate = tc::create<obj_captcha>(kCaptchaX, kCaptchaY, kCaptchaDepth);
  if (obj_captcha* g = gate.get()) {
    // These are set after creation because on_create resets all three.
    g->obj = requester;
    g->ev = ev;
    g->wr_ev = wr_ev;
  }
}

// ---- the gate ----

void obj_captcha::on_create() {
  track_back_key = true;
  sprite_index = loadSprite("UI/captcha/shorts_general_substrate_2.png", "spr_dlg_captcha");
  loadSprite("UI/captcha/figure_0_10.png", "spr_captcha_question");
  loadSprite("UI/captcha/figure_0_11.png", "spr_captcha_equals");
  loadSprite("UI/captcha/figure_0_12.png", "spr_captcha_plus");
  loadSprite("UI/captcha/figure_0_13.png", "spr_captcha_minus");
  image_xscale = image_yscale = 1;
  depth = kCaptchaDepth;
  obj = tc::InstRef();
  ev = -1;
  wr_ev = -1;

  ist = tc::create<tc::ScreenLocker>(0, y, kCaptchaLockerDepth);
  if (ist) {
    ist->obj = self();
    ist->ev = 1;
  }
  // Needs the panel sprite loaded above. The close button goes 15 units in from the panel's top
  // right corner, or to the gate's own position when the box is empty.
  const tc::HitRect panel = mt_bbox();
  const double close_x = panel.empty() ? x : panel.right - kCloseInset;
  const double close_y = panel.empty() ? y : panel.top + kCloseInset;
  istt = tc::create<obj_btn_close>(close_x, close_y, kCaptchaButtonDepth);
  if (istt) {
    istt->obj = self();
    istt->ev = 1;
  }

  const CaptchaQuestion q = captcha_question();
  adding = q.adding;
  num1 = q.num1;
  num2 = q.num2;
  num3 = q.num3;
  spr_num1 = digit_picture(num1, kOperandSize);
  spr_num2 = digit_picture(num2, kOperandSize);

  const std::vector<int> options = captcha_options(num3);
  for (int i = 0; i < kOptionCount; ++i) {
    // The offsets are -180, -60, 60 and 180, which centres the four buttons on the panel.
    const double bx = x + kFirstButtonDx + kButtonPitch * i;
    tc::Ref<obj_capBtn> b =
        tc::create<obj_capBtn>(bx - global.view_x, y + kButtonsDy, kCaptchaButtonDepth);
    if (obj_capBtn* p = b.get()) {
      p->gate = tc::ref_cast<obj_captcha>(self());
      p->set_digit(options[i]);
      fix_pos(*p);
    }
  }
  otvet = -1;
}

void obj_captcha::on_user(int n) {
  switch (n) {
    case 1:
      if (wr_ev >= 0) tc::world().event_user(obj, wr_ev);
      stop_voice_lines();
      take_down_gates();
      break;
    case 2:
      tc::world().event_user(obj, ev);
      take_down_gates();
      break;
    case 3:
      // num3 lies between 1 and 9 and otvet starts at -1, so event 3 without a pressed digit
      // counts as wrong.
      if (otvet == num3) {
        send_event_1st("other", "pc_captcha", "solve", "1");
        event_user(2);
      } else {
        send_event_1st("other", "pc_captcha", "solve", "0");
        event_user(1);
      }
      break;
    default:
      break;
  }
}

void obj_captcha::on_back_key() { event_user(1); }

void obj_captcha::on_draw() {
  draw_picture(sprite_index, x, y);
  draw_picture(spr_num1, x - 144, y - 49);
  draw_picture(named_picture(adding ? "spr_captcha_plus" : "spr_captcha_minus"), x - 76, y - 49);
  draw_picture(spr_num2, x - 11, y - 49);
  draw_picture(named_picture("spr_captcha_equals"), x + 70, y - 50);
  draw_picture(named_picture("spr_captcha_question"), x + 140, y - 50);
}

void obj_captcha::on_cleanup() {
  free_owned(spr_num1);
  free_owned(spr_num2);
}

tc::HitRect obj_captcha::mt_bbox() const { return tc::picture_hit_rect(sprite_index, *this); }

// ---- an answer button ----

void obj_capBtn::on_create() {
  btn_auto_align = 0;
  sprite_index = loadSprite("UI/captcha/shorts_general_figure.png", "spr_btn_captcha");
}

void obj_capBtn::set_digit(int digit) {
  num = digit;
  ind = digit;
  free_owned(spr_digit);
  spr_digit = digit_picture(digit, kButtonDigitSize);
}

void obj_capBtn::on_end_step() { fix_pos(*this); }

void obj_capBtn::on_user(int n) {
  if (n != kBtnAction) return;
  obj_captcha* g = gate.get();
  if (!g) return;
  // The digit must be stored before event 3 compares it. That event also destroys this button
  // along with the gate, so nothing that uses the button should follow.
  g->otvet = num;
  g->event_user(3);
}

void obj_capBtn::on_draw() {
  obj_btn::on_draw();
  // The digit takes the button's scale, so the two change size together.
  draw_picture(spr_digit, x - 3, y - 2, image_xscale, image_yscale);
}

void obj_capBtn::on_cleanup() { free_owned(spr_digit); }

}  // namespace parents
}  // namespace game
