#pragma once
// Pictures and skeletons loaded at run time from the included files, each kept under a
// global name in a registry shared by the whole game and freed at the next room change.
#include <functional>
#include <string>

#include "platform/skeleton/skeleton_data.h"

namespace game {

// Origin codes for either axis: 0 left/top, 1 centre (size / 2 rounded down), 2 right/bottom;
// any other number is the offset itself in pixels.
inline constexpr double kOriginLeft = 0, kOriginCentre = 1, kOriginRight = 2;

// The picture under `name` when it is live and not the fallback; otherwise loads `file`
// (a PNG, or a skeleton for ".json"), queues it for freeing and stores it under the name.
// A failed load stores and returns the fallback (desktop builds also show a message).
int loadSprite(const std::string& file, const std::string& name, double x_origin = 1,
               double y_origin = 1);

// The same with the name first: a live name, the fallback included, is returned unless
// `force`; a failed load is tried three more times before the fallback is kept for good.
int load_sprite(const std::string& name, const std::string& file, double x_origin = 1,
                double y_origin = 1, int force = 0, int frames = 1);

// The picture standing under a name now, or -1 when the name is empty or freed.
int named_picture(const std::string& name);

// The built-in picture that stands in for any file that fails to load.
int fallback_picture();
bool picture_exists(int picture);

// Skeleton files loaded this way get ids of their own, never equal to a picture id.
bool is_skeleton_sprite(int sprite);
// The skeleton behind a skeleton id, or null when it is not one or was freed.
tc::SkeletonAsset skeleton_of(int sprite);

// Frees one run-time sprite (picture or skeleton); the fallback is never freed.
void free_sprite(int sprite);

// Loads one file as a sprite, or returns -1; the default reads pictures through the
// renderer and ".json" files as skeletons. Tests replace it to script failures.
using SpriteFileLoader = std::function<int(const std::string& file, int frames)>;
void set_sprite_file_loader(SpriteFileLoader loader);
int load_sprite_file(const std::string& file, int frames);

// The origin offset an origin code gives for a side of `size` pixels.
double origin_from_code(double code, int size);

}  // namespace game
