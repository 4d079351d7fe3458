/*
 * Runs the age gate room, from the prompt to the return to the menu. The window holds the shared
 * state: start says whether a year is still missing, and age is filled in by the wheel when its OK
 * is accepted. The confirm button reads both after its press dip, either opening the wheel or
 * passing the age on and leaving the room. Sound is paused when the window is created and resumed
 * only on that successful path. Destroying the window takes the wheel, the button and the link
 * with it.
 */
#include "parents/age_window.h"

#include <algorithm>
#include <cmath>

#include "game/globals.h"
#include "kit/text_picture.h"
#include "parents/age_input_controller.h"
#include "parents/age_list.h"
#include "parents/parental_room.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "game/rooms.h"
#include "shell/analytics.h"
#include "shell/buttons.h"
#include "shell/sprites.h"
#include "shell/view.h"

namespace game {
inline namespace parents {

TC_REGISTER_KIND(obj_age_input_window);
TC_REGISTER_KIND(obj_age_input_confirm);
TC_REGISTER_KIND(obj_age_input_link);

namespace {
constexpr int kWindowDepth = -1;
constexpr int kPartsDepth = -2;
constexpr int kWheelDepth = -3;
constexpr double kConfirmDy = 140;
constexpr double kLinkInset = 20;
constexpr double kMaskHalfW = 250, kMaskHalfH = 450;
constexpr double kBlinkStep = 0.2;
constexpr int kAdultAge = 14;
constexpr int kAgeFontSize = 44;

void free_owned(int& picture) {
  if (picture != tc::kNoPicture) tc::renderer().free_picture(picture);
  picture = tc::kNoPicture;
}

template <class T>
void destroy_all() {
  tc::World& w = tc::world();
  w.for_each<T>([&](T& i) { w.destroy(i.self()); });
}
}  // namespace

// A language without an entry gets English. The pointers refer to string literals, so they stay
// valid after the call.
AgeWindowTexts age_window_texts(const std::string& lang) {
  if (lang == "de")
    return {"Bevor Ihre Kinder anfangen zu spielen, benötigen wir einen Erwachsenen, um die "
            "entsprechenden Einstellungen vorzunehmen. Bitte wählen Sie Ihr Geburtsjahr aus, um "
            "Ihren Status als Erwachsener zu bestätigen.",
            "Bestätigen", "Datenschutzerklärung"};
  if (lang == "es")
    return {"Antes de que sus hijos comiencen a jugar, necesitamos que un adulto configure la "
            "configuración apropiada. Por favor, seleccione su año de nacimiento para confirmar "
            "su estatus de adulto.",
            "Confirmar", "Políticas de privacidad"};
  if (lang == "fr")
    return {"Avant que vos enfants commencent à jouer, nous avons besoin qu'un adulte configure "
            "les paramètres appropriés. Veuillez sélectionner votre année de naissance pour "
            "confirmer votre statut d'adulte.",
            "Confirmer", "Politique de confidentialité"};
  if (lang == "it")
    return {"Prima che i tuoi figli inizino a giocare, richiediamo che un adulto configuri "
            "l'impostazione appropriata. Seleziona il tuo anno di nascita per confermare il tuo "
            "status di adulto.",
            "Conferma", "Informativa privacy"};
  if (lang == "pl")
    return {"Zanim Twoje dzieci zaczną grać, wymagamy, aby dorosły skonfigurował odpowiednie "
            "ustawienia. Proszę wybrać rok urodzenia, aby potwierdzić swój status dorosłego.",
            "Potwierdź", "Polityka prywatności"};
  if (lang == "pt")
    return {"Antes de seus filhos começarem a jogar, precisamos que um adulto configure a "
            "configuração apropriada. Por favor, selecione seu ano de nascimento para confirmar "
            "seu status de adulto.",
            "Confirmar", "Política de privacidade"};
  return {"Before your kids begin playing, we require an adult to configure the appropriate "
          "setting. Please select your birth year to confirm your status as an adult.",
          "Confirm", "Privacy policy"};
}

// The page has a different path form on iOS than on the other systems; the site part comes from
// web_site_address for the same system type.
std::string age_privacy_address(int os_type) {
  return web_site_address(os_type) +
         (os_type == tc::kOsIos ? "/privacy-policy/" : "/privacy-policy.html");
}

void rm_age_input_create() {
  setup_view();
  tc::create<obj_age_input_window>(kAgeWindowX, kAgeWindowY, kWindowDepth);
}

// ---- the window ----

void obj_age_input_window::on_create() {
  tc::audio().pause_all();
  send_event("ads_counter", "age_gate", "age_request");
  press = 0;
  start = 1;
  blink_c = 0;
  age = 0;
  wind_x_size = 150;
  wind_y_size = 100;
  font = tc::renderer().create_font(kAgeFontSize);
  spr_select = loadSprite("UI/age/select.png", "spr_age_select");

  const AgeWindowTexts texts = age_window_texts(global.current_mod);
  text_str = tc::text_picture(texts.prompt, 30, tc::TextStyleCode::ordinary, 500);
  // The label belongs to this function until the confirm button takes it over; if no button was
  // made, it is freed below.
  int label = tc::text_picture(texts.confirm, 30, tc::TextStyleCode::ordinary, 300);

  tc::Ref<obj_age_input_confirm> confirm =
      tc::create<obj_age_input_confirm>(x, y + kConfirmDy, kPartsDepth);
  if (obj_age_input_confirm* c = confirm.get())
    c->text = label;
  else
    free_owned(label);

  // The link is created at x 0 because its width is unknown until link_init has drawn the label. A
  // picture 201 wide then gives a half width of 100 and an x 120 units from the view's left edge.
  tc::Ref<obj_age_input_link> link =
      tc::create<obj_age_input_link>(0, global.view_y + kLinkInset, kPartsDepth);
  if (obj_age_input_link* l = link.get()) {
    l->link_init(texts.privacy);
    const double half = std::trunc(tc::renderer().picture_width(l->sprite_index) / 2.0);
    l->x = global.view_x + kLinkInset + half;
  }
}

void obj_age_input_window::open_wheel() {
  tc::Ref<obj_age_input_list> wheel = tc::create<obj_age_input_list>(x, y, kWheelDepth);
  // The wheel's on_create has already set up a first opening, so the stored age has to be applied
  // after creation. Age 30 puts the drum at offset 2400, without the blank row.
  if (start == 0)
    if (obj_age_input_list* w = wheel.get()) w->age_list_set_start_year(age);
}

void obj_age_input_window::on_step() {
  // The phase grows by 0.2 radians a step, so one pulse takes about 31 steps. It stops growing
  // once a year is chosen, when on_draw shows the frame at full strength.
  if (start == 1) blink_c += kBlinkStep;
}

void obj_age_input_window::on_mt_press() {
  if (press != 0) return;
  // The hit area from mt_bbox covers the whole panel; only a press within 150 by 100 units of the
  // centre opens the wheel.
  if (std::fabs(mt_mouse_x - x) > wind_x_size || std::fabs(mt_mouse_y - y) > wind_y_size) return;
  press = 1;
  open_wheel();
}

void obj_age_input_window::on_mt_global_release() { press = 0; }

void obj_age_input_window::on_draw() {
  tc::Renderer& r = tc::renderer();
  r.fill_rect(x - kMaskHalfW, y - kMaskHalfH, x + kMaskHalfW, y + kMaskHalfH, tc::kWhite);
  r.draw_line(x - 80, y - 51, x + 78, y - 51, 5, tc::kBlack);
  r.draw_line(x - 80, y + 50, x + 78, y + 50, 5, tc::kBlack);
  if (r.picture_exists(spr_select))
    r.draw_sprite(spr_select, 0, x, y, 1, 1, 0, tc::kWhite,
                  start == 1 ? 0.5 + 0.5 * std::sin(blink_c) : 1);
  if (r.picture_exists(text_str)) r.draw_sprite(text_str, 0, x, y - 220, 1, 1, 0, tc::kBlack);
  r.set_font(font);
  r.set_text_align(tc::HAlign::Centre, tc::VAlign::Middle);
  // The age stored by the wheel is already free of the blank-row shift, so a plain subtraction
  // gives the year that was picked: age 14 in 2024 shows 2010.
  r.draw_text(x, y, start == 1 ? std::string("----") : std::to_string(current_year() - age), 1, 1,
              0, tc::kBlack);
  r.set_font(tc::kDefaultFont);
  r.set_text_align(tc::HAlign::Left, tc::VAlign::Top);
}

void obj_age_input_window::on_destroy() {
  destroy_all<obj_age_input_list>();
  destroy_all<obj_age_input_confirm>();
  destroy_all<obj_age_input_link>();
}

void obj_age_input_window::on_cleanup() { free_owned(text_str); }

tc::HitRect obj_age_input_window::mt_bbox() const {
  return {x - kMaskHalfW, y - kMaskHalfH, x + kMaskHalfW, y + kMaskHalfH};
}

// ---- the confirm button ----

void obj_age_input_confirm::on_create() {
  sprite_index = loadSprite("UI/age/button.png", "spr_age_button");
}

void obj_age_input_confirm::on_mt_press() {
  if (btn_frozen == 1) return;
  if (btn_pos == 0) {
    // A position other than 0 is what starts the dip in on_step. The scale is remembered first so
    // that the end of the dip can restore it exactly.
    btn_pos = btn_delta_pos;
    btn_start_scale = image_xscale;
    btn_end_scale = image_xscale * obj_btn::kDipDepth;
    btn_frozen = 1;
  }
  set_buttons_enabled(0, this);
}

void obj_age_input_confirm::on_step() {
  if (btn_pos == 0) return;
  // The position runs from 0.1 to 1 and the scale follows a V: with scales 1 and 0.95 it is 0.98
  // at position 0.2, 0.95 at 0.5 and 1 again at the end.
  btn_pos = std::min(1.0, btn_pos + btn_delta_pos);
  const double s =
      btn_end_scale + (btn_start_scale - btn_end_scale) * std::fabs(2 * btn_pos - 1);
  image_xscale = image_yscale = s;
  // Adding 0.1 repeatedly can end a hair below 1, so an exact comparison could cost another step.
  if (tc::approx_ge(btn_pos, 1)) {
    btn_pos = 0;
    image_xscale = image_yscale = btn_start_scale;
    set_buttons_enabled(1, nullptr);
    btn_frozen = 0;
    // This comes last, with the button already back at rest: confirm may destroy the window, which
    // destroys this button too.
    confirm();
  }
}

void obj_age_input_confirm::confirm() {
  tc::Ref<obj_age_input_window> window = tc::world().first<obj_age_input_window>();
  obj_age_input_window* w = window.get();
  if (!w) return;
  // Without a year the button acts as a second way to the wheel. The existence test keeps repeated
  // presses from stacking one wheel on another.
  if (w->start != 0) {
    if (!tc::exists<obj_age_input_list>()) w->open_wheel();
    return;
  }
  const int age = w->age;
  tc::consent().set_age(age);
  send_event("ads_counter", "age_gate", "age_input", age);
  // Age 14 reports "1" and 13 reports "0". Both go on to the menu; the limit affects this event
  // alone.
  send_event("ads_counter", "age_gate", "adult", age >= kAdultAge ? "1" : "0");
  tc::audio().resume_all();
  tc::renderer().set_font(tc::kDefaultFont);
  // The controller knows which room to return to. Without one the menu is used directly, so the
  // player is not left in this room.
  if (tc::Ref<obj_age_input_controller> c = tc::world().first<obj_age_input_controller>()) {
    c->return_to_menu();
  } else {
    tc::debug_log("age gate: no age-gate controller; back to the menu");
    tc::world().goto_room(rm_menu);
  }
  // The window goes last, since its on_destroy also removes the button whose method is running;
  // neither may be used after this.
  tc::destroy(window);
}

void obj_age_input_confirm::on_draw() {
  tc::Renderer& r = tc::renderer();
  if (r.picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tc::kWhite, image_alpha);
  if (r.picture_exists(text))
    r.draw_sprite(text, 0, x, y, image_xscale, image_yscale, 0, tc::kBlack, image_alpha);
}

// Repeats the enabling call from the end of the dip, so a button destroyed halfway through does
// not leave the others disabled.
void obj_age_input_confirm::on_destroy() { set_buttons_enabled(1, nullptr); }

void obj_age_input_confirm::on_cleanup() { free_owned(text); }

// ---- the privacy link ----

void obj_age_input_link::on_create() {
  text.clear();
  link = age_privacy_address(global.os_type);
  color = 16762734;
  md = 0;
}

void obj_age_input_link::link_init(const std::string& label) {
  text = label;
  // The old picture is freed first, so the label can be set again without losing track of one.
  free_owned(sprite_index);
  sprite_index = tc::text_picture(label, 20, tc::TextStyleCode::link, 300);
}

void obj_age_input_link::on_mt_press() {
  // One touch opens the page once; md blocks further presses until the release clears it.
  if (md != 0) return;
  md = 1;
  send_event("ads_counter", "age_gate", "policy_link");
  tc::os_services().open_url(link);
}

void obj_age_input_link::on_mt_global_release() { md = 0; }

void obj_age_input_link::on_draw() {
  tc::Renderer& r = tc::renderer();
  if (r.picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, color, image_alpha);
}

// Here sprite_index is a picture drawn by link_init and owned by the link, unlike the confirm
// button, whose owned picture is text.
void obj_age_input_link::on_cleanup() { free_owned(sprite_index); }

}  // namespace parents
}  // namespace game
