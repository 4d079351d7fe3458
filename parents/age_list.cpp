/*
 * Lets the player pick a birth year on a scrolling drum and hands the resulting age to the age
 * window. A touch sets the speed while it is held; at release it is judged a tap or a flick,
 * turned into a travel, and fitted to a row by age_list_landing. From then on on_step alone moves
 * the drum until the speed is 0. The two buttons send their type back to the wheel as a user
 * event, and OK writes the age into the window before the wheel destroys itself.
 */
#include "parents/age_list.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "game/globals.h"
#include "kit/text_picture.h"
#include "parents/age_window.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "shell/draw_utils.h"
#include "shell/sprites.h"

namespace game {
inline namespace parents {

TC_REGISTER_KIND(obj_age_input_list);
TC_REGISTER_KIND(obj_age_input_btn);

namespace {
constexpr int kListDepth = -3;
constexpr int kButtonDepth = -4;
constexpr double kButtonDx = 85, kButtonDy = 155;
constexpr double kTapLimit = 10;
constexpr double kFastest = 90;
constexpr int kGrey = 8421504;
constexpr int kButtonTint = 15971142;
constexpr int kButtonQuietFrames = 5;
constexpr double kBackdropHalfW = 250, kBackdropHalfH = 450;
constexpr double kButtonHalfW = 80, kButtonHalfH = 35;
constexpr int kAgeFontSize = 44;

// The static lives inside the function, so it is built at first use and does not depend on the
// order in which other files' globals are set up.
std::function<int()>& year_source() {
  static std::function<int()> source;
  return source;
}

double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
double nearest_row(double offset) { return std::round(offset / kAgeRowPitch); }

void free_owned(int& picture) {
  if (picture != tc::kNoPicture) tc::renderer().free_picture(picture);
  picture = tc::kNoPicture;
}
}  // namespace

int current_year() {
  if (year_source()) return year_source()();
  // The device's own calendar: around New Year the local date is the one the adult sees.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// An empty function brings the device's calendar back, because current_year tests the source
// before calling it.
void set_year_source(std::function<int()> source) { year_source() = std::move(source); }

AgeListTexts age_list_texts(const std::string& lang) {
  if (lang == "de") return {"Jahr", "OK", "Abbrechen"};
  if (lang == "es") return {"Año", "OK", "Cancelar"};
  if (lang == "fr") return {"Année", "D'accord", "Annuler"};
  if (lang == "it") return {"Anno", "OK", "Annulla"};
  if (lang == "pl") return {"Rok", "OK", "Anuluj"};
  if (lang == "pt") return {"Ano", "OK", "Cancelar"};
  return {"Year", "OK", "Cancel"};
}

// In 2024 a first opening shows 2011 at row 13, "----" at row 14 and 2010 at row 15. A reopening
// has no blank row, so row 14 is 2010. OK in on_user must undo the same one-row shift.
std::string age_row_text(int row, bool first_choose, int year) {
  if (!first_choose || row < kBlankRow) return std::to_string(year - row);
  if (row == kBlankRow) return "----";
  return std::to_string(year - row + 1);
}

// The speed drops before the move, so a start speed of 2n travels n(n-1) units: 18 moves 16, 14
// and so on down to 2, 72 in all. The tap, flick and landing sums rely on this; a change to the
// slowing must be made in each of them.
double age_list_motion(double& speed) {
  if (speed == 0) return 0;
  const double next = speed - 2 * sign(speed);
  if (next == 0 || sign(next) != sign(speed)) {
    speed = 0;
    return 0;
  }
  speed = next;
  return next;
}

AgeTravel age_tap_travel(double shift) {
  // Rounds the tap to whole rows: 60 units below the centre becomes (60 + 40) / 80, cut to 1 row,
  // or 80 units. Anything nearer than 40 becomes 0.
  shift = std::trunc((shift + 40 * sign(shift)) / kAgeRowPitch) * kAgeRowPitch;
  const double s = sign(shift);
  AgeTravel a;
  // Finds the first travel t(t-1) that reaches the target. For 80 units it passes 72 at t = 9 and
  // stops at dist 90, t = 10; the overshoot is left to age_list_landing. With a target of 0 the
  // single pass leaves both values 0.
  do {
    a.dist += 2 * a.t;
    a.t += s;
  } while (std::fabs(a.dist) < std::fabs(shift));
  return a;
}

AgeTravel age_flick_travel(double offset, double speed) {
  const double release = std::clamp(speed, -kFastest, kFastest);
  AgeTravel a;
  a.t = std::trunc(release / 2);
  const double n = std::fabs(a.t);
  a.dist = (n - 1) * n * sign(a.t);
  // A flick too weak to change the nearest row is dropped. Speed 12 gives t = 6 and dist 30, which
  // from offset 1120 still rounds to row 14, so the drum merely settles back.
  if (nearest_row(offset + a.dist) == nearest_row(offset)) a = AgeTravel{};
  return a;
}

// Tries neighbouring start speeds while the miss e, the distance past a row, does not grow. With
// offset 1120, dist 90 and t 10 the miss is 10; t 9 travels 18 less and misses by -8; t 8 would
// miss by -24. The result is -8 with speed 18: the offset jumps to 1128 and coasts 72 units to
// 1200, exactly row 15.
AgeLanding age_list_landing(double offset, double dist, double t) {
  double e = std::fmod(offset + dist, kAgeRowPitch);
  if (e > kAgeRowPitch / 2) e -= kAgeRowPitch;
  const double es = sign(e);
  // With no travel the direction is forced to -1, so the search builds up a speed that runs back
  // against the miss toward the row.
  const double dir = t == 0 ? -1 : es * sign(t);
  double best = kAgeRowPitch, best_t = 0;
  while (std::fabs(best) >= std::fabs(e) && best != 0) {
    best = e;
    best_t = t;
    if (dir > 0) {
      t -= es;
      e -= 2 * t * dir;
    } else {
      e -= 2 * t * dir;
      t -= es;
    }
  }
  return {best, 2 * best_t};
}

// ---- the wheel ----

void obj_age_input_list::on_create() {
  md = 0;
  scr_spd = 0;
  space = kAgeRowPitch;
  age_list_set_start_year();
  scroll = 0;
  start_x = start_y = 0;
  wind_x_size = wind_y_size = 90;
  font = tc::renderer().create_font(kAgeFontSize);
  spr_window = loadSprite("UI/age/window.png", "spr_age_window");

  const AgeListTexts texts = age_list_texts(global.current_mod);
  text_year = tc::text_picture(texts.title, 60, tc::TextStyleCode::heading, 300);
  tc::Renderer& r = tc::renderer();
  // The labels hang from the buttons' inner edges: OK ends at its origin, Cancel starts there.
  int ok = tc::text_picture(texts.ok, 30, tc::TextStyleCode::heading, 300);
  if (const tc::PictureInfo* info = r.picture_info(ok))
    r.set_picture_origin(ok, info->width, info->yorigin);
  int cancel = tc::text_picture(texts.cancel, 30, tc::TextStyleCode::light, 300);
  if (const tc::PictureInfo* info = r.picture_info(cancel))
    r.set_picture_origin(cancel, 0, info->yorigin);

  const tc::Ref<obj_age_input_list> me = tc::ref_cast<obj_age_input_list>(self());
  btn_cancel = tc::create<obj_age_input_btn>(x - kButtonDx, y + kButtonDy, kButtonDepth);
  if (obj_age_input_btn* b = btn_cancel.get()) {
    b->type = 0;
    b->text = cancel;
    b->wheel = me;
  } else {
    // The button's cleanup frees a label once it holds one; without a button nobody else would, so
    // it is freed here.
    free_owned(cancel);
  }
  btn_ok = tc::create<obj_age_input_btn>(x + kButtonDx, y + kButtonDy, kButtonDepth);
  if (obj_age_input_btn* b = btn_ok.get()) {
    b->type = 1;
    b->text = ok;
    b->wheel = me;
  } else {
    free_owned(ok);
  }
}

void obj_age_input_list::age_list_set_start_year() {
  first_choose = 1;
  total_years = kFirstOpeningRows;
  age = kBlankRow;
  offset = age * kAgeRowPitch;
  max_offset = total_years * kAgeRowPitch;
  min_offset = 0;
}

void obj_age_input_list::age_list_set_start_year(int stored_age) {
  first_choose = 0;
  total_years = kReopeningRows;
  age = stored_age;
  offset = age * kAgeRowPitch;
  max_offset = total_years * kAgeRowPitch;
  min_offset = 0;
}

void obj_age_input_list::age_list_calc_spd(double dist, double t) {
  const AgeLanding l = age_list_landing(offset, dist, t);
  offset -= l.best;
  scr_spd = l.speed;
}

void obj_age_input_list::on_step() {
  if (md == 1) {
    // A touch rising 10 units in one frame gives speed 20, which moves the drum 18 below. A finger
    // held still gives 0, so a held drum does not coast.
    scr_spd = 2 * (prev_y - mt_mouse_y);
    if ((offset <= min_offset && scr_spd < 0) || (offset >= max_offset && scr_spd > 0))
      scr_spd = 0;
    prev_y = mt_mouse_y;
    // Once set, scroll stays 1 until the next press, so a drag that returns to its starting point
    // is still not taken for a tap.
    if (scroll == 0 && std::hypot(mt_mouse_x - start_x, mt_mouse_y - start_y) > kTapLimit)
      scroll = 1;
  }
  if (scr_spd != 0) {
    offset += age_list_motion(scr_spd);
    if (offset <= min_offset) {
      offset = min_offset;
      // A speed of 1 either way cannot survive the next loss of 2, so the drum stops on the end
      // row at the next step.
      scr_spd = sign(scr_spd);
    } else if (offset >= max_offset) {
      offset = max_offset;
      scr_spd = sign(scr_spd);
    }
  }
  age = static_cast<int>(nearest_row(offset));
}

void obj_age_input_list::on_mt_press() {
  if (md != 0) return;
  if (std::fabs(mt_mouse_x - x) > wind_x_size || std::fabs(mt_mouse_y - y) > wind_y_size + 10)
    return;
  md = 1;
  prev_y = mt_mouse_y;
  start_x = mt_mouse_x;
  start_y = mt_mouse_y;
  scroll = 0;
}

void obj_age_input_list::on_mt_global_release() {
  if (md == 0) return;
  md = 0;
  const AgeTravel a =
      scroll == 1 ? age_flick_travel(offset, scr_spd) : age_tap_travel(mt_mouse_y - y);
  age_list_calc_spd(a.dist, a.t);
}

void obj_age_input_list::on_user(int n) {
  if (n == 0) {
    tc::destroy(self());
    return;
  }
  if (n != 1) return;
  // OK is ignored while the drum is held or moving, since age is then only the row passing by, and
  // while a first opening still rests on the blank row.
  if (md == 1 || scr_spd != 0 || (first_choose == 1 && age == kBlankRow)) return;
  int chosen = age;
  // Rows past the blank one stand one too high: row 15 of a first opening is age 14. Rows before
  // it already equal the age.
  if (first_choose == 1 && chosen > kBlankRow) chosen -= 1;
  if (tc::Ref<obj_age_input_window> w = tc::world().first<obj_age_input_window>()) {
    w->age = chosen;
    w->start = 0;
  }
  tc::destroy(self());
}

void obj_age_input_list::on_draw() {
  tc::Renderer& r = tc::renderer();
  r.fill_rect(x - kBackdropHalfW, y - kBackdropHalfH, x + kBackdropHalfW, y + kBackdropHalfH,
              kGrey, 0.6);
  if (r.picture_exists(spr_window)) r.draw_sprite(spr_window, 0, x, y);
  if (r.picture_exists(text_year)) r.draw_sprite(text_year, 0, x, y - 180);

  clip_to_rect(x - 90, y - 75, x + 90, y + 105, 20);
  r.set_font(font);
  r.set_text_align(tc::HAlign::Centre, tc::VAlign::Middle);
  const int year = current_year();
  for (int i = -2; i <= 2; ++i) {
    const int row = age + i;
    if (row < 0 || row > total_years) continue;
    // The row whose position equals offset lands on y; a growing offset moves the rows up and
    // brings earlier years to the centre.
    r.draw_text(x, y + row * kAgeRowPitch - offset, age_row_text(row, first_choose == 1, year),
                1, 1, 0, i == 0 ? tc::kBlack : kGrey);
  }
  r.reset_shader();
  r.set_font(tc::kDefaultFont);
  r.set_text_align(tc::HAlign::Left, tc::VAlign::Top);
  r.draw_line(x - 70, y - 41, x + 68, y - 41, 4, tc::kBlack);
  r.draw_line(x - 70, y + 40, x + 68, y + 40, 4, tc::kBlack);
}

void obj_age_input_list::on_destroy() {
  tc::destroy(btn_cancel);
  tc::destroy(btn_ok);
}

void obj_age_input_list::on_cleanup() { free_owned(text_year); }

tc::HitRect obj_age_input_list::mt_bbox() const {
  return {x - kBackdropHalfW, y - kBackdropHalfH, x + kBackdropHalfW, y + kBackdropHalfH};
}

// ---- its buttons ----

void obj_age_input_btn::on_create() {
  mt_enable = 0;
  alarm[0] = kButtonQuietFrames;
}

void obj_age_input_btn::on_alarm(int n) {
  if (n == 0) mt_enable = 1;
}

void obj_age_input_btn::on_mt_press() {
  if (md != 0) return;
  md = 1;
  // The type doubles as the event number that on_user expects, so changing one means changing the
  // other.
  tc::world().event_user(wheel, type);
}

void obj_age_input_btn::on_mt_global_release() { md = 0; }

void obj_age_input_btn::on_draw() {
  tc::Renderer& r = tc::renderer();
  if (!r.picture_exists(text)) return;
  // The buttons stand 85 either side of the wheel, so Cancel's label starts 130 left of its centre
  // and OK's ends 130 right of it.
  r.draw_sprite(text, 0, x - 45 + 90 * type, y - 2, image_xscale, image_yscale, 0, kButtonTint,
                image_alpha);
}

void obj_age_input_btn::on_cleanup() { free_owned(text); }

tc::HitRect obj_age_input_btn::mt_bbox() const {
  return {x - kButtonHalfW, y - kButtonHalfH, x + kButtonHalfW, y + kButtonHalfH};
}

}  // namespace parents
}  // namespace game
