/*
 * Turns skeleton JSON into a shared SkeletonData that callers hold as const. The two load
 * functions read the text and hand it to parse_skeleton, which parses it and lets build check and
 * copy each section. Sections refer to one another by name, so build reads bones, then
 * attachments, slots and animations, and swaps each name for an index into a list already filled.
 * The first fault throws, the half-built data is dropped, and parse_skeleton logs the message and
 * returns the fallback, so callers get a usable asset either way. with_packed_pictures is a later,
 * separate step that works on a copy.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"

namespace tc {

// Linear scan giving the bone's position in the list, or -1. A parsed file has no duplicate names,
// so the first match is the only one.
int SkeletonData::find_bone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::find_slot(std::string_view name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::find_attachment(std::string_view name) const {
  for (size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer aims into the animations vector, so it is good only while this SkeletonData is
// alive; nullptr for an unknown name.
const AnimationData* SkeletonData::find_animation(std::string_view name) const {
  for (const AnimationData& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

// The single root bone keeps the default placement, and the animation list stays empty, so
// find_animation gives nullptr for every name here.
SkeletonAsset fallback_skeleton(std::string source) {
  auto d = std::make_shared<SkeletonData>();
  d->source = std::move(source);
  d->bones.push_back(BoneSetup{"root", -1});
  d->fallback = true;
  return d;
}

namespace {

using nlohmann::json;

// A malformed file: the message becomes the one debug line.
struct BadSkeleton : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A missing key and an explicit null both give the default; any other non-number, such as "5" in
// quotes, refuses the whole file.
double num(const json& o, const char* key, double def) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return def;
  if (!it->is_number()) throw BadSkeleton(std::string("\"") + key + "\" is not a number");
  return it->get<double>();
}

std::string name_of(const json& o, const char* what) {
  auto it = o.find("name");
  if (it == o.end() || !it->is_string() || it->get<std::string>().empty())
    throw BadSkeleton(std::string(what) + " without a name");
  return it->get<std::string>();
}

// Unlike num, an explicit null is not treated as missing: it is not a list, so it throws.
const json& array_at(const json& root, const char* key, bool required) {
  // Static because the function returns a reference; a local empty list would be gone before the
  // caller could loop over it.
  static const json empty = json::array();
  auto it = root.find(key);
  if (it == root.end()) {
    if (required) throw BadSkeleton(std::string("no \"") + key + "\" list");
    return empty;
  }
  if (!it->is_array()) throw BadSkeleton(std::string("\"") + key + "\" is not a list");
  return *it;
}

int colour_of(const json& o, int def) {
  double v = num(o, "colour", def);
  // Checked while still a double, so an oversized value is refused before the cast to int.
  // Fractions are cut off: 255.7 becomes 255.
  if (v < 0 || v > 0xFFFFFF) throw BadSkeleton("colour out of range");
  return static_cast<int>(v);
}

// Adds a slash only where one is needed: "a" and "a/" with "b.png" both give "a/b.png", and an
// empty folder leaves the name as it is.
std::string join(std::string_view folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string s(folder);
  if (s.back() != '/') s += '/';
  return s + name;
}

// Names to indexes while a file is read, so that a file with many bones, slots or
// attachments reads in linear time.
struct Names {
  // Each number is the item's position in the matching SkeletonData vector, so a name must be
  // entered with the vector's size just before its item is pushed.
  std::unordered_map<std::string, int> bones, slots, attachments;
  std::unordered_set<std::string> animations;
};

int index_of(const std::unordered_map<std::string, int>& names, const std::string& name) {
  auto it = names.find(name);
  return it == names.end() ? -1 : it->second;
}

// Both ends are allowed: with a duration of 30, keys at 0 and 30 pass and one at 30.5 throws.
void check_frame(double f, double duration, const std::string& anim) {
  if (f < 0 || f > duration) throw BadSkeleton("key outside animation \"" + anim + "\"");
}

// Splits each bone's key list into one timeline per channel. A key {"frame": 10, "x": 5,
// "rotation": 90} puts (10, 5) on the X timeline and (10, 90) on the Rotation one. JSON object
// keys are unique, so an animation has at most one timeline per bone and channel.
void read_bone_keys(const Names& names, AnimationData& a, const json& bones) {
  if (!bones.is_object()) throw BadSkeleton("animation bones are not a map");
  static const std::pair<const char*, BoneChannel> kChannels[] = {
      {"x", BoneChannel::X},
      {"y", BoneChannel::Y},
      {"rotation", BoneChannel::Rotation},
      {"scale_x", BoneChannel::ScaleX},
      {"scale_y", BoneChannel::ScaleY}};
  for (auto it = bones.begin(); it != bones.end(); ++it) {
    int bone = index_of(names.bones, it.key());
    if (bone < 0) throw BadSkeleton("animation keys unknown bone \"" + it.key() + "\"");
    if (!it->is_array()) throw BadSkeleton("bone keys are not a list");
    for (const auto& [key, channel] : kChannels) {
      BoneTimeline t{bone, channel, {}};
      for (const json& k : *it) {
        if (!k.is_object() || !k.contains(key)) continue;
        double f = num(k, "frame", 0);
        check_frame(f, a.duration, a.name);
        t.keys.push_back(ChannelKey{f, num(k, key, 0), k.value("step", false)});
      }
      // A channel without keys gets no timeline, so every stored timeline holds at least one key.
      if (t.keys.empty()) continue;
      // Files may list keys in any order. The stable sort leaves two keys on the same frame in
      // file order.
      std::stable_sort(t.keys.begin(), t.keys.end(),
                       [](const ChannelKey& p, const ChannelKey& q) { return p.frame < q.frame; });
      a.bones.push_back(std::move(t));
    }
  }
}

// Needs the slots already in d, because their setup colour and alpha fill gaps in the keys. One
// key may feed both the colour and the attachment timeline.
void read_slot_keys(const SkeletonData& d, const Names& names, AnimationData& a,
                    const json& slots) {
  if (!slots.is_object()) throw BadSkeleton("animation slots are not a map");
  for (auto it = slots.begin(); it != slots.end(); ++it) {
    int slot = index_of(names.slots, it.key());
    if (slot < 0) throw BadSkeleton("animation keys unknown slot \"" + it.key() + "\"");
    if (!it->is_array()) throw BadSkeleton("slot keys are not a list");
    const SlotSetup& s = d.slots[slot];
    SlotColourTimeline colours{slot, {}};
    SlotAttachmentTimeline attach{slot, {}};
    for (const json& k : *it) {
      if (!k.is_object()) throw BadSkeleton("slot key is not an object");
      double f = num(k, "frame", 0);
      check_frame(f, a.duration, a.name);
      // Whichever of the two is absent comes from the slot's setup, not from the key before: on a
      // slot set up as 0xFF0000, a key with only alpha 0.5 stores 0xFF0000 at 0.5.
      if (k.contains("colour") || k.contains("alpha"))
        colours.keys.push_back(
            ColourKey{f, colour_of(k, s.colour), num(k, "alpha", s.alpha), k.value("step", false)});
      if (k.contains("attachment")) {
        const json& v = k["attachment"];
        // An explicit null stays at -1, which means no attachment from that frame on; a name that
        // matches nothing is an error instead.
        int idx = -1;
        if (!v.is_null()) {
          if (!v.is_string()) throw BadSkeleton("attachment key is not a name");
          idx = index_of(names.attachments, v.get<std::string>());
          if (idx < 0) throw BadSkeleton("unknown attachment \"" + v.get<std::string>() + "\"");
        }
        attach.keys.push_back(AttachmentKey{f, idx});
      }
    }
    auto by_frame = [](const auto& p, const auto& q) { return p.frame < q.frame; };
    std::stable_sort(colours.keys.begin(), colours.keys.end(), by_frame);
    std::stable_sort(attach.keys.begin(), attach.keys.end(), by_frame);
    if (!colours.keys.empty()) a.colours.push_back(std::move(colours));
    if (!attach.keys.empty()) a.attachments.push_back(std::move(attach));
  }
}

SkeletonAsset build(const json& root, std::string_view source, std::string_view folder,
                    const PictureLoader& load_picture) {
  if (!root.is_object()) throw BadSkeleton("not an object");
  auto d = std::make_shared<SkeletonData>();
  d->source = std::string(source);
  Names names;

  // The only section a file must have; the others may be left out and then count as empty.
  for (const json& b : array_at(root, "bones", true)) {
    if (!b.is_object()) throw BadSkeleton("bone is not an object");
    BoneSetup bone;
    bone.name = name_of(b, "bone");
    if (names.bones.count(bone.name)) throw BadSkeleton("two bones named \"" + bone.name + "\"");
    if (b.contains("parent") && !b["parent"].is_null()) {
      if (!b["parent"].is_string()) throw BadSkeleton("bone parent is not a name");
      bone.parent = index_of(names.bones, b["parent"].get<std::string>());
      // Parents come first, so posing can walk the list once.
      if (bone.parent < 0) throw BadSkeleton("bone \"" + bone.name + "\" before its parent");
    }
    bone.x = num(b, "x", 0);
    bone.y = num(b, "y", 0);
    bone.rotation = num(b, "rotation", 0);
    bone.scale_x = num(b, "scale_x", 1);
    bone.scale_y = num(b, "scale_y", 1);
    // Entered only after the parent lookup, so a bone naming itself as parent is refused like any
    // unknown one. It must also precede the push, which moves the name away and changes the size
    // used as index.
    names.bones.emplace(bone.name, static_cast<int>(d->bones.size()));
    d->bones.push_back(std::move(bone));
  }
  if (d->bones.empty()) throw BadSkeleton("no bones");

  for (const json& at : array_at(root, "attachments", false)) {
    if (!at.is_object()) throw BadSkeleton("attachment is not an object");
    AttachmentData a;
    a.name = name_of(at, "attachment");
    // emplace reports false when the name is taken, so one call both records the index and detects
    // the duplicate.
    if (!names.attachments.emplace(a.name, static_cast<int>(d->attachments.size())).second)
      throw BadSkeleton("two attachments named \"" + a.name + "\"");
    auto pic = at.find("picture");
    if (pic == at.end() || !pic->is_string() || pic->get<std::string>().empty())
      throw BadSkeleton("attachment \"" + a.name + "\" without a picture");
    a.picture_path = join(folder, pic->get<std::string>());
    a.x = num(at, "x", 0);
    a.y = num(at, "y", 0);
    a.rotation = num(at, "rotation", 0);
    a.scale_x = num(at, "scale_x", 1);
    a.scale_y = num(at, "scale_y", 1);
    a.width = num(at, "width", 0);
    a.height = num(at, "height", 0);
    if (a.width < 0 || a.height < 0) throw BadSkeleton("negative attachment size");
    d->attachments.push_back(std::move(a));
  }

  for (const json& s : array_at(root, "slots", false)) {
    if (!s.is_object()) throw BadSkeleton("slot is not an object");
    SlotSetup slot;
    slot.name = name_of(s, "slot");
    if (!names.slots.emplace(slot.name, static_cast<int>(d->slots.size())).second)
      throw BadSkeleton("two slots named \"" + slot.name + "\"");
    auto bone = s.find("bone");
    if (bone == s.end() || !bone->is_string()) throw BadSkeleton("slot without a bone");
    slot.bone = index_of(names.bones, bone->get<std::string>());
    if (slot.bone < 0) throw BadSkeleton("slot \"" + slot.name + "\" on an unknown bone");
    if (s.contains("attachment") && !s["attachment"].is_null()) {
      if (!s["attachment"].is_string()) throw BadSkeleton("slot attachment is not a name");
      slot.attachment = index_of(names.attachments, s["attachment"].get<std::string>());
      if (slot.attachment < 0) throw BadSkeleton("slot \"" + slot.name + "\" unknown attachment");
    }
    slot.colour = colour_of(s, 0xFFFFFF);
    slot.alpha = num(s, "alpha", 1);
    d->slots.push_back(std::move(slot));
  }

  for (const json& an : array_at(root, "animations", false)) {
    if (!an.is_object()) throw BadSkeleton("animation is not an object");
    AnimationData a;
    a.name = name_of(an, "animation");
    if (!names.animations.insert(a.name).second) throw BadSkeleton("two animations named \"" + a.name + "\"");
    // Read before any keys, since check_frame measures them against it. A missing duration reads
    // as 0 and is refused below.
    a.duration = num(an, "duration", 0);
    if (!(a.duration >= 1)) throw BadSkeleton("animation \"" + a.name + "\" shorter than a frame");
    if (an.contains("bones")) read_bone_keys(names, a, an["bones"]);
    if (an.contains("slots")) read_slot_keys(*d, names, a, an["slots"]);
    for (const json& e : array_at(an, "events", false)) {
      if (!e.is_object()) throw BadSkeleton("event is not an object");
      EventKey k{num(e, "frame", 0), name_of(e, "event")};
      check_frame(k.frame, a.duration, a.name);
      a.events.push_back(std::move(k));
    }
    // Events sharing a frame keep their file order.
    std::stable_sort(a.events.begin(), a.events.end(),
                     [](const EventKey& p, const EventKey& q) { return p.frame < q.frame; });
    d->animations.push_back(std::move(a));
  }

  // Pictures last: a file that is refused loads none.
  for (AttachmentData& a : d->attachments)
    a.picture = load_picture ? load_picture(a.picture_path) : -1;
  return d;
}

}  // namespace

SkeletonAsset parse_skeleton(std::string_view text, std::string_view source,
                             std::string_view folder, const PictureLoader& load_picture) {
  try {
    std::string why;
    std::optional<json> root = parse_json(text, &why);
    if (!root) throw BadSkeleton(why);
    // Exceptions other than the two kinds caught below, for instance one thrown by the picture
    // loader, pass through to the caller.
    return build(*root, source, folder, load_picture);
  } catch (const BadSkeleton& e) {
    debug_log("skeleton " + std::string(source) + " is malformed: " + e.what());
  } catch (const json::exception& e) {
    // Reached when the JSON library itself objects, as when a key's "step" is not a boolean. Its
    // exceptions do not derive from BadSkeleton, so they need their own handler.
    debug_log("skeleton " + std::string(source) + " is malformed: " + e.what());
  }
  return fallback_skeleton(std::string(source));
}

namespace {
// Returns false with out untouched when no bytes come back; the size limit is handed to the
// reader.
bool read_text(const std::string& file, std::string& out) {
  auto bytes = read_whole_file(file, kMaxSkeletonBytes);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}
std::string folder_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

SkeletonAsset with_packed_pictures(const SkeletonAsset& asset, int picture, int width, int height,
                                   const std::vector<AtlasPlace>& places) {
  if (!asset) return asset;
  // Works on a copy because the original may be shared with other holders.
  auto d = std::make_shared<SkeletonData>(*asset);
  for (AttachmentData& a : d->attachments) {
    // Covers attachments without a part, part numbers beyond the list, and a page size that would
    // divide by zero.
    if (a.picture < 0 || static_cast<size_t>(a.picture) >= places.size() || width <= 0 ||
        height <= 0) {
      a.picture = -1;
      continue;
    }
    // a.picture is still the part number here and becomes the real picture id on the next line, so
    // the lookup must come first. The result must not be packed again, as its ids would be taken
    // for part numbers.
    const AtlasPlace& at = places[static_cast<size_t>(a.picture)];
    a.picture = picture;
    // Pixels become fractions of the page: a part at x 64, 32 wide, on a page 256 wide gives u0 =
    // 0.25 and u1 = 0.375.
    a.u0 = static_cast<float>(at.x) / static_cast<float>(width);
    a.v0 = static_cast<float>(at.y) / static_cast<float>(height);
    a.u1 = static_cast<float>(at.x + at.width) / static_cast<float>(width);
    a.v1 = static_cast<float>(at.y + at.height) / static_cast<float>(height);
  }
  return d;
}

SkeletonAsset load_skeleton_file(const std::string& file, const PictureLoader& load_picture) {
  std::string text;
  if (!read_text(file, text)) {
    debug_log("skeleton " + file + " cannot be read");
    return fallback_skeleton(file);
  }
  return parse_skeleton(text, file, folder_of(file), load_picture);
}

SkeletonAsset load_included_skeleton(const std::string& root, const std::string& path,
                                     const PictureLoader& load_picture) {
  std::string text;
  // The root serves only to open the file. Log lines, the stored source and the picture folder all
  // use path without it.
  std::string file = root.empty() ? path : join(root, path);
  if (!read_text(file, text)) {
    debug_log("skeleton " + path + " cannot be read");
    return fallback_skeleton(path);
  }
  return parse_skeleton(text, path, folder_of(path), load_picture);
}

}  // namespace tc
