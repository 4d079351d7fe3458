/*
 * Lays out a board of tinted bubbles and scores each pop as it happens. The controller deals a
 * shuffled colour list over the rows and gives each bubble a reference back to itself. A pressed
 * bubble changes the controller's score directly, then its own alarm decides a second later
 * whether it fades or springs back. The last target pop raises game over from inside the press,
 * and finish_g then keeps late bubbles from returning to play.
 */
#include "shorts/short_9/short_9.h"

#include <algorithm>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(9, obj_short_9_contr);
TC_REGISTER_KIND(obj_short_9_pop_it);

namespace {

// About 0.217 a pop: six target pops and two wrong ones change the score by four steps, about
// 0.867.
constexpr double kStep = kPopItWeight / kTargetBubbles;
constexpr int kFadeFrames = 10;  // opacity falls by a tenth a frame

struct Row {
  int count;
  double dy, first_dx;  // from the scene centre, times g_scale
};
// The counts must add up to kBubbleCount (3 + 4 + 5 + 4 + 3 = 19), because on_create fills the
// bubbles array by running index without a bounds check.
constexpr Row kRows[] = {{3, -220, -122}, {4, -110, -182}, {5, 0, -244}, {4, 110, -182},
                         {3, 220, -122}};
constexpr double kBubbleGap = 122;

int up_picture() { return load_sprite("spr_short_9_pop_it_up", "shorts/short_9/2_1.png"); }
int down_picture() { return load_sprite("spr_short_9_pop_it_down", "shorts/short_9/2_2.png"); }

}  // namespace

// ---- bubble ----

bool obj_short_9_pop_it::is_target() const { return same_colour(col, global.short_color); }

// The colour and the controller reference are assigned only after creation, so nothing here may
// depend on them.
void obj_short_9_pop_it::on_create() {
  sprite_index = up_picture();
  image_xscale = image_yscale = global.g_scale;
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

void obj_short_9_pop_it::on_mt_press() {
  sprite_index = down_picture();
  // Blocks a second press, which would score the same bubble twice, while the alarm is pending.
  mt_enable = 0;
  alarm[0] = tc::seconds_to_frames(1);
  obj_short_9_contr* c = contr.get();
  // Pops leave the hint alone: the idle hint keeps its rhythm while the child plays.
  if (is_target()) {
    snd("snd_short_9_pop");
    done = 1;
    if (!c) return;
    // Score and count are updated before the game-over event, so the sixth pop is included when
    // the game ends.
    c->f_koef += kStep;
    ++c->correct_answ_cnt;
    if (c->correct_answ_cnt == kTargetBubbles) {
      hide_help();
      c->event_user(kUserGameOver);
    }
  } else {
    snd("snd_short_9_pop_wrong");
    if (c) c->f_koef -= kStep;
  }
}

void obj_short_9_pop_it::on_alarm(int n) {
  if (n != 0) return;
  if (is_target()) {
    // A target keeps its pressed picture and stays out of play; on_step does the fading from here.
    hide = 1;
    return;
  }
  sprite_index = up_picture();
  snd("snd_short_9_spring");
  // Once the game is over a bubble that springs back stays out of play, so that no pop
  // changes the score the end-of-game report reads.
  const obj_short_9_contr* c = contr.get();
  if (!c || c->finish_g == 0) mt_enable = 1;
}

void obj_short_9_pop_it::on_step() {
  if (hide != 1 || fade_steps >= kFadeFrames) return;
  ++fade_steps;
  // Step 3 gives 0.7. The tenth step sets exactly 0, which makes on_draw skip the bubble; the
  // instance itself remains.
  image_alpha = fade_steps >= kFadeFrames ? 0 : 1 - 0.1 * fade_steps;
}

void obj_short_9_pop_it::on_draw() {
  if (!picture_exists(sprite_index) || image_alpha <= 0) return;
  // The bubble's colour tints the picture, so one up and one down picture serve all the colours.
  tc::renderer().draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, col,
                             image_alpha);
}

// ---- controller ----

std::string obj_short_9_contr::line() { return "shorts_g9_p1_" + global.short_color_name; }

void obj_short_9_contr::on_create() {
  open_short("color_popit", kPopItWeight, 0);
  correct_answ_cnt = 0;
  intro_line = line();
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  gauge_total = kTargetBubbles;
  spr_bg = load_sprite("spr_short_9_bg", "shorts/short_9/short_bg.png");

  forbidden_colors = {kBlack, kGrey};
  // 13 and 6 together make the 19 colours the board needs. The shuffle then decides where the
  // targets land.
  make_colors_list(13, kTargetBubbles);
  tc::rng().shuffle(colors_list);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  size_t next = 0;
  for (const Row& row : kRows) {
    for (int i = 0; i < row.count; ++i, ++next) {
      // In the middle row the fifth bubble sits at -244 + 4 * 122 = 244, mirroring the first.
      const double bx = fw.g_x + (row.first_dx + kBubbleGap * i) * s;
      auto b = tc::create<obj_short_9_pop_it>(bx, fw.g_y + row.dy * s, kBubbleDepth);
      // With a list that is too short, the remaining bubbles keep their default colour.
      if (next < colors_list.size()) b->col = colors_list[next];
      b->contr = tc::ref_cast<obj_short_9_contr>(self());
      bubbles[next] = b;
    }
  }
  create_hand(s, s);
  src_prog_bar(*this);
}

void obj_short_9_contr::on_draw() {
  ShortController::on_draw();
  if (!picture_exists(spr_bg)) return;
  const FrameworkGlobals& fw = framework_global();
  tc::renderer().draw_sprite(spr_bg, 0, fw.g_x, fw.g_y, global.g_scale, global.g_scale);
}

void obj_short_9_contr::enable_play_objects() {
  for (auto& b : bubbles)
    if (b) b->mt_enable = 1;
}

void obj_short_9_contr::idle_hint() {
  for (auto& r : bubbles) {
    obj_short_9_pop_it* b = r.get();
    // Tests done rather than hide: done is set at the press, hide only a second later, so a bubble
    // just popped is not pointed at.
    if (!b || !b->is_target() || b->done != 0) continue;
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    if (obj_short_hand_help* h = hand.get()) {
      // The hand is flipped on each axis where the bubble is at or past the centre, so the middle
      // bubble flips both.
      h->image_xscale = tc::approx_ge(b->x, fw.g_x) ? -s : s;
      h->image_yscale = tc::approx_ge(b->y, fw.g_y) ? -s : s;
    }
    call_short_help_hand(line(), b->x, b->y);
    return;
  }
}

// Locks the bubbles still up; those waiting to spring back are held by the finish_g test in their
// alarm.
void obj_short_9_contr::before_game_over() {
  for (auto& b : bubbles)
    if (b) b->mt_enable = 0;
}

}  // namespace game
