/*
 * Turns the run's time and room changes into analytics events through one persistent object.
 * on_create sends the session events and starts two alarms that rearm themselves, on_step counts
 * frames, and the room handlers report entry and exit. The swap room is skipped at both ends, so a
 * transition does not count as a visit.
 */
#include "shell/metrics.h"

#include <optional>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/world.h"
#include "platform/storage/storage.h"
#include "shell/analytics.h"
#include "shell/rooms.h"

namespace game {
namespace {

constexpr int kTick = 10 * tc::kFrameRate;
constexpr int kMinute = 60 * tc::kFrameRate;

std::string current_room_name() { return room_get_name(tc::world().current_room()); }

std::optional<tc::IniFile> metric_ini() { return tc::storage().open_ini(kMetricFile); }

}  // namespace

TC_REGISTER_KIND(obj_metric_control);

bool is_non_game_room(const std::string& name) {
  return name == "rm_start" || name == "rm_menu" || name == "rm_parental" ||
         name == "rm_langSel" || name == "rm_swap";
}

void obj_metric_control::on_create() {
  persistent = true;
  global.run_time = 0;
  alarm[0] = kTick;
  alarm[1] = kMinute;
  send_event("session_numb", global.run_count);
  send_event("new_session");
  room_time = 0;
  room_count = 0;
  if (auto ini = metric_ini())
    shorts_first_play = ini->read_int("variable", "shorts_first_play", 0, -1, 1);
}

// The field is set first, so the tick uses the new state even when the file cannot be opened.
void obj_metric_control::set_shorts_first_play(int value) {
  shorts_first_play = value;
  if (auto ini = metric_ini()) ini->write_real("variable", "shorts_first_play", value);
}

void obj_metric_control::on_alarm(int n) {
  if (n == 1) {
    ++global.run_time;
    alarm[1] = kMinute;
    return;
  }
  if (n != 0) return;
  alarm[0] = kTick;
  send_event_1st("session");
  const int room = tc::world().current_room();
  // In the swap room the child is already on the way to the transition's target.
  const std::string shown = room_get_name(room == rm_swap ? global.next_room : room);
  send_event_1st("10_counter", shown);
  // This tests the room really running, not the target named above, so a tick in the swap room
  // reports no game time even on the way to a short.
  if (!is_non_game_room(current_room_name())) {
    send_event_1st("10_counter", "rm_shorts");
    send_event_1st("shorts", "game_time", "10_counter");
    if (shorts_first_play == 1) send_event_1st("shorts", "game_time", "first_play_10_counter");
  }
}

void obj_metric_control::on_step() { ++room_time; }

void obj_metric_control::on_room_start() {
  if (tc::world().current_room() == rm_swap) return;
  room_time = 0;
  const std::string name = current_room_name();
  if (auto ini = metric_ini()) {
    // The mark stays in the file, so later runs do not send the event again.
    if (ini->read_real("discovered", name, 0) == 0) {
      ini->write_real("discovered", name, 1);
      send_event_1st("discovered", name);
    }
  }
  send_event_1st("funnel", name, "enter", global.run_time);
}

void obj_metric_control::on_room_end() {
  if (tc::world().current_room() == rm_swap) return;
  ++room_count;
  const std::string name = current_room_name();
  send_event_1st("funnel", name, "end", global.run_time);
  // The remainder is the time past the room's last full ten seconds: after 25 seconds it is 5
  // seconds' worth of frames.
  send_event("user_flow", global.run_count, room_count, name, room_time % kTick);
}

}  // namespace game
