#pragma once
// The canvas that opens and closes every short's room. While it runs the live room is held
// back from the screen: a backdrop, the canvas skeleton and a snapshot of the scene square
// (cut from the rendered frame) are shown instead, the snapshot hanging from the skeleton's
// "scene" bone so the animation unrolls it. Opened, it hands the room to the controller
// (kAlarmIntro); closed, it does the end-of-game bookkeeping and leaves the room.
#include <functional>
#include <map>
#include <string>

#include "curriculum/short_controller.h"
#include "platform/gfx/types.h"
#include "platform/runtime/instance.h"

namespace game {

inline constexpr const char* kCanvasSkeleton = "shorts/canvas/canvas/canvas.json";
inline constexpr const char* kCanvasBackdrop = "background/menu_shorts_bg.png";
inline constexpr const char* kHomePicture = "UI/btn/home.png";

class obj_short_canvas : public tc::Instance {
  TC_KIND(obj_short_canvas, tc::Instance)

 public:
  int bg = tc::kNoPicture;            // the backdrop shown around the canvas
  tc::Ref<ShortController> par_id;    // the controller; set right after creation
  int state = 0;                      // 0 opening, 1 open, 2 closing
  std::string act = "game_end";       // what the closing leads to, or "game_restart"
  int finish = 0;                     // 1 once "close" has ended
  std::map<std::string, double> bone_state;  // the "scene" bone: "worldX", "worldY", ...
  double _yy_start = 0;               // first non-zero height of the "scene" bone
  double _yy = 0;                     // its height now
  tc::SurfaceId capture = tc::kNoSurface;  // window-sized copy of the rendered frame
  int spr_game = tc::kNoPicture;      // the scene snapshot, cut from the capture
  double dw = 0, dh = 0;              // window size in pixels
  double dx = 0, dy = 0;              // letterbox margins
  double k_w = 1, k_h = 1;            // room units per window pixel

  void on_create() override;
  /// kCanvasAlarmOpen starts "open".
  void on_alarm(int n) override;
  /// Reads the "scene" bone for this frame.
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// In the room only while open.
  void on_draw() override;
  /// Backdrop, snapshot, canvas and the back button's picture while opening or closing.
  void on_post_draw() override;
  /// kCanvasUserClosed leaves the room.
  void on_user(int n) override;
  void on_room_end() override;
  void on_cleanup() override;

  // Starts the closing (next-game and restart buttons, kAlarmCloseNow): the live room is held
  // back again and "close" plays.
  void close(const std::string& leads_to = "game_end");

 private:
  void read_scene_bone();
  void take_snapshot();
  void drop_snapshot();
  void bookkeeping();
};

// The snapshot's cut from the capture, in capture pixels (for the drawing and its tests).
struct SnapshotCut {
  double left, top, width, height;
};
SnapshotCut snapshot_cut(double capture_width, double canvas_y, double view_y, double g_scale,
                         double k_w, double k_h, double dy);

// What starts short 8's dog when the canvas has opened in its room (the short sets it).
void set_canvas_opened_in_short_8(std::function<void()> start_dog);

}  // namespace game
