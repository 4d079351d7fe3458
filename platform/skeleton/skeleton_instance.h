#pragma once
// Skeletons on instances. An instance given a skeleton animates it in the animation
// step (frame step 7) at its image_speed, in creation order, and hears each track's
// events and loop ends through on_animation_event and on_animation_end. The skeleton
// is placed by the instance's x, y, image_xscale, image_yscale and image_angle, which is
// also what its bounding box and bone positions use.
#include <functional>

#include "platform/runtime/instance.h"
#include "platform/skeleton/skeleton.h"

namespace tc {

// Gives the instance a skeleton of that data (replacing any it had) and returns it.
// The reference stays good while the instance keeps that skeleton; look it up again
// with skeleton_of rather than keeping it across frames.
Skeleton& set_skeleton(Instance& inst, SkeletonAsset data);
// The instance's skeleton: the one set_skeleton gave it, else the one its sprite_index
// names (see set_skeleton_resolver), made on first use and made afresh when
// sprite_index changes to another skeleton. Null when it has none.
Skeleton* skeleton_of(const Instance& inst);
void remove_skeleton(Instance& inst);

// Tells which sprite ids are skeletons (the run-time loader's ".json" files); null for
// ids that are not. With a resolver set, setting sprite_index to a skeleton id is how an
// instance takes that skeleton.
using SkeletonResolver = std::function<SkeletonAsset(int sprite)>;
void set_skeleton_resolver(SkeletonResolver resolver);

Placement placement_of(const Instance& inst);
// A named bone of the instance's skeleton in room units, posed for the current frame.
BoneState skeleton_bone(const Instance& inst, std::string_view bone);

}  // namespace tc
