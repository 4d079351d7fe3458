#pragma once
// The end of a game: the praise or consolation line, the gauge sinking and the end panel
// rising with the next-game and restart buttons; and the end-of-game report.
#include <string>

#include "curriculum/short_controller.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/random.h"

namespace game {

inline constexpr const char* kPanelPicture = "UI/shorts/substrate.png";
inline constexpr int kPanelDepth = -1001;
inline constexpr int kPraisePriority = 10;

class obj_shorts_panel_btns : public tc::Instance {
  TC_KIND(obj_shorts_panel_btns, tc::Instance)

 public:
  double start_y = 0;    // where it was created: the bottom edge of the visible area
  int game_finish = 0;   // 1 once the game is over: rise
  int finish_move = 0;   // 1 once risen
  int next_game = 0;     // 1 after a press on next or restart: sink

  void on_create() override;
  /// Rises or sinks, carrying the next-game and restart buttons.
  void on_step() override;

  // The top of its travel: its start less its own height.
  double top_y() const;
};

// The closing line for a short's room ("" for none): praise is "shorts_inspiration_" and a
// random 1 to 4, consolation "shorts_inspiration_5".
std::string end_line(int room, double f_koef, double koef, int correct_answ_cnt,
                     tc::Random& rng);

// The game is decided: closing line, the gauge sinks, the end panel rises.
void short_game_end(ShortController& controller);

// The result the end-of-game report gives: 1 for a full score, 0 for none, else 0.5.
double game_result(double score, double weight);
// The end-of-game report when a finished short is left.
void short_metric_game_end(const std::string& name, const std::string& colour_name,
                           double score, double weight);

}  // namespace game
