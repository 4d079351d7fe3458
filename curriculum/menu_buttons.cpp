#include "curriculum/menu_buttons.h"

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/rooms.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_btnParental);
TC_REGISTER_KIND(obj_btnInfo);

namespace {
constexpr double kCornerScale = 0.8;
constexpr double kBelowTop = 70;
constexpr int kGateSuccess = 14;

ParentalGateOpener& gate_opener() {
  static ParentalGateOpener open;
  return open;
}

// A room the game does not have yet is no way out of the menu.
void go_if_present(int room) {
  if (tc::world().room(room)) room_goto_f(room);
}
}  // namespace

void set_parental_gate_opener(ParentalGateOpener open) { gate_opener() = std::move(open); }

void obj_btnParental::on_create() {
  image_xscale = image_yscale = kCornerScale;
  sprite_index = loadSprite("menu/btn_parental.png", "spr_btn_parental");
}

void obj_btnParental::on_step() {
  obj_btn::on_step();
  y = global.view_y + kBelowTop;
}

void obj_btnParental::on_user(int n) {
  if (n == kBtnAction) {
    // Without a gate the parents' room stays shut: a child must not walk in.
    if (gate_opener())
      gate_opener()(self(), kGateSuccess);
    else
      tc::debug_log("menu: no parental gate; the parents' button does nothing");
  }
  if (n == kGateSuccess) go_if_present(rm_parental);
}

void obj_btnInfo::on_create() {
  image_xscale = image_yscale = kCornerScale;
  sprite_index = loadSprite("menu/btn_info.png", "spr_btn_info");
}

void obj_btnInfo::on_step() {
  obj_btn::on_step();
  y = global.view_y + kBelowTop;
}

void obj_btnInfo::on_user(int n) {
  if (n == kBtnAction) go_if_present(rm_parental_info);
}

}  // namespace game
