/*
 * Closes a finished game. short_game_end picks the closing line with end_line, lowers the gauge
 * and sets game_finish on the panel, which from then on moves in its own step event: up to top_y,
 * and back down to start_y once next_game is 1. The panel places the next-game and restart buttons
 * by its own y as it moves. game_result turns the score into the figure that short_metric_game_end
 * reports as progress for the short and for its colour.
 */
#include "curriculum/short_panel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "curriculum/short_buttons.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/analytics.h"
#include "shell/metrics.h"
#include "shell/sprites.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_KIND(obj_shorts_panel_btns);

namespace {

constexpr double kRiseStep = 10, kSinkStep = 50, kArrived = 5, kButtonDrop = 80;

enum class Rule { none, praise, if_scored, all_nine, full_score };

// A number in neither set nor named below gets Rule::none, which means no closing line; a new
// short has to be entered here to get one.
Rule rule_of(int short_number) {
  static const std::set<int> praise{1, 2, 4, 8, 9, 13, 30, 33, 41, 42, 49, 51, 52, 56};
  static const std::set<int> if_scored{3,  5,  6,  10, 11, 14, 20, 21, 22, 26, 28, 29,
                                       35, 36, 37, 38, 43, 45, 46, 50, 53, 54, 57, 58};
  if (praise.count(short_number)) return Rule::praise;
  if (if_scored.count(short_number)) return Rule::if_scored;
  if (short_number == 17) return Rule::all_nine;
  if (short_number == 19 || short_number == 32) return Rule::full_score;
  return Rule::none;
}

// The next-game and restart buttons the panel carries (a short's registered copies included).
void for_each_carried(const std::function<void(tc::Touchable&)>& fn) {
  for (auto which : {&ShortButtonCopies::next_game_btn, &ShortButtonCopies::restart_game_btn})
    for_each_button_copy(which, obj_shorts_panel_button::kind_info(), fn);
  tc::world().for_each<obj_shorts_panel_button>([&](obj_shorts_panel_button& b) { fn(b); });
}

}  // namespace

void obj_shorts_panel_btns::on_create() {
  sprite_index = load_sprite("shorts_general_substrate_1", kPanelPicture, 1, 0);
  image_xscale = image_yscale = global.g_scale;
  start_y = y;
  visible = false;
}

double obj_shorts_panel_btns::top_y() const {
  // Without a picture the height is 0 and top_y equals start_y, so the panel counts as risen at
  // once and stays where it is.
  const double h = picture_exists(sprite_index) ? tc::renderer().picture_height(sprite_index) : 0;
  return start_y - h * global.g_scale;
}

void obj_shorts_panel_btns::on_step() {
  const double drop = kButtonDrop * global.g_scale;
  if (game_finish == 1) {
    visible = true;
    y = std::max(y - kRiseStep, top_y());
    for_each_carried([&](tc::Touchable& b) {
      b.y = y + drop;
      b.visible = true;
      b.mt_enable = 1;
    });
    // finish_move lets the event go out once, though the distance test holds in the following
    // steps too.
    if (finish_move == 0 && std::fabs(y - top_y()) <= kArrived) {
      finish_move = 1;
      send_event("shorts", "bar_open");
    }
  }
  // Runs after the rise, so with both flags at 1 the buttons end up disabled and the panel goes 10
  // up and 50 down in a step. From a top of 800 to a start of 1000 it passes 850, 890, 930 and
  // 970.
  if (next_game == 1) {
    y = std::min(y + kSinkStep, start_y);
    for_each_carried([&](tc::Touchable& b) {
      b.y = y + drop;
      b.mt_enable = 0;
    });
  }
}

std::string end_line(int room, double f_koef, double koef, int correct_answ_cnt,
                     tc::Random& rng) {
  const std::string praise = "shorts_inspiration_";
  bool good = false;
  switch (rule_of(short_of_room(room))) {
    case Rule::none: return "";
    case Rule::praise: good = true; break;
    case Rule::if_scored: good = tc::approx_gt(f_koef, 0); break;
    // 9 / 9.0 gives 1 and praise; 8 correct answers give about 0.89 and the consolation.
    case Rule::all_nine: good = tc::approx_eq(correct_answ_cnt / 9.0, 1); break;
    case Rule::full_score: good = tc::approx_eq(f_koef, koef); break;
  }
  if (!good) return praise + "5";
  return praise + std::to_string(rng.int_range(1, 4));
}

void short_game_end(ShortController& controller) {
  const int room = tc::world().current_room();
  const std::string line =
      end_line(room, controller.f_koef, controller.koef, controller.correct_answ_cnt, tc::rng());
  if (!line.empty()) snd_lfplay(line, kPraisePriority);
  if (room == rm_short(0) || room == rm_short(8))
    tc::world().for_each<obj_short_choice_btn>([](obj_short_choice_btn& b) { b.game_finish = 1; });
  controller.is_bar_show = 0;
  tc::world().for_each<obj_shorts_panel_btns>([](obj_shorts_panel_btns& p) { p.game_finish = 1; });
}

double game_result(double score, double weight) {
  // Tested before the zero case, so a score of 0 with weight 0 counts as 1. With weight 3, a score
  // of 1.5 gives 0.5.
  if (tc::approx_ge(score, weight)) return 1;
  if (tc::approx_le(score, 0)) return 0;
  return 0.5;
}

void short_metric_game_end(const std::string& name, const std::string& colour_name,
                           double score, double weight) {
  tc::Ref<obj_metric_control> m = tc::world().first<obj_metric_control>();
  if (m && m->shorts_first_play == 1) ++first_game_counter();
  send_event("shorts", "game_dumps", name, "end");
  const double r = game_result(score, weight);
  send_event("shorts", "game_progress", name, r);
  send_event("shorts", "color_progress", colour_name, r);
}

}  // namespace game
