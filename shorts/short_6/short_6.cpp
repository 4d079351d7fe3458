/*
 * Runs a sock-mending game in which a coloured patch is dragged onto the hole of a sock. The
 * controller picks the colours, tints the sock and lays out the patches in a row. A held patch
 * that enters the controller's zone is taken from the finger, glides to the hole and shrinks, and
 * at its smallest size makes the sock react. The end of the sock's animation reports right or
 * wrong to the shared piece game. A patch's done flag ties these steps together, since it also
 * blocks further presses.
 */
#include "shorts/short_6/short_6.h"

#include <algorithm>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(6, obj_short_6_contr);
TC_REGISTER_KIND(obj_short_6_patch);
TC_REGISTER_KIND(obj_short_6_sock);

namespace {

constexpr double kRowDy = 220, kPieceGap = 200;  // times g_scale
constexpr double kHoleDx = -105, kHoleDy = -30;  // times g_scale
constexpr int kSockDepth = -2;

obj_short_6_contr* room_controller() { return tc::world().first<obj_short_6_contr>().get(); }

}  // namespace

// Takes the first colour that is neither black nor the same as one in taken, so the caller's
// shuffle is what makes the choice random. With black, red, blue shuffled and red taken, the
// result is blue. If every colour is ruled out the result is kNoColour.
int pick_sock_colour(std::vector<int> shuffled, const std::vector<int>& taken) {
  for (int c : shuffled) {
    if (same_colour(c, kBlack)) continue;
    if (std::any_of(taken.begin(), taken.end(), [c](int t) { return same_colour(c, t); }))
      continue;
    return c;
  }
  return kNoColour;
}

// ---- patch ----

void obj_short_6_patch::on_step() {
  // The base step runs first, so the zone is tested against where the patch stands after it.
  obj_short_piece::on_step();
  obj_short_6_contr* c = room_controller();
  if (!visible || !c || !c->in_zone(x, y)) return;
  if (held()) {
    // Takes the patch out of the finger's control before it glides. From here done stands in for
    // the hold: it lets release_handling pass and makes the controller ignore presses.
    md = 0;
    mt_enable = 0;
    done = 1;
    flying_home = false;
    const FrameworkGlobals& fw = framework_global();
    glide_to(fw.g_x + kHoleDx * global.g_scale, fw.g_y + kHoleDy * global.g_scale,
             kPieceFlySpeed);
    hide_help();
  }
  const double smallest = kPatchSmallest * global.g_scale;
  // Runs on each step inside the zone, during the glide too. The size is set to exactly the
  // smallest value before the drop is handled.
  if (tc::approx_gt(image_xscale, smallest)) {
    image_xscale = image_yscale = image_xscale - kPatchShrink;
  } else {
    image_xscale = image_yscale = smallest;
    release_handling();
  }
}

void obj_short_6_patch::release_handling() {
  // A patch that is neither held nor placed can also shrink here while it crosses the zone; it
  // must not set off the sock.
  if (!held() && done == 0) return;
  obj_short_6_contr* c = room_controller();
  if (!c) return;
  c->clear_pieces();
  if (obj_short_6_sock* s = c->sock.get()) s->react(num, is_target());
  hide_help();
}

void obj_short_6_patch::on_draw() {
  if (!picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, col,
                             image_alpha);
}

// ---- sock ----

void obj_short_6_sock::on_create() {
  take_skeleton(*this, kSockSkeleton, "spr_short_6_sock");
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

const std::string& obj_short_6_sock::animation() const { return animation_of(*this); }

// The patch number picks the animation: patch 2 plays "action2_2" when it is the target and
// "action2" when it isn't. It also marks that a reaction is under way, which on_animation_end
// checks.
void obj_short_6_sock::react(int patch_num, bool target) {
  num = patch_num;
  success = target ? 1 : 0;
  const std::string n = std::to_string(num);
  play_animation(*this, target ? "action" + n + "_2" : "action" + n, false);
  snd(target ? snd_short_6_sock_yes : snd_short_6_sock_no);
}

void obj_short_6_sock::on_animation_end(int track, const std::string& anim) {
  // A num of 0 means no patch has been applied yet. The rfind call tests for a name that begins
  // with "action", so the end of "idle" reports nothing.
  if (track != 0 || num == 0 || anim.rfind("action", 0) != 0) return;
  piece_reaction_ended(*this, success == 1);
}

void obj_short_6_sock::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

// ---- controller ----

bool obj_short_6_contr::presses_ignored() const {
  if (PieceGameContr::presses_ignored()) return true;
  return std::any_of(std::begin(pieces), std::end(pieces), [](const auto& r) {
    const obj_short_piece* p = r.get();
    return p && p->done == 1;
  });
}

void obj_short_6_contr::on_create() {
  open_piece_game("colored_sewing", "shorts_g6_p1_");
  hint_line = "shorts_g6_p2_" + global.short_color_name;
  zone_left = -290;
  zone_top = -310;
  zone_right = -20;
  zone_bottom = 60;
  hint_dx = -110;
  hint_dy = -30;

  // The patches may take any colour; black only stays off the sock.
  make_colors_list(2, 1);
  tc::rng().shuffle(colors_list);
  forbidden_colors = {kBlack};
  std::vector<int> all = all_colour_values();
  tc::rng().shuffle(all);
  // The patch colours are passed as taken, so the sock differs from each of them and no patch
  // blends into it.
  sock_color = pick_sock_colour(all, colors_list);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  sock = tc::create<obj_short_6_sock>(fw.g_x, fw.g_y, kSockDepth);
  if (obj_short_6_sock* k = sock.get()) {
    if (tc::Skeleton* sk = tc::skeleton_of(*k)) {
      sk->set_slot_colour("slot_0_0", sock_color, 1);
      sk->set_slot_colour("slot_0_3", sock_color, 1);
      // The slots run backwards against the patches: slot_3_0 gets the colour of patch 1 and
      // slot_1_0 that of patch 3. With any other number of colours these slots keep their own.
      if (colors_list.size() == 3) {
        sk->set_slot_colour("slot_3_0", colors_list[0], 1);
        sk->set_slot_colour("slot_2_0", colors_list[1], 1);
        sk->set_slot_colour("slot_1_0", colors_list[2], 1);
      }
    }
  }
  for (int i = 0; i < kPieceCount; ++i) {
    // At scale 1 the values 0, 1 and 2 of i give g_x - 200, g_x and g_x + 200.
    const double px = fw.g_x - kPieceGap * s + kPieceGap * s * i;
    const double py = fw.g_y + kRowDy * s;
    auto p = tc::create<obj_short_6_patch>(px, py, kPieceDepth);
    if (obj_short_6_patch* t = p.get()) {
      // Numbered from 1 because the sock reads 0 as no patch, while the picture files count from
      // 0.
      t->num = i + 1;
      const size_t at = static_cast<size_t>(i);
      t->col = at < colors_list.size() ? colors_list[at] : 16777215;
      t->sprite_index =
          load_sprite("spr_short_6_patchwork_" + std::to_string(i),
                      "shorts/short_6/patchwork_" + std::to_string(i) + ".png");
      t->image_xscale = t->image_yscale = s;
      t->home_x = px;
      t->home_y = py;
      // After a restart the patches can be taken at once; on a first start they are created
      // switched off.
      t->mt_enable = global.is_game_restart == 1 ? 1 : 0;
    }
    pieces[i] = p;
  }
  create_hand(-s, -s, -50);
}

}  // namespace game
