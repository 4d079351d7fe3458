#pragma once
// A skeleton file's content once read: the setup pose, the slots in drawing order, the
// picture attachments and the animations. Shared, immutable; every animated instance
// keeps its own play state in a Skeleton (skeleton.h). The file format is described in
// platform/skeleton/FORMAT.md.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/atlas.h"

namespace tc {

// Turns a picture path (the skeleton's folder joined with the file's picture name) into
// a picture id; kNoPicture (-1) when it cannot.
using PictureLoader = std::function<int(const std::string& path)>;

struct BoneSetup {
  std::string name;
  int parent = -1;  // index of an earlier bone, -1 for a root
  double x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
};

struct SlotSetup {
  std::string name;
  int bone = 0;
  int attachment = -1;  // index into attachments, -1 for none
  int colour = 0xFFFFFF;
  double alpha = 1;
};

struct AttachmentData {
  std::string name;
  std::string picture_path;
  int picture = -1;
  // Placement of the picture's centre in its bone's frame, and its size at scale 1.
  double x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
  double width = 0, height = 0;
  // The part of `picture` it shows, in texture units (the whole picture unless packed).
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// One keyed value on a channel. `step` holds the value until the next key instead of
// blending towards it.
struct ChannelKey {
  double frame = 0;
  double value = 0;
  bool step = false;
};

enum class BoneChannel { X, Y, Rotation, ScaleX, ScaleY };
inline constexpr int kBoneChannelCount = 5;

struct BoneTimeline {
  int bone = 0;
  BoneChannel channel = BoneChannel::X;
  std::vector<ChannelKey> keys;  // sorted by frame
};

struct ColourKey {
  double frame = 0;
  int colour = 0xFFFFFF;
  double alpha = 1;
  bool step = false;
};

struct SlotColourTimeline {
  int slot = 0;
  std::vector<ColourKey> keys;
};

struct AttachmentKey {
  double frame = 0;
  int attachment = -1;
};

struct SlotAttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct EventKey {
  double frame = 0;
  std::string name;
};

struct AnimationData {
  std::string name;
  double duration = 0;  // in frames; also its frame count
  std::vector<BoneTimeline> bones;
  std::vector<SlotColourTimeline> colours;
  std::vector<SlotAttachmentTimeline> attachments;
  std::vector<EventKey> events;  // sorted by frame
};

// How long every animation of the stand-in skeleton lasts.
inline constexpr int kFallbackAnimationFrames = 30;

struct SkeletonData {
  std::string source;  // the path it was loaded from, for debug lines
  std::vector<BoneSetup> bones;
  std::vector<SlotSetup> slots;
  std::vector<AttachmentData> attachments;
  std::vector<AnimationData> animations;
  // True for the stand-in that replaces a skeleton that failed to load.
  bool fallback = false;

  int find_bone(std::string_view name) const;
  int find_slot(std::string_view name) const;
  int find_attachment(std::string_view name) const;
  const AnimationData* find_animation(std::string_view name) const;
};

using SkeletonAsset = std::shared_ptr<const SkeletonData>;

// The stand-in: no bones but a root, no slots, every animation 30 frames long.
SkeletonAsset fallback_skeleton(std::string source = {});

// Reads skeleton text. Picture names are joined to `folder` before they reach the
// loader. On any error, writes one debug line and returns the stand-in.
SkeletonAsset parse_skeleton(std::string_view text, std::string_view source,
                             std::string_view folder, const PictureLoader& load_picture);

// The asset with its attachments' pictures packed into `picture` (width x height pixels):
// attachment i, whose loader gave it part number n >= 0, shows `places[n]` of it. Attachments
// without a part keep no picture.
SkeletonAsset with_packed_pictures(const SkeletonAsset& asset, int picture, int width, int height,
                                   const std::vector<AtlasPlace>& places);

// A skeleton file larger than this is refused unread.
inline constexpr size_t kMaxSkeletonBytes = 8u << 20;

// Reads a skeleton file; its pictures are looked for in the file's own folder. A file
// that cannot be read gives one debug line and the stand-in.
SkeletonAsset load_skeleton_file(const std::string& file, const PictureLoader& load_picture);
// Reads `path` under the included files' `root`; its pictures reach the loader as paths
// under the same root ("shorts/short_1/duck.json" with "wing.png" asks for
// "shorts/short_1/wing.png"), as a loader that takes included-file paths wants them.
SkeletonAsset load_included_skeleton(const std::string& root, const std::string& path,
                                     const PictureLoader& load_picture);

}  // namespace tc
