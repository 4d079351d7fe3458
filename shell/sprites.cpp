/*
 * Loads pictures and skeletons under names kept in `global.pictures`, and queues each loaded id in
 * `load_res`, which FreeRes empties at a room change. Ids from kSkeletonBase up live in the
 * skeleton table here; lower ones belong to the renderer. A name can outlive its picture, so a
 * held id is tested with picture_exists before it is reused. When loading fails, loadSprite and
 * load_sprite return the fallback picture, while load_sprite_file and named_picture report failure
 * as -1.
 */
#include "shell/sprites.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "game/globals.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/storage/storage.h"

namespace game {
namespace {

// Skeleton ids start far above any picture id the renderer will hand out in a run.
constexpr int kSkeletonBase = 1 << 30;

struct LoadedSkeleton {
  tc::SkeletonAsset asset;
  std::vector<int> pictures;  // its attachments' pictures, freed with it
};
std::map<int, LoadedSkeleton>& skeletons() {
  static std::map<int, LoadedSkeleton> table;
  return table;
}
// Counts up and never reuses an id, so a stale id of a freed skeleton cannot match a newer one.
int g_next_skeleton = kSkeletonBase;
SpriteFileLoader g_loader;

int load_skeleton(const std::string& file) {
  std::optional<std::string> text = tc::storage().files().read(file);
  if (!text) {
    tc::debug_log("skeleton " + file + " cannot be read");
    return -1;
  }
  LoadedSkeleton loaded;
  auto slash = file.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
  // The attachments' pictures become one packed picture: a skeleton's pieces are then drawn
  // from one texture, where a picture each would cost the rasteriser a draw call a piece. The
  // parts are placed by their sizes alone, so a headless run that never shows the skeleton
  // never decodes them.
  std::vector<std::string> paths;
  std::vector<tc::AtlasSize> sizes;
  std::map<std::string, int> part_of;
  tc::Renderer& r = tc::renderer();
  // The callback gives each distinct path one part number: paths a, b, a yield 0, 1, 0. A path
  // whose size cannot be read keeps its -1, so asking again does not touch the file.
  loaded.asset = tc::parse_skeleton(*text, file, folder, [&](const std::string& path) {
    auto [it, fresh] = part_of.emplace(path, -1);
    if (!fresh) return it->second;
    tc::AtlasSize size;
    if (!r.picture_file_size(path, size.width, size.height)) return -1;
    paths.push_back(path);
    sizes.push_back(size);
    return it->second = static_cast<int>(paths.size()) - 1;
  });
  // A fallback asset counts as a failure too, and no id is used up.
  if (!loaded.asset || loaded.asset->fallback) return -1;
  std::vector<tc::AtlasPlace> places;
  const tc::AtlasSize packed = tc::place_atlas(sizes, places);
  // A skeleton without usable parts packs to nothing; it still gets an id, but no picture.
  const int picture =
      packed.width < 1
          ? tc::kNoPictureId
          : r.create_picture_later(
                packed.width, packed.height, 1,
                [&r, paths = std::move(paths), places, packed](tc::Image& out) {
                  // Runs later, so it owns `paths` and a copy of `places`, which is still needed
                  // below. One part that cannot be decoded fails the whole picture.
                  std::vector<tc::Image> parts(paths.size());
                  for (size_t i = 0; i < paths.size(); ++i)
                    if (!r.decode_picture(paths[i], parts[i])) return false;
                  out = tc::fill_atlas(packed, parts, places);
                  return !out.empty();
                });
  // Noted here so that free_sprite can free the packed picture along with the skeleton.
  if (picture != tc::kNoPictureId) loaded.pictures.push_back(picture);
  loaded.asset = tc::with_packed_pictures(loaded.asset, picture, packed.width, packed.height, places);
  int id = g_next_skeleton++;
  skeletons().emplace(id, std::move(loaded));
  return id;
}

int default_load(const std::string& file, int frames) {
  // The extension alone decides; `frames` has no effect on a skeleton.
  if (file.ends_with(".json")) return load_skeleton(file);
  int id = tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  return id == tc::kNoPictureId ? -1 : id;
}

void set_origin(int sprite, double x_code, double y_code) {
  // A skeleton id means nothing to the renderer, so its origin codes are ignored.
  if (is_skeleton_sprite(sprite)) return;
  tc::Renderer& r = tc::renderer();
  r.set_picture_origin(sprite,
                       static_cast<int>(origin_from_code(x_code, r.picture_width(sprite))),
                       static_cast<int>(origin_from_code(y_code, r.picture_height(sprite))));
}

int held(const std::string& name) {
  auto it = global.pictures.find(name);
  return it == global.pictures.end() ? -1 : it->second;
}

}  // namespace

void set_sprite_file_loader(SpriteFileLoader loader) { g_loader = std::move(loader); }

// An installed loader replaces the default one completely, skeleton files included. Callers treat
// a negative result as failure.
int load_sprite_file(const std::string& file, int frames) {
  return g_loader ? g_loader(file, frames) : default_load(file, frames);
}

// For a size of 101, code 0 gives 0, code 1 gives 50, code 2 gives 101 and code 30 gives 30.
// Offsets of exactly 1 or 2 pixels therefore cannot be asked for.
double origin_from_code(double code, int size) {
  if (code == 0) return 0;
  if (code == 1) return std::floor(size / 2.0);
  if (code == 2) return size;
  return code;
}

int fallback_picture() { return tc::renderer().fallback_picture(); }

bool is_skeleton_sprite(int sprite) { return sprite >= kSkeletonBase; }

bool picture_exists(int sprite) {
  if (sprite < 0) return false;
  if (is_skeleton_sprite(sprite)) return skeletons().count(sprite) != 0;
  return tc::renderer().picture_exists(sprite);
}

// Null for an ordinary picture and for a skeleton already freed.
tc::SkeletonAsset skeleton_of(int sprite) {
  auto it = skeletons().find(sprite);
  return it == skeletons().end() ? nullptr : it->second.asset;
}

void free_sprite(int sprite) {
  if (is_skeleton_sprite(sprite)) {
    auto it = skeletons().find(sprite);
    if (it == skeletons().end()) return;
    // Freed before the erase, which destroys the list of ids.
    for (int p : it->second.pictures) tc::renderer().free_picture(p);
    skeletons().erase(it);
    return;
  }
  // Many names may share the fallback picture, so it must outlive any one of them.
  if (sprite >= 0 && sprite != fallback_picture()) tc::renderer().free_picture(sprite);
}

int named_picture(const std::string& name) {
  int id = held(name);
  return picture_exists(id) ? id : -1;
}

int loadSprite(const std::string& file, const std::string& name, double x_origin,
               double y_origin) {
  int id = held(name);
  // A held fallback does not count as loaded, so the file is tried again at the next call.
  if (picture_exists(id) && id != fallback_picture()) return id;
  id = load_sprite_file(file, 1);
  if (id < 0) {
    // A message box would stall the run; the desktop build's message goes to the log.
    if (global.os_type == 0) tc::debug_log("sprite load error: " + file);
    global.pictures[name] = fallback_picture();
    return fallback_picture();
  }
  set_origin(id, x_origin, y_origin);
  global.pictures[name] = id;
  global.load_res.push_back(id);
  return id;
}

int load_sprite(const std::string& name, const std::string& file, double x_origin,
                double y_origin, int force, int frames) {
  int id = held(name);
  // Unlike loadSprite, this also returns a held fallback, so a failed name is tried again only
  // with `force`. After a forced load the former id is still in `load_res` and is freed from
  // there.
  if (!force && picture_exists(id)) return id;
  constexpr int kAttempts = 4;
  id = -1;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    id = load_sprite_file(file, frames);
    if (id >= 0) break;
    // Four failures write three plain error lines and then one fatal line.
    const char* what = attempt < kAttempts ? "SPRITE LOAD ERROR! " : "SPRITE LOAD FATAL ERROR! ";
    tc::debug_log(what + name + " file: " + file);
  }
  if (id < 0) {
    // The fallback is stored under the name but not queued, since it is not this name's to free.
    global.pictures[name] = fallback_picture();
    return fallback_picture();
  }
  set_origin(id, x_origin, y_origin);
  global.load_res.push_back(id);
  global.pictures[name] = id;
  return id;
}

}  // namespace game
