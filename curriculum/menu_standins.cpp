/*
 * Provides simple versions of the parents' button, the info button and the age room, so that the
 * menu's exits work on their own. add_menu_standins registers the kinds and the room, and the
 * buttons then react to user events by changing rooms.
 */
#include "curriculum/menu_standins.h"

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/view.h"

namespace game {

namespace {
constexpr double kCornerScale = 0.8;
constexpr double kBelowTop = 70;

void go_if_present(int room) {
  // Without this check a press could ask for a room the game does not have; with it, the player
  // stays in the menu.
  if (tc::world().room(room)) room_goto_f(room);
}
}  // namespace

void obj_btnParental::on_create() {
  image_xscale = image_yscale = kCornerScale;
  sprite_index = loadSprite("menu/btn_parental.png", "spr_btn_parental");
}

void obj_btnParental::on_step() {
  obj_btn::on_step();
  y = global.view_y + kBelowTop;
}

void obj_btnParental::on_user(int n) {
  // Event 14 runs inside this call and changes the room; n is still 15 afterwards, so the next
  // line does not do it again.
  if (n == 15) event_user(14);
  if (n == 14) go_if_present(rm_parental);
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
  if (n == 15) go_if_present(rm_parental_info);
}

void obj_age_input_confirm::on_create() {
  btn_auto_align = 0;
  sprite_index = loadSprite("menu/btn_age_confirm.png", "spr_age_confirm");
}

void obj_age_input_confirm::on_user(int n) {
  if (n == 15) tc::world().goto_room(rm_menu);
}

void rm_age_input_standin_create() {
  setup_view();
  tc::create<obj_age_input_confirm>(287, 700, -1);
}

void add_menu_standins(tc::World& w) {
  // A kind the parents' area registered already is the real one and stays.
  for (const tc::KindInfo* k : {&obj_btnParental::kind_info(), &obj_btnInfo::kind_info(),
                                &obj_age_input_confirm::kind_info()}) {
    // Kinds are compared by name, so other versions must be registered before this call to take
    // precedence.
    if (!tc::find_kind(k->name)) tc::register_kind(*k);
  }
  if (!w.room(rm_age_input))
    w.add_room(tc::Room{"rm_age_input", rm_age_input, 575, 1024, rm_age_input_standin_create});
}

}  // namespace game
