#pragma once
// Globals of the shell part of the game; one field per global, named as the game knows it.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct ShellGlobals {
  // ---- start-up and the settings file ----
  nlohmann::ordered_json setting = nlohmann::ordered_json::object();  // "setting.json" in memory
  int music = 1;                 // music switch, 0 or 1
  int sound = 1;                 // sound switch, 0 or 1
  std::string current_mod = "XX";  // language code; "XX" while none was ever chosen
  int run_count = 0;             // this run's number; 1 on the first run
  int new_lvl_22 = 0;            // the progress file has had the newer shorts appended
  int update_lang = 0;           // the saved language's pack must be downloaded again
  int hello = 0;                 // a language change asks for a greeting
  std::vector<int> sound_list;   // playing sounds named by the desktop overlay
  std::string project_directory;  // source folder, for desktop developer aids only
  int scenarios_n = 0;
  int os_type = 4;               // 0 desktop, 3 iOS, 4 Android

  // ---- room changes and run-time pictures ----
  int next_room = -1;            // target of the last room_goto_f; -1 before any
  std::deque<int> load_res;      // pictures loaded since the last room change
  // The named-picture registry: name -> picture (possibly freed, possibly the fallback).
  std::map<std::string, int> pictures;

  // ---- the visible area ----
  double ref_width = 575, ref_height = 1024;
  double max_width = 800, max_height = 1440;
  double game_width = 575, game_height = 1024;
  double view_x = 0, view_y = 0;
  double view_x_end = 575, view_y_end = 1024;
  double display_w = 575, display_h = 1024;  // rendered frame, window pixels
  double g_scale = 575.0 / 640.0;

  // ---- services object ----
  int room_pre = -1;             // the previous room
  std::vector<int> spr_text;     // text pictures by slot; -1 where a slot holds none

  // ---- session metrics ----
  int run_time = 0;              // whole minutes since the metrics object was made
};

}  // namespace game
