#pragma once
// Short 13, sheep and wolves: ten animals stand in a flock before a meadow with drifting
// clouds. Five are lambs in the target colour; five are wolves, each in another colour. A
// tap on a wolf unmasks it and it runs off; a tap on a lamb makes it jump and costs a fifth
// of the weight. After the fifth wolf the game ends at the first run or jump that finishes.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "shorts/common/meadow.h"

namespace game {

class obj_short_13_contr;

inline constexpr int kFlockSize = 10;
inline constexpr int kWolfCount = 5;
inline constexpr double kFlockWeight = 1.3;
inline constexpr double kWolfRun = 600;       // room units, not scaled
inline constexpr double kWolfRunSpeed = 30;   // per frame
inline constexpr int kFlockHintSeconds = 12;

class obj_short_13_lamb : public tc::Touchable {
  TC_KIND(obj_short_13_lamb, tc::Touchable)

 public:
  int col = 16777215;  // the animal's colour
  int correct = 0;     // 1 for a wolf: tapping it is right
  int run = 0;         // 1 from the tap on a wolf onwards
  int done = 0;        // 1 once a found wolf has finished its run
  tc::Ref<obj_short_13_contr> contr;

  // Dresses the animal for its place: wolf or lamb by `col`, mirrored by `facing`.
  void set_up(int place, int facing);

  void on_mt_press() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_path_end() override;
  /// A running wolf keeps the flock's depth order: lower on screen stands in front.
  void on_step() override;
  /// Clipped to the scene square, a little softer than the rest of the scene.
  void on_draw() override;
  /// The skeleton's bounds.
  tc::HitRect mt_bbox() const override;

 private:
  // The game ends once the fifth wolf is found and this run or jump is over.
  void end_if_all_found();
};

struct FlockPlace {
  double x, y;  // from the scene centre, times g_scale
  int facing;   // -1 faces left
};

inline constexpr std::array<FlockPlace, kFlockSize> coord_sheeps{{{-12, -79, 1},
                                                                  {170, -110, -1},
                                                                  {-175, -95, 1},
                                                                  {-117, 47, 1},
                                                                  {93, -38, -1},
                                                                  {12, 85, -1},
                                                                  {83, 224, 1},
                                                                  {-43, 180, 1},
                                                                  {-191, 191, 1},
                                                                  {144, 99, -1}}};

class obj_short_13_contr : public ShortController {
  TC_KIND(obj_short_13_contr, ShortController)

 public:
  int game_task_done = 0;  // 1 once game over has run
  int spr_bg_back = tc::kNoPicture;
  int spr_bg_front = tc::kNoPicture;
  std::array<int, 3> spr_clouds{tc::kNoPicture, tc::kNoPicture, tc::kNoPicture};
  std::array<double, 3> cloud_offsets{0, 0, 0};
  std::array<tc::Ref<obj_short_13_lamb>, kFlockSize> animals;

  void on_create() override;
  /// The gauge, the back picture, the clouds, then the front picture.
  void on_draw() override;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override { return cnt == kWolfCount; }
  void idle_hint() override;
  void before_game_over() override { game_task_done = 1; }

  void disable_animals();
  static std::string line();  // the task line, also the hint's
};

}  // namespace game
