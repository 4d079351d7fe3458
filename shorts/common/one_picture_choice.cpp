/*
 * Runs a game of one picture with three choices, from set-up to the final score. The controller
 * opens the short, builds the colour list, creates the picture and hands it those colours. The
 * picture turns a press into a choice number and a colour, then starts the member's reaction. When
 * the reaction reports its end, the picture sends the game-over event back to the controller. Each
 * reaches the other through a ref that is checked before use, as the other may be gone.
 */
#include "shorts/common/one_picture_choice.h"

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"

namespace game {

TC_REGISTER_KIND(OnePicture);
TC_REGISTER_KIND(OnePictureContr);

namespace {

// The approximate comparisons let a point on an edge count as inside despite rounding.
bool in_rect(const tc::HitRect& r, double px, double py) {
  return tc::approx_ge(px, r.left) && tc::approx_le(px, r.right) && tc::approx_ge(py, r.top) &&
         tc::approx_le(py, r.bottom);
}

}  // namespace

// ---- picture ----

int OnePicture::contr_target() { return global.short_color; }

void OnePicture::set_up(const std::string& file, const std::string& cache_name,
                        const std::string& first_animation) {
  take_skeleton(*this, file, cache_name);
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, first_animation);
  // Scene animations wait for the intro.
  image_speed = 0;
  // On a restart the picture takes presses at once; otherwise it waits for enable_play_objects().
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

void OnePicture::store_colours(const std::vector<int>& colours) {
  col_1 = colours.size() > 0 ? colours[0] : kNoColour;
  col_2 = colours.size() > 1 ? colours[1] : kNoColour;
  col_3 = colours.size() > 2 ? colours[2] : kNoColour;
}

double OnePicture::anchor_x() const {
  return framework_global().g_x + layout().anchor_dx * global.g_scale;
}

double OnePicture::anchor_y() const {
  return framework_global().g_y + layout().anchor_dy * global.g_scale;
}

tc::HitRect OnePicture::choice_rect(int i) const {
  // Choices count from 1 and the array from 0; at() throws for a number outside 1 to 3.
  const ChoiceBox& b = layout().boxes.at(static_cast<size_t>(i - 1));
  const double s = global.g_scale, ax = anchor_x(), ay = anchor_y();
  return {ax + b.left * s, ay + b.top * s, ax + b.right * s, ay + b.bottom * s};
}

int OnePicture::choice_at(double px, double py) const {
  for (int i = 1; i <= 3; ++i)
    if (in_rect(choice_rect(i), px, py)) return i;
  return 0;
}

double OnePicture::hint_x(int i) const {
  const ChoiceOffset& o = layout().hints.at(static_cast<size_t>(i - 1));
  // Only the hint's own offset escapes the scale, not the anchor. With g_scale 2 and an offset of
  // 50, the point lies 50 units from the anchor unscaled and 100 scaled.
  const double s = (i == 1 && layout().first_hint_unscaled) ? 1 : global.g_scale;
  return anchor_x() + o.dx * s;
}

double OnePicture::hint_y(int i) const {
  const ChoiceOffset& o = layout().hints.at(static_cast<size_t>(i - 1));
  const double s = (i == 1 && layout().first_hint_unscaled) ? 1 : global.g_scale;
  return anchor_y() + o.dy * s;
}

int OnePicture::colour_of(int i) const {
  switch (i) {
    case 1: return col_1;
    case 2: return col_2;
    case 3: return col_3;
    default: return kNoColour;
  }
}

tc::HitRect OnePicture::mt_bbox() const {
  const double h = kPictureHalf * global.g_scale;
  return {x - h, y - h, x + h, y + h};
}

void OnePicture::on_mt_press() {
  hide_short_help_hand();
  if (guards_with_done() && done == 1) return;
  const int i = choice_at(mt_mouse_x, mt_mouse_y);
  if (i == 0) {
    // Not an answer: the hint just comes back later.
    if (OnePictureContr* c = contr.get()) c->arm_idle_hint(kMissHintSeconds);
    return;
  }
  // The choice and its colour are stored before react(), which works from them, and right()
  // compares the colour later.
  choice = i;
  col = colour_of(i);
  if (guards_with_done()) done = 1;
  // This is what keeps a second press out for members that do not guard with done.
  mt_enable = 0;
  hide_help();
  react();
}

void OnePicture::reaction_over() {
  // Only the first report counts, so a member may call this more than once.
  if (over_sent_) return;
  over_sent_ = true;
  OnePictureContr* c = contr.get();
  if (!c) return;
  // The weight has to be cleared before the event, so that game over finds the score settled.
  if (!right()) c->f_koef = 0;
  c->event_user(kUserGameOver);
}

void OnePicture::on_draw() {
  // Leaving before the clip is set means that it is never left on without the reset below.
  if (!tc::skeleton_of(*this)) return;
  clip_to_scene_square();
  tc::draw_skeleton_instance(tc::renderer(), *this);
  tc::renderer().reset_shader();
}

// ---- controller ----

void OnePictureContr::on_create() {
  const OnePictureMember m = member();
  open_short(m.name, kChoiceWeight, kChoiceWeight);
  intro_line = m.intro_line;
  task_start = m.start;
  task_line = m.hint_prefix + global.short_color_name;
  task_hint_seconds = 12;
  hint_repeat_seconds = 14;
  forbidden_colors = m.excluded;
  make_colors_list(2, 1);
  const FrameworkGlobals& fw = framework_global();
  picture = create_picture(fw.g_x, fw.g_y);
  if (OnePicture* p = picture.get()) {
    p->contr = tc::ref_cast<OnePictureContr>(self());
    p->colour_choices(colors_list);
  }
  create_hand(-global.g_scale, -global.g_scale, -38);
}

void OnePictureContr::enable_play_objects() {
  if (OnePicture* p = picture.get()) p->mt_enable = 1;
}

void OnePictureContr::start_scene() {
  if (OnePicture* p = picture.get()) p->image_speed = 1;
}

// Members that do not guard with done report false here even after a choice.
bool OnePictureContr::decision_complete() const {
  const OnePicture* p = picture.get();
  return p && p->guards_with_done() && p->done == 1;
}

void OnePictureContr::idle_hint() {
  const OnePicture* p = picture.get();
  if (!p) return;
  // The hand points at the first choice that wears the target colour; without a match no hint is
  // given.
  for (int i = 1; i <= 3; ++i) {
    if (same_colour(p->colour_of(i), global.short_color)) {
      call_short_help_hand(member().hint_prefix + global.short_color_name, p->hint_x(i),
                           p->hint_y(i));
      return;
    }
  }
}

}  // namespace game
