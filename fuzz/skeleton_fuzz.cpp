// A skeleton file, read and then played as an animated instance plays it: every animation on
// a track for a few frames, posed and cut into pieces for drawing.
#include "fuzz/fuzz_support.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int pictures = 0;
  tc::SkeletonAsset asset = tc::parse_skeleton(fuzz::bytes_of(data, size), "fuzz.json", "shorts",
                                               [&](const std::string&) { return ++pictures; });
  tc::Skeleton s(asset);
  std::vector<tc::SkeletonNotice> notices;
  std::vector<tc::SkeletonPiece> pieces;
  tc::Placement at{100, 200, 0.5, 0.5, 30};
  size_t played = 0;
  for (const tc::AnimationData& a : asset->animations) {
    if (++played > 8) break;
    s.set_animation(0, a.name, played % 2 == 0);
    s.set_animation(1, a.name, true);
    for (double speed : {1.0, 0.5, 2.5, -1.0, 1000.0}) {
      s.advance(speed, notices);
      s.update_pose();
    }
    s.pieces(at, pieces);
    s.bounds(at);
    if (!asset->bones.empty()) s.bone(asset->bones.back().name, at);
    notices.clear();
    pieces.clear();
  }
  for (const auto& slot : asset->slots) s.set_slot_colour(slot.name, 0x00FF00, 0.5);
  s.set_slot_colour_prefix("", 0xFF, 1);
  s.pieces(at, pieces);
  return 0;
}
