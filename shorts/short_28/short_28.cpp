/*
 * Runs the two-lever choice as a relay between the machine and the sweet maker. A decision plays
 * one lever's animation; its end stops the machine and passes the chosen colour and the result to
 * react, and the end of the sweet maker's animation calls finish_game on the levers. image_speed
 * is both the brake and the sign that a hand-off has been made. create_scene links the two
 * instances, so the picture must exist by then.
 */
#include "shorts/short_28/short_28.h"

#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(28, obj_short_28_contr);
TC_REGISTER_KIND(obj_short_28_confectioner);
TC_REGISTER_KIND(obj_short_28_levers);

namespace {

constexpr const char* kConfectionerFile = "shorts/short_28/confectioner.json";

// A lever's rectangle: room units around the scaled anchor, moved `shift` times g_scale.
ChoiceRect lever_rect(double shift) {
  // Both levers share one box, 180 by 170 room units at every scale, while the distance between
  // them does scale: a shift of 230 is 460 units at a g_scale of 2.
  ChoiceRect r = scaled_rect(-60, 120, -90, 80);
  r.x_unscaled = r.y_unscaled = true;
  r.shift_dx = shift;
  return r;
}

}  // namespace

const PictureChoiceSpec& short_28_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_confectioner";
    s.other_colours = 1;
    s.ambience = "snd_short_28_idle";
    s.intro_line = "shorts_g28_p1_";
    s.hint_line = "shorts_g28_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 12;
    s.skeleton_file = "shorts/short_28/levers.json";
    s.cache_name = "spr_short_28_levers";
    s.depth = -2;
    // The levers play nothing until pulled (the controller clears the track the loader
    // starts), and the intro leaves them still.
    s.frozen = false;
    s.first_animation = "action_1";
    s.clipped = false;
    s.rect_anchor_dx = s.hint_anchor_dx = -150;
    s.rect_anchor_dy = s.hint_anchor_dy = 220;
    // At a g_scale of 1 the second rectangle spans 170 to 350 to the right of the anchor, and its
    // hint point at 290 falls inside it.
    s.choices = {
        make_choice({exact_slot("slot1")}, lever_rect(0), 0, 0),
        make_choice({exact_slot("slot2")}, lever_rect(230), 290, 0),
    };
    s.tap_sounds = {"snd_short_28_lever"};
    // The endings are the sweet maker's, not the machine's.
    s.hold = EndingHold::reached;
    return s;
  }();
  return spec;
}

// ---- the sweet maker ----

void obj_short_28_confectioner::on_create() {
  sprite_index = loadSprite(kConfectionerFile, "spr_short_28_confectioner");
  // Without a skeleton on_draw shows nothing and no animation end would come to finish the game,
  // hence the fallback.
  if (!is_skeleton_sprite(sprite_index)) tc::set_skeleton(*this, tc::fallback_skeleton(kConfectionerFile));
  image_xscale = image_yscale = global.g_scale;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(0, "idle", true);
  image_speed = 0;  // until the intro
}

void obj_short_28_confectioner::on_draw() {
  if (!tc::skeleton_of(*this)) return;
  clip_to_scene_square();
  tc::draw_skeleton_instance(tc::renderer(), *this);
  tc::renderer().reset_shader();
}

void obj_short_28_confectioner::react(int colour, bool right) {
  // He may still be at speed 0 when the choice came before start_scene, and his ending must run
  // for the game to finish.
  image_speed = 1;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    // The cream is coloured before the ending starts, so the animation does not begin with the old
    // colour.
    s->set_slot_colour_prefix("slot3", colour, 1);
    s->set_animation(0, right ? "action_1" : "action_2", false);
  }
  family_sound(right ? "snd_short_28_right" : "snd_short_28_wrong");
}

void obj_short_28_confectioner::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || (animation != "action_1" && animation != "action_2")) return;
  obj_short_28_levers* l = levers.get();
  // finish_game is called on the levers, so they must still exist and hold a decision.
  if (!l || !l->decided()) return;
  image_speed = 0;
  l->finish_game();
}

// ---- the levers ----

void obj_short_28_levers::after_decision(int k) {
  // create_scene stopped the machine, so the pull would not move without this.
  image_speed = 1;
  if (tc::Skeleton* s = tc::skeleton_of(*this))
    s->set_animation(0, k == 1 ? "action_1" : "action_2", false);
}

void obj_short_28_levers::on_animation_end(int track, const std::string& animation) {
  // The zero speed set below marks the lever's end as handled; a second end event stops here and
  // cannot call react again.
  if (track != 0 || !decided() || image_speed == 0) return;
  // Must name the same animation that after_decision started: "action_1" for the first lever,
  // "action_2" otherwise.
  if (animation != (num == 1 ? "action_1" : "action_2")) return;
  image_speed = 0;
  if (obj_short_28_confectioner* c = confectioner.get())
    c->react(col, right());
  else
    finish_game();
}

// ---- controller ----

const PictureChoiceSpec& obj_short_28_contr::spec() const { return short_28_spec(); }

// Makes the subclass that create_scene casts to; a plain ChoicePicture would stay unlinked.
tc::Ref<ChoicePicture> obj_short_28_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_28_levers>(px, py, depth);
}

void obj_short_28_contr::create_scene() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  confectioner = tc::create<obj_short_28_confectioner>(fw.g_x - 4 * s, fw.g_y - 4 * s, -1);
  obj_short_28_levers* l = dynamic_cast<obj_short_28_levers*>(picture.get());
  if (!l) return;
  l->image_speed = 0;
  // The loader's starting animation is "action_1", which is also the first lever's pull. Speed 0
  // halts it, and clearing the track takes it off the machine.
  if (tc::Skeleton* sk = tc::skeleton_of(*l)) sk->clear_track(0);
  l->confectioner = confectioner;
  if (obj_short_28_confectioner* c = confectioner.get())
    c->levers = tc::ref_cast<obj_short_28_levers>(l->self());
}

void obj_short_28_contr::start_scene() {
  ChoiceContr::start_scene();
  obj_short_28_confectioner* c = confectioner.get();
  const ChoicePicture* p = picture.get();
  // Once a choice is made, react and the end of his animation own his speed. Waking him here could
  // set a held final pose moving again.
  if (c && canvas.get() && !(p && p->decided())) c->image_speed = 1;
}

}  // namespace game
