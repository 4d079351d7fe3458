#pragma once
// One animated skeleton: up to eight tracks, each playing an animation of the shared
// data, the slot colours the game chose, and the pose computed from both.
//
// Time is counted in frames. A track at frame t shows that frame of its animation;
// advancing by s moves every track by s frames (0 holds, negative plays backwards).
// Running forwards past the last frame or backwards past frame 0 ends a loop: an end
// notice is given and, when looping, play wraps round; otherwise it holds at the end.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/motion/geometry.h"
#include "platform/skeleton/skeleton_data.h"

namespace tc {

inline constexpr int kSkeletonTracks = 8;

struct SkeletonNotice {
  enum Kind { End, Event } kind = End;
  int track = 0;
  std::string name;  // the animation that ended, or the event's name
};

// A bone after posing, in room units.
struct BoneState {
  bool found = false;  // false for an unknown bone: the values are the skeleton's origin
  double x = 0, y = 0;
  double angle = 0;  // degrees counter-clockwise of the bone's x axis
  double scale_x = 1, scale_y = 1;
};

// One picture to draw: its corners in room units (top-left, top-right, bottom-right,
// bottom-left of the picture), colour and alpha.
struct SkeletonPiece {
  int picture = -1;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the picture it shows
  int slot = 0;
  std::array<Point, 4> corners;
  int colour = 0xFFFFFF;
  double alpha = 1;
};

class Skeleton {
 public:
  Skeleton();
  explicit Skeleton(SkeletonAsset data);

  const SkeletonData& data() const { return *data_; }
  const SkeletonAsset& asset() const { return data_; }
  bool is_fallback() const { return data_->fallback; }

  // ---- tracks ----
  // Starts an animation from frame 0. An unknown name writes a debug line and plays a
  // keyless stand-in of 30 frames under that name, so its end notices still come.
  void set_animation(int track, std::string_view name, bool loop = true);
  void clear_track(int track);
  // "" when the track is empty.
  const std::string& animation(int track) const;
  double frame(int track) const;
  void set_frame(int track, double frame);
  // The current animation's length in frames (0 on an empty track).
  double frame_count(int track) const;
  // A named animation's length; 0 when the skeleton has none by that name.
  double animation_length(std::string_view name) const;
  bool has_animation(std::string_view name) const;

  // Moves every track by `speed` frames; events passed and loop ends are appended to
  // `out` in track order, each track's events before its end.
  void advance(double speed, std::vector<SkeletonNotice>& out);

  // ---- slots ----
  // Slot names in skeleton (drawing) order.
  std::vector<std::string> slot_names() const;
  // The game's colour replaces a slot's own colour; its alpha multiplies the slot's.
  bool set_slot_colour(std::string_view name, int colour, double alpha = 1);
  // Every slot whose name begins with `prefix`; returns how many.
  int set_slot_colour_prefix(std::string_view prefix, int colour, double alpha = 1);
  void set_slot_colour_at(int slot, int colour, double alpha = 1);
  // The game's colour of the slot, or its own when the game set none; nullopt if unknown.
  std::optional<int> slot_colour(std::string_view name) const;
  std::optional<double> slot_alpha(std::string_view name) const;

  // ---- pose ----
  // Brings the pose up to date with the tracks (queries below do it when needed).
  void update_pose();
  // A named bone under a placement. Unknown: one debug line per name, found = false.
  BoneState bone(std::string_view name, const Placement& at);
  // The box around every shown attachment; nullopt when nothing is shown.
  std::optional<Box> bounds(const Placement& at);
  // The pictures to draw, back to front.
  void pieces(const Placement& at, std::vector<SkeletonPiece>& out);

 private:
  struct Track {
    const AnimationData* anim = nullptr;  // the data's, or the shared keyless stand-in
    std::string name;
    double frame = 0;
    bool loop = true;
    bool held = false;  // a non-looping track that reached its end
  };
  struct SlotState {
    int attachment = -1;
    int colour = 0xFFFFFF;
    double alpha = 1;
  };
  struct Tint {
    bool set = false;
    int colour = 0xFFFFFF;
    double alpha = 1;
  };

  bool valid_track(int track, const char* what) const;
  void advance_track(int index, double speed, std::vector<SkeletonNotice>& out);

  SkeletonAsset data_;
  std::array<Track, kSkeletonTracks> tracks_;
  std::vector<Tint> tints_;
  std::vector<Affine> world_;  // per bone, in skeleton space
  std::vector<SlotState> slot_state_;
  bool dirty_ = true;
  std::set<std::string, std::less<>> reported_bones_;
};

}  // namespace tc
