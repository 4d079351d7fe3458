/*
 * Runs the choice games that a PictureChoiceSpec describes. The controller opens the short from
 * the spec, creates the picture, then has it set up and tinted, in that order because tinting
 * reads the spec that set-up stores. A press passes from the hit test to the decision and on to
 * the ending, whose stages advance on the skeleton's animation-end events until the controller is
 * told that the game is over. The picture's num, col and done hold the decision, and stage_ tells
 * how far the ending has got.
 */
#include "shorts/common/picture_choice_family.h"

#include <algorithm>

#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(ChoicePicture);
TC_REGISTER_KIND(ChoiceContr);

namespace {

bool in_rect(const tc::HitRect& r, double px, double py) {
  return tc::approx_ge(px, r.left) && tc::approx_le(px, r.right) && tc::approx_ge(py, r.top) &&
         tc::approx_le(py, r.bottom);
}

// How strongly a selector holds a slot: higher wins; 0 does not match.
size_t match_strength(const SlotPick& pick, const std::string& slot) {
  if (!slot_matches(pick, slot)) return 0;
  switch (pick.match) {
    case SlotMatch::exact: return 100000;
    // A longer prefix beats a shorter one: 4 letters score 1004 and 8 letters 1008, both above a
    // contains match and below an exact name.
    case SlotMatch::prefix: return 1000 + pick.name.size();
    case SlotMatch::contains: return 1;
  }
  return 0;
}

}  // namespace

bool slot_matches(const SlotPick& pick, const std::string& slot) {
  switch (pick.match) {
    case SlotMatch::exact: return slot == pick.name;
    // A slot name shorter than the prefix does not match, while an empty prefix matches every
    // slot.
    case SlotMatch::prefix: return slot.compare(0, pick.name.size(), pick.name) == 0;
    case SlotMatch::contains: return slot.find(pick.name) != std::string::npos;
  }
  return false;
}

// An empty name stands for no sound, so callers can pass a spec's fields without testing them.
void family_sound(const std::string& name) {
  if (!name.empty()) snd(name);
}

void stop_family_sound(const std::string& name) {
  if (name.empty()) return;
  if (tc::SoundAsset a = tc::audio().lookup(name)) tc::audio().stop(a);
}

// ---- picture ----

void ChoicePicture::set_up(const PictureChoiceSpec& spec, ChoiceContr& owner) {
  // Only the address is kept, so the spec has to outlive the picture.
  spec_ = &spec;
  contr = tc::ref_cast<ChoiceContr>(owner.self());
  const int sprite = spec.retrying_loader ? load_sprite(spec.cache_name, spec.skeleton_file)
                                          : loadSprite(spec.skeleton_file, spec.cache_name);
  sprite_index = sprite;
  // An id that is no skeleton sprite gets the fallback skeleton for the same file.
  if (!is_skeleton_sprite(sprite)) tc::set_skeleton(*this, tc::fallback_skeleton(spec.skeleton_file));
  image_xscale = image_yscale = global.g_scale;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    s->set_animation(0, spec.first_animation, true);
    // These loop beside track 0, and on_animation_end() ignores their ends.
    for (const auto& [track, animation] : spec.extra_tracks) s->set_animation(track, animation, true);
  }
  image_speed = spec.frozen ? 0 : 1;
  // On a restart presses count at once; otherwise enable_play_objects() switches them on.
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

void ChoicePicture::tint(const std::vector<int>& colors_list) {
  const int n = choice_count();
  for (int k = 1; k <= n; ++k) {
    const int pos = spec_->choices[static_cast<size_t>(k - 1)].list_position;
    // A negative list_position means the choice's own place, so choice 3 takes colors_list[2]. A
    // position past the end of the list gives kNoColour.
    const size_t at = static_cast<size_t>(pos >= 0 ? pos : k - 1);
    colour_field(k) = at < colors_list.size() ? colors_list[at] : kNoColour;
  }
  tc::Skeleton* s = tc::skeleton_of(*this);
  if (!s) return;
  // One pass in the skeleton's slot order; each slot takes the colour of the selector that
  // holds it most strongly, so an exact name can step out of a neighbour's prefix.
  for (const std::string& slot : s->slot_names()) {
    size_t best = 0;
    int colour = kNoColour;
    // Taking over a slot needs a strictly greater strength, so on a tie the earlier holder keeps
    // it: choices go before neutral slots, and neutral slots before target slots.
    for (int k = 1; k <= n; ++k)
      for (const SlotPick& p : spec_->choices[static_cast<size_t>(k - 1)].slots)
        if (const size_t m = match_strength(p, slot); m > best) best = m, colour = colour_field(k);
    for (const NeutralSlots& ns : spec_->neutral)
      if (const size_t m = match_strength(ns.pick, slot); m > best) best = m, colour = ns.colour;
    for (const SlotPick& p : spec_->target_slots)
      if (const size_t m = match_strength(p, slot); m > best) best = m, colour = global.short_color;
    // A slot that no selector matches keeps the colour it already has.
    if (best > 0) s->set_slot_colour(slot, colour, 1);
  }
}

// Strength plays no part here, unlike in tint(): one matching selector is enough to colour a slot.
void ChoicePicture::paint(const std::vector<SlotPick>& picks, int colour) {
  tc::Skeleton* s = tc::skeleton_of(*this);
  if (!s || picks.empty()) return;
  for (const std::string& slot : s->slot_names())
    for (const SlotPick& p : picks)
      if (slot_matches(p, slot)) {
        s->set_slot_colour(slot, colour, 1);
        break;
      }
}

int& ChoicePicture::colour_field(int k) {
  // Numbers outside 1 to 6 share this spare value. It is reset on each such call, so a write
  // through the returned reference does not reach the next caller.
  static int none = kNoColour;
  switch (k) {
    case 1: return col_1;
    case 2: return col_2;
    case 3: return col_3;
    case 4: return col_4;
    case 5: return col_5;
    case 6: return col_6;
    default: none = kNoColour; return none;
  }
}

int ChoicePicture::colour_field(int k) const {
  // The cast only reuses the switch above; the colour is returned by value, so the object is not
  // changed.
  return const_cast<ChoicePicture*>(this)->colour_field(k);
}

// Without a decision the answer is not right, whatever col holds.
bool ChoicePicture::right() const { return decided() && same_colour(col, global.short_color); }

tc::HitRect ChoicePicture::choice_rect(int k) const {
  if (k < 1 || k > choice_count()) return {};
  const ChoiceRect& r = spec_->choices[static_cast<size_t>(k - 1)].rect;
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // Anchor and shift are scaled in every case; only the edges can opt out, each axis for itself.
  // With g_scale 2, a left edge of -50 lies 100 units left of the anchor, or 50 when x_unscaled is
  // set.
  const double ax = fw.g_x + (spec_->rect_anchor_dx + r.shift_dx) * s;
  const double ay = fw.g_y + (spec_->rect_anchor_dy + r.shift_dy) * s;
  const double sx = r.x_unscaled ? 1 : s, sy = r.y_unscaled ? 1 : s;
  return {ax + r.left * sx, ay + r.top * sy, ax + r.right * sx, ay + r.bottom * sy};
}

int ChoicePicture::choice_at(double px, double py) const {
  for (int k = 1; k <= choice_count(); ++k)
    if (in_rect(choice_rect(k), px, py)) return k;
  return 0;
}

double ChoicePicture::hint_x(int k) const {
  const double s = global.g_scale;
  double dx = 0;
  if (k >= 1 && k <= choice_count()) {
    const PictureChoice& c = spec_->choices[static_cast<size_t>(k - 1)];
    // hint_unscaled frees the choice's own offset from the scale but not the anchor. A number
    // outside the choices yields the anchor point itself.
    dx = c.hint_dx * (c.hint_unscaled ? 1 : s);
  }
  return framework_global().g_x + spec_->hint_anchor_dx * s + dx;
}

double ChoicePicture::hint_y(int k) const {
  const double s = global.g_scale;
  double dy = 0;
  if (k >= 1 && k <= choice_count()) {
    const PictureChoice& c = spec_->choices[static_cast<size_t>(k - 1)];
    dy = c.hint_dy * (c.hint_unscaled ? 1 : s);
  }
  return framework_global().g_y + spec_->hint_anchor_dy * s + dy;
}

tc::HitRect ChoicePicture::mt_bbox() const {
  // The touch area is centred on the instance, while the choice rectangles are measured from the
  // scene centre, so moving the picture shifts the first and not the second.
  const double h = kPictureTouchHalf * global.g_scale;
  return {x - h, y - h, x + h, y + h};
}

void ChoicePicture::on_mt_press() {
  // One decision a game: whatever reaches the picture after it changes nothing.
  if (!spec_ || decided()) return;
  hide_short_help_hand();
  // The point of the touch that pressed the picture, whichever finger it was.
  const int k = choice_at(mt_mouse_x, mt_mouse_y);
  if (k == 0) {
    // A miss decides nothing: the picture stays enabled and only the idle hint is timed anew.
    if (ChoiceContr* c = contr.get()) c->arm_idle_hint(kFamilyMissHintSeconds);
    return;
  }
  decide(k);
}

void ChoicePicture::decide(int k) {
  // These three come first because the calls below depend on them: ending() indexes the choices
  // with num, and right() compares col.
  num = k;
  col = colour_field(k);
  done = 1;
  stop_family_sound(spec_->ambience);
  for (const std::string& s : spec_->tap_sounds) family_sound(s);
  mt_enable = 0;
  hide_help();
  paint(spec_->result_slots, col);
  after_decision(k);
}

void ChoicePicture::after_decision(int) { start_ending(); }

// A choice's own stages take precedence over the spec's shared ones. The choice number must be at
// least 1, as num - 1 is the index, so callers test decided() first.
const std::vector<EndingStage>& ChoicePicture::ending() const {
  const PictureChoice& c = spec_->choices[static_cast<size_t>(num - 1)];
  const bool r = right();
  const std::vector<EndingStage>& own = r ? c.right : c.wrong;
  if (!own.empty()) return own;
  return r ? spec_->right : spec_->wrong;
}

void ChoicePicture::start_ending() {
  if (!decided()) return;
  const std::vector<EndingStage>& e = ending();
  // Without stages there is no animation end to wait for, so the game finishes at once.
  if (e.empty()) {
    finish_game();
    return;
  }
  stage_ = 0;
  // A frozen picture may still stand at speed 0, and its ending would then not advance.
  image_speed = 1;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(0, e[0].animation, false);
  family_sound(e[0].sound);
}

void ChoicePicture::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || stage_ < 0 || !decided()) return;
  const std::vector<EndingStage>& e = ending();
  // The name has to be that of the current stage, which keeps out a late end of an animation
  // already replaced.
  if (static_cast<size_t>(stage_) >= e.size() || e[static_cast<size_t>(stage_)].animation != animation)
    return;
  // With two stages, the first end moves stage_ from 0 to 1 and plays the second animation; the
  // next end sets stage_ to 2 and finishes the game.
  if (static_cast<size_t>(stage_) + 1 < e.size()) {
    ++stage_;
    if (tc::Skeleton* s = tc::skeleton_of(*this))
      s->set_animation(0, e[static_cast<size_t>(stage_)].animation, false);
    family_sound(e[static_cast<size_t>(stage_)].sound);
    return;
  }
  stage_ = static_cast<int>(e.size());  // over: later ends of the held animation are ignored
  hold_frame(animation);
  finish_game();
}

void ChoicePicture::hold_frame(const std::string& ended_animation) {
  // This case leaves the speed alone too, so the picture is not paused.
  if (spec_->hold == EndingHold::none) return;
  image_speed = 0;
  tc::Skeleton* s = tc::skeleton_of(*this);
  if (!s) return;
  switch (spec_->hold) {
    case EndingHold::reached: break;
    case EndingHold::reached_minus_one: s->set_frame(0, std::max(0.0, s->frame(0) - 1)); break;
    case EndingHold::last:
      // A length of 30 holds frame 29; the lower bound keeps a length of 0 from giving a negative
      // frame.
      s->set_frame(0, std::max(0.0, s->animation_length(ended_animation) - 1));
      break;
    case EndingHold::none: break;
  }
}

void ChoicePicture::finish_game() {
  // The game-over event goes out at most once, however often the ending is reported as finished.
  if (over_sent_) return;
  over_sent_ = true;
  ChoiceContr* c = contr.get();
  if (!c) return;
  // Cleared before the event, so that game over finds the score settled.
  if (!right()) c->f_koef = 0;
  c->event_user(kUserGameOver);
}

void ChoicePicture::on_draw() {
  if (!tc::skeleton_of(*this)) return;
  // Worked out once, so that the shader is reset exactly when the clip was set.
  const bool clipped = !spec_ || spec_->clipped;
  if (clipped) clip_to_scene_square();
  tc::draw_skeleton_instance(tc::renderer(), *this);
  if (clipped) tc::renderer().reset_shader();
}

// ---- controller ----

void ChoiceContr::on_create() {
  const PictureChoiceSpec& sp = spec();
  open_short(sp.name, sp.koef, sp.koef);
  intro_line = sp.intro_names_colour ? sp.intro_line + global.short_color_name : sp.intro_line;
  task_start = sp.start;
  task_line = sp.hint_line + global.short_color_name;
  task_hint_seconds = sp.first_hint_seconds;
  hint_repeat_seconds = kFamilyHintRepeatSeconds;
  forbidden_colors = sp.excluded;
  make_colors_list(sp.other_colours, 1);
  const FrameworkGlobals& fw = framework_global();
  picture = create_picture(fw.g_x + sp.picture_dx * global.g_scale,
                           fw.g_y + sp.picture_dy * global.g_scale, sp.depth);
  if (ChoicePicture* p = picture.get()) {
    p->set_up(sp, *this);
    p->tint(colors_list);
  }
  // Comes after the set-up and tinting, so the scene's further objects can rely on a finished
  // picture.
  create_scene();
  // decide() stops this sound by the same name.
  if (!sp.ambience.empty()) snd(sp.ambience, 1);
  if (sp.hand_mirrored)
    create_hand(-global.g_scale, -global.g_scale, sp.hand_angle);
  else
    create_hand(global.g_scale, 1, sp.hand_angle);
}

void ChoiceContr::enable_play_objects() {
  // A late call must not switch presses back on after decide() has switched them off.
  if (ChoicePicture* p = picture.get(); p && !p->decided()) p->mt_enable = 1;
}

void ChoiceContr::start_scene() {
  // Pictures that are not frozen have been running since set_up(). A decided one is left alone,
  // because its ending now governs the speed and may be holding a frame.
  if (ChoicePicture* p = picture.get(); p && spec().frozen && canvas.get() && !p->decided())
    p->image_speed = 1;
}

bool ChoiceContr::decision_complete() const {
  const ChoicePicture* p = picture.get();
  return p && p->done == 1;
}

void ChoiceContr::idle_hint() {
  const ChoicePicture* p = picture.get();
  if (!p) return;
  const PictureChoiceSpec& sp = spec();
  const std::string line = sp.hint_is_intro ? intro_line : task_line;
  // The first choice that wears the target colour gets the hand; without a match no hint is given.
  for (int k = 1; k <= p->choice_count(); ++k) {
    if (same_colour(p->colour_field(k), global.short_color)) {
      call_short_help_hand(line, p->hint_x(k), p->hint_y(k));
      return;
    }
  }
}

}  // namespace game
