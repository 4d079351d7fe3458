#pragma once
// Session metrics: the run's start, a tick every 10 seconds naming the room on screen, the
// first visit ever of each room, and every room's entry and exit.
#include <string>

#include "platform/runtime/instance.h"

namespace game {

inline constexpr const char* kMetricFile = "metric.ini";

class obj_metric_control : public tc::Instance {
  TC_KIND(obj_metric_control, tc::Instance)

 public:
  int room_time = 0;          // frames since the current room started
  int room_count = 0;         // rooms ended in this run
  int shorts_first_play = 0;  // 0 never played, 1 the first play runs, -1 later

  // Alarm 0: the 10-second tick. Alarm 1: the minute count.
  void on_create() override;
  void on_alarm(int n) override;
  void on_step() override;
  void on_room_start() override;
  void on_room_end() override;

  // Stores a new first-play state and writes it to "metric.ini" at once.
  void set_shorts_first_play(int value);
};

// Rooms where the tick reports no game time.
bool is_non_game_room(const std::string& room_name);

}  // namespace game
