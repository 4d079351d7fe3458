/*
 * Sets up and judges the claw game: the controller builds the toys, the panel and the claw, and
 * each toy carries its own colour, clipping and fall. The controller fills in a toy's name and
 * colour and then sends the set-up event, which loads the toy and marks it in cur_color if it
 * matches the target. Once the panel is enabled the claw does the work, and it sends the fall
 * event to the toy it drops. The end of that fall path calls toy_landed, which copies cur_color
 * into win, and the drawing then shows the matching sign.
 */
#include "shorts/short_58/short_58.h"

#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/real.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/draw_utils.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(58, obj_short_58_contr);
TC_REGISTER_KIND(obj_short_58_toy);

namespace {

void clip_to(const Short58Rect& r) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  clip_to_rect(fw.g_x + r.left * s, fw.g_y + r.top * s, fw.g_x + r.right * s,
               fw.g_y + r.bottom * s, 1);
}

}  // namespace

obj_short_58_contr* short_58_controller() {
  return tc::world().first<obj_short_58_contr>().get();
}

// ---- controller ----

std::string obj_short_58_contr::intro() { return "shorts_g58_p1_" + global.short_color_name; }
std::string obj_short_58_contr::hint() { return "shorts_g58_p2_" + global.short_color_name; }

void obj_short_58_contr::on_create() {
  open_short("hvatalka", 1, 1);
  win = -1;
  intro_line = intro();
  task_start = TaskStart::unconditional;
  hint_from_intro = true;
  hint_repeat_seconds = kShort58HintSeconds;
  spr_bg = loadSprite("shorts/short_58/59_bg.png", "spr_short_58_bg");
  spr_desk = loadSprite("shorts/short_58/desk.png", "spr_short_58_desk");
  spr_win = loadSprite("shorts/short_58/win.png", "spr_short_58_win");
  spr_loss = loadSprite("shorts/short_58/loss.png", "spr_short_58_loss");

  make_colors_list(3, 1);
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (int i = 0; i < kShort58Toys; ++i) coord_toys[i] = fw.g_x + kShort58ToyX[i] * s;
  // Five names are shuffled for four toys, so one animal sits out each round. The toys array has
  // room for all five, though only the first four are used.
  std::vector<std::string> names(kShort58ToyNames.begin(), kShort58ToyNames.end());
  tc::rng().shuffle(names);
  std::copy(names.begin(), names.end(), toys.begin());

  for (int i = 0; i < kShort58Toys; ++i) {
    auto t = tc::create<obj_short_58_toy>(coord_toys[i], fw.g_y + kShort58ToyY * s,
                                          kShort58ToyDepth);
    if (!t) continue;
    // Name and colour must be in place before the set-up event, which builds the file name from
    // one and tints the skeleton with the other.
    t->toy_name = toys[i];
    // Too few colours to choose from leaves a toy in the target colour.
    t->color = static_cast<size_t>(i) < colors_list.size() ? colors_list[i] : global.short_color;
    t->event_user(kShort58ToySetUp);
  }
  panel = tc::create<obj_short_58_mask>(fw.g_x, fw.g_y + kShort58PanelY * s, kShort58SceneDepth);
  claw = tc::create<obj_short_58_hvatalka>(fw.g_x, fw.g_y - kShort58ClawStart * s,
                                           kShort58SceneDepth);
  create_hand(s, 1);
}

void obj_short_58_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg, /*double_size=*/true);
}

void obj_short_58_contr::on_draw_end() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Renderer& r = tc::renderer();
  if (picture_exists(spr_desk))
    r.draw_sprite(spr_desk, 0, fw.g_x + kShort58DeskX * s, fw.g_y + kShort58DeskY * s, 0.5 * s,
                  0.5 * s);
  // While win is -1 no sign is chosen, so the machine shows none until a toy has landed.
  const int sign = win == 1 ? spr_win : win == 0 ? spr_loss : tc::kNoPicture;
  if (sign != tc::kNoPicture && picture_exists(sign))
    r.draw_sprite(sign, 0, fw.g_x, fw.g_y + kShort58SignY * s, 0.5 * s, 0.5 * s);
}

void obj_short_58_contr::enable_play_objects() {
  if (obj_short_58_mask* p = panel.get()) p->mt_enable = 1;
}

obj_short_58_toy* obj_short_58_contr::target_toy() const {
  obj_short_58_toy* found = nullptr;
  tc::for_each<obj_short_58_toy>([&](obj_short_58_toy& t) {
    if (!found && t.cur_color == 1) found = &t;
  });
  return found;
}

// Without a toy in the target colour there is nothing to point at and no hint is given. The hand
// is mirrored for a toy at or right of the centre, so it is set before the call that shows it.
void obj_short_58_contr::idle_hint() {
  obj_short_58_toy* t = target_toy();
  if (!t) return;
  const double s = global.g_scale;
  if (obj_short_hand_help* h = hand.get())
    h->image_xscale = tc::approx_ge(t->x, framework_global().g_x) ? -s : s;
  call_short_help_hand(hint(), t->x, t->y - 20);
}

// Only the first landing counts, since win leaves -1 here and doesn't return to it. The toy's flag
// serves as result and as score: 1 for the target colour, 0 for any other.
void obj_short_58_contr::toy_landed(const obj_short_58_toy& toy) {
  if (win != -1) return;
  win = toy.cur_color;
  f_koef = toy.cur_color;
  snd(toy.cur_color == 1 ? snd_short_58_win : snd_short_58_loss);
  event_user(kUserGameOver);
}

// ---- toy ----

void obj_short_58_toy::on_user(int n) {
  if (n == kShort58ToySetUp) {
    const std::string file = "shorts/short_58/" + toy_name + ".json";
    sprite_index = load_sprite("spr_short_58_" + toy_name, file);
    // If the loaded picture isn't a skeleton, a fallback skeleton stands in, so the tinting and
    // animations below still have something to work on.
    if (!is_skeleton_sprite(sprite_index)) tc::set_skeleton(*this, tc::fallback_skeleton(file));
    const double s = global.g_scale;
    // All toys but the crocodile are mirrored. Code that resizes a toy must therefore keep the
    // sign of image_xscale, as the claw's throw does.
    image_xscale = toy_name == "croco" ? s : -s;
    image_yscale = s;
    // Recorded before anything moves the toy, because the claw uses it as the lowest height a
    // lifted toy may hang at.
    start_y = y;
    if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
      // Only slots with "slot" in their name take the toy's colour; the others keep their own.
      for (const std::string& slot : sk->slot_names())
        if (slot.find("slot") != std::string::npos) sk->set_slot_colour(slot, color, 1);
    }
    cur_color = same_colour(color, global.short_color) ? 1 : 0;
    play_animation(*this, "idle");
  } else if (n == kShort58ToyFall) {
    const FrameworkGlobals& fw = framework_global();
    // At scale 1 a thrown toy has been raised to about g_y - 152. A target toy then falls 172
    // units to g_y + 20, about 29 steps at speed 6, and any other falls 102 units to g_y - 50, 17
    // steps.
    const double end = cur_color == 1 ? fw.g_y + kShort58WinFallEnd
                                      : fw.g_y + kShort58LossFallEnd * global.g_scale;
    tc::Path p;
    p.add_point(x, y);
    p.add_point(x, end);
    tc::path_start(*this, p, kShort58FallSpeed, tc::PathEnd::Stop, true);
  }
}

// The fall is the only path a toy is given here, so the end of a path means that it has landed.
void obj_short_58_toy::on_path_end() {
  if (obj_short_58_contr* c = short_58_controller()) c->toy_landed(*this);
}

void obj_short_58_toy::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  // "fall" plays once and holds its last frame: the toy stays as it landed.
  if (animation == "grab") play_animation(*this, "idle_grab");
}

void obj_short_58_toy::on_draw() {
  // The running animation picks the window. A toy held in the claw is still clipped to the whole
  // glass and changes to the narrow chute window once "fall" plays.
  clip_to(animation_of(*this) == "fall" ? kShort58ChuteWindow : kShort58Glass);
  draw_self();
  tc::renderer().reset_shader();
}

double obj_short_58_toy::grab_y() const { return y - kShort58GrabLift * global.g_scale; }

}  // namespace game
