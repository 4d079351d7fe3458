/*
 * Plays skeletal animations on several tracks and works out where bones and pictures end up.
 * Setting, clearing or advancing a track only changes its frame and marks the pose dirty;
 * update_pose rebuilds bones and slots when bone, bounds or pieces next asks. Advancing also
 * reports the events passed and the ends reached as notices. Slot tints set by the caller are kept
 * apart from the animated slot state and are combined with it only in pieces, so changing a tint
 * needs no new pose.
 */
#include "platform/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/log.h"

namespace tc {

namespace {

// Plays in place of an animation the skeleton lacks: it moves nothing, but its track still runs
// for kFallbackAnimationFrames and reports its end. Being static, it stays valid for the tracks
// that point to it.
const AnimationData& stand_in() {
  static const AnimationData a{"", kFallbackAnimationFrames, {}, {}, {}, {}};
  return a;
}

const std::string& no_name() {
  static const std::string s;
  return s;
}

// Before the first key a channel holds the first key's value, after the last the last's.
template <class K>
size_t segment(const std::vector<K>& keys, double t) {
  // Keys must be sorted by frame for this search. With keys at 0, 5 and 10, t = 5 gives 2 and t =
  // -1 gives 0.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](double v, const K& k) { return v < k.frame; });
  return static_cast<size_t>(it - keys.begin());  // keys before or at t
}

// Needs at least one key. Between keys the value runs in a straight line: 10 at frame 0 and 30 at
// frame 4 give 15 at frame 1. A step key holds its value until the next key.
double eval(const std::vector<ChannelKey>& keys, double t) {
  size_t n = segment(keys, t);
  if (n == 0) return keys.front().value;
  if (n == keys.size()) return keys.back().value;
  const ChannelKey& a = keys[n - 1];
  const ChannelKey& b = keys[n];
  if (a.step || b.frame <= a.frame) return a.value;
  double u = (t - a.frame) / (b.frame - a.frame);
  return a.value + (b.value - a.value) * u;
}

int lerp_colour(int c1, int c2, double u) {
  int out = 0;
  // Each byte is mixed alone so that rounding in one channel cannot carry into the next. Halfway
  // from 0x000000 to 0xFF8000 is 0x804000.
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    int v = static_cast<int>(std::lround(a + (b - a) * u));
    out |= std::clamp(v, 0, 255) << shift;
  }
  return out;
}

void eval_colour(const std::vector<ColourKey>& keys, double t, int& colour, double& alpha) {
  size_t n = segment(keys, t);
  // Before the first key this picks the first, and after the last the last, so one reference
  // serves all the cases that do not mix.
  const ColourKey& a = keys[n == 0 ? 0 : n - 1];
  if (n == 0 || n == keys.size() || a.step || keys[n].frame <= a.frame) {
    colour = a.colour;
    alpha = a.alpha;
    return;
  }
  const ColourKey& b = keys[n];
  double u = (t - a.frame) / (b.frame - a.frame);
  colour = lerp_colour(a.colour, b.colour, u);
  alpha = a.alpha + (b.alpha - a.alpha) * u;
}

// Calls fn for each event with lo <= frame < hi (forwards) or lo < frame <= hi.
template <class Fn>
void events_between(const AnimationData& a, double lo, double hi, bool forwards, Fn fn) {
  for (const EventKey& e : a.events) {
    bool in = forwards ? (e.frame >= lo && e.frame < hi) : (e.frame > lo && e.frame <= hi);
    // A frame stays below the duration, so an event keyed at the duration or later does not fire
    // in either direction.
    if (in && e.frame < a.duration) fn(e);
  }
}

// A frame advanced by several loops in one step still gives one notice per loop, up to
// a bound that keeps a runaway speed from flooding the frame.
constexpr int kMaxLoopsPerAdvance = 64;

}  // namespace

Skeleton::Skeleton() : Skeleton(fallback_skeleton()) {}

// A null asset becomes the fallback, so data_ can be used without a test. The arrays are sized
// once here and share their indexes with the asset's slots and bones.
Skeleton::Skeleton(SkeletonAsset data) : data_(data ? std::move(data) : fallback_skeleton()) {
  tints_.assign(data_->slots.size(), Tint{});
  world_.assign(data_->bones.size(), Affine{});
  slot_state_.assign(data_->slots.size(), SlotState{});
}

bool Skeleton::valid_track(int track, const char* what) const {
  if (track >= 0 && track < kSkeletonTracks) return true;
  debug_log("skeleton " + data_->source + ": " + what + " on track " + std::to_string(track) +
            ", which does not exist");
  return false;
}

void Skeleton::set_animation(int track, std::string_view name, bool loop) {
  if (!valid_track(track, "animation")) return;
  Track& t = tracks_[track];
  const AnimationData* a = data_->find_animation(name);
  if (!a) {
    if (!data_->fallback)
      debug_log("skeleton " + data_->source + " has no animation \"" + std::string(name) + "\"");
    a = &stand_in();
  }
  t.anim = a;
  t.name = std::string(name);
  t.frame = 0;
  t.loop = loop;
  t.held = false;
  dirty_ = true;
}

void Skeleton::clear_track(int track) {
  if (!valid_track(track, "clear")) return;
  tracks_[track] = Track{};
  dirty_ = true;
}

const std::string& Skeleton::animation(int track) const {
  if (track < 0 || track >= kSkeletonTracks || !tracks_[track].anim) return no_name();
  return tracks_[track].name;
}

double Skeleton::frame(int track) const {
  if (track < 0 || track >= kSkeletonTracks) return 0;
  return tracks_[track].frame;
}

void Skeleton::set_frame(int track, double f) {
  if (!valid_track(track, "frame") || !tracks_[track].anim) return;
  Track& t = tracks_[track];
  double n = t.anim->duration;
  // Anything past the end wraps as if played there; a frame never reads as the count.
  if (!std::isfinite(f)) f = 0;
  // fmod keeps the sign of f, hence the correction: with 10 frames, -3 becomes 7 and 23 becomes 3.
  f = std::fmod(f, n);
  if (f < 0) f += n;
  t.frame = f;
  // Lets an animation that had stopped at its end advance again.
  t.held = false;
  dirty_ = true;
}

double Skeleton::frame_count(int track) const {
  if (track < 0 || track >= kSkeletonTracks || !tracks_[track].anim) return 0;
  return tracks_[track].anim->duration;
}

double Skeleton::animation_length(std::string_view name) const {
  if (const AnimationData* a = data_->find_animation(name)) return a->duration;
  return data_->fallback ? kFallbackAnimationFrames : 0;
}

bool Skeleton::has_animation(std::string_view name) const {
  return data_->find_animation(name) != nullptr;
}

void Skeleton::advance(double speed, std::vector<SkeletonNotice>& out) {
  if (speed == 0 || !std::isfinite(speed)) return;
  for (int i = 0; i < kSkeletonTracks; ++i) advance_track(i, speed, out);
}

// Moves one track by `speed` frames, taking the stretch up to the end of the animation first and
// then one stretch per loop. With 10 frames, from 8 at speed 5, it fires events in [8, 10),
// reports End, fires those in [0, 3) and stops at 3. A negative speed mirrors this, with the end
// reached on passing below 0.
void Skeleton::advance_track(int index, double speed, std::vector<SkeletonNotice>& out) {
  Track& t = tracks_[index];
  if (!t.anim || t.held) return;
  const AnimationData& a = *t.anim;
  const double n = a.duration;
  auto fire = [&](const EventKey& e) { out.push_back({SkeletonNotice::Event, index, e.name}); };
  double from = t.frame;
  double to = from + speed;
  dirty_ = true;
  for (int loops = 0;; ++loops) {
    if (speed > 0) {
      if (to < n) {
        events_between(a, from, to, true, fire);
        t.frame = to;
        return;
      }
      events_between(a, from, n, true, fire);
    } else {
      if (to >= 0) {
        events_between(a, to, from, false, fire);
        t.frame = to;
        return;
      }
      // The lower bound is left out of the range, so -1 is used to let an event on frame 0 fire.
      events_between(a, -1, from, false, fire);
    }
    out.push_back({SkeletonNotice::End, index, t.name});
    if (!t.loop) {
      // Without looping, the track rests on the last whole frame, or on 0 when played backwards,
      // and held stops later advances from reporting End again.
      t.frame = speed > 0 ? std::max(0.0, n - 1) : 0;
      t.held = true;
      return;
    }
    if (loops + 1 >= kMaxLoopsPerAdvance) {
      // At the loop limit the remaining notices are dropped, but the frame still lands where the
      // full distance leads. The second fmod brings a negative remainder into range.
      t.frame = std::fmod(std::fmod(to, n) + n, n);
      return;
    }
    from = speed > 0 ? 0 : n;
    to = speed > 0 ? to - n : to + n;
    // Coming back in at the end, an event keyed on the last instant is not passed twice.
    if (speed < 0) from = std::nextafter(n, 0.0);
  }
}

std::vector<std::string> Skeleton::slot_names() const {
  std::vector<std::string> v;
  v.reserve(data_->slots.size());
  for (const SlotSetup& s : data_->slots) v.push_back(s.name);
  return v;
}

// The tint stays through later animation changes, and nothing in this class clears it. Bits above
// the 24 colour bits are cut off.
void Skeleton::set_slot_colour_at(int slot, int colour, double alpha) {
  if (slot < 0 || slot >= static_cast<int>(tints_.size())) return;
  tints_[slot] = Tint{true, colour & 0xFFFFFF, alpha};
}

bool Skeleton::set_slot_colour(std::string_view name, int colour, double alpha) {
  int i = data_->find_slot(name);
  if (i < 0) return false;
  set_slot_colour_at(i, colour, alpha);
  return true;
}

// Returns how many slots matched; an empty prefix matches every slot.
int Skeleton::set_slot_colour_prefix(std::string_view prefix, int colour, double alpha) {
  int n = 0;
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    if (std::string_view(data_->slots[i].name).starts_with(prefix)) {
      set_slot_colour_at(static_cast<int>(i), colour, alpha);
      ++n;
    }
  }
  return n;
}

std::optional<int> Skeleton::slot_colour(std::string_view name) const {
  int i = data_->find_slot(name);
  if (i < 0) return std::nullopt;
  // Without a tint this is the setup colour, not the one an animation currently gives the slot.
  return tints_[i].set ? tints_[i].colour : data_->slots[i].colour;
}

std::optional<double> Skeleton::slot_alpha(std::string_view name) const {
  int i = data_->find_slot(name);
  if (i < 0) return std::nullopt;
  return tints_[i].set ? tints_[i].alpha : data_->slots[i].alpha;
}

void Skeleton::update_pose() {
  if (!dirty_) return;
  dirty_ = false;
  const SkeletonData& d = *data_;
  // Each rebuild starts from the setup pose, so a channel that is no longer keyed returns to its
  // setup value instead of keeping the last animated one.
  std::vector<std::array<double, kBoneChannelCount>> local(d.bones.size());
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const BoneSetup& b = d.bones[i];
    local[i] = {b.x, b.y, b.rotation, b.scale_x, b.scale_y};
  }
  for (size_t i = 0; i < d.slots.size(); ++i)
    slot_state_[i] = SlotState{d.slots[i].attachment, d.slots[i].colour, d.slots[i].alpha};

  // Later tracks override the channels they key.
  for (const Track& t : tracks_) {
    if (!t.anim) continue;
    const AnimationData& a = *t.anim;
    double f = t.frame;
    for (const BoneTimeline& bt : a.bones)
      local[bt.bone][static_cast<int>(bt.channel)] = eval(bt.keys, f);
    for (const SlotColourTimeline& ct : a.colours)
      eval_colour(ct.keys, f, slot_state_[ct.slot].colour, slot_state_[ct.slot].alpha);
    for (const SlotAttachmentTimeline& at : a.attachments) {
      // Before its first key an attachment timeline changes nothing, so the setup or an earlier
      // track's choice stands. Bone and colour timelines apply their first key there instead.
      size_t n = segment(at.keys, f);
      if (n > 0) slot_state_[at.slot].attachment = at.keys[n - 1].attachment;
    }
  }
  // Parents must come before their children in the bone list, since a child multiplies by its
  // parent's matrix from this same pass.
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const auto& v = local[i];
    Affine m = Affine::place(v[0], v[1], v[2], v[3], v[4]);
    int p = d.bones[i].parent;
    world_[i] = p >= 0 ? world_[p] * m : m;
  }
}

BoneState Skeleton::bone(std::string_view name, const Placement& at) {
  int i = data_->find_bone(name);
  BoneState s;
  if (i < 0) {
    // Callers may ask for the same missing bone again and again, so each name is logged once. The
    // answer is then the placement itself.
    if (reported_bones_.find(name) == reported_bones_.end()) {
      reported_bones_.emplace(name);
      debug_log("skeleton " + data_->source + " has no bone \"" + std::string(name) + "\"");
    }
    s.x = at.x;
    s.y = at.y;
    s.angle = at.angle;
    s.scale_x = at.xscale;
    s.scale_y = at.yscale;
    return s;
  }
  update_pose();
  // The placement goes on the left, so it applies after the bone's own transform and carries the
  // result into the caller's space.
  Affine m = at.affine() * world_[i];
  s.found = true;
  s.x = m.tx;
  s.y = m.ty;
  s.angle = m.angle();
  s.scale_x = m.scale_x();
  s.scale_y = m.scale_y();
  return s;
}

namespace {
std::array<Point, 4> corners_of(const Affine& m, const AttachmentData& a) {
  double w = a.width / 2, h = a.height / 2;
  return {m.apply(-w, -h), m.apply(w, -h), m.apply(w, h), m.apply(-w, h)};
}
Affine attachment_affine(const Affine& bone, const AttachmentData& a) {
  return bone * Affine::place(a.x, a.y, a.rotation, a.scale_x, a.scale_y);
}
}  // namespace

// Gives the upright box around the corners of all shown attachments, including those without a
// picture, which pieces skips. Nothing comes back when no slot shows one.
std::optional<Box> Skeleton::bounds(const Placement& at) {
  update_pose();
  Affine place = at.affine();
  std::optional<Box> box;
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    int ai = slot_state_[i].attachment;
    if (ai < 0) continue;
    const AttachmentData& a = data_->attachments[ai];
    for (const Point& p :
         corners_of(attachment_affine(place * world_[data_->slots[i].bone], a), a)) {
      // The first corner starts the box; starting from zeros would wrongly stretch it to the
      // origin.
      if (!box) {
        box = Box{p.x, p.y, p.x, p.y};
        continue;
      }
      box->left = std::min(box->left, p.x);
      box->right = std::max(box->right, p.x);
      box->top = std::min(box->top, p.y);
      box->bottom = std::max(box->bottom, p.y);
    }
  }
  return box;
}

void Skeleton::pieces(const Placement& at, std::vector<SkeletonPiece>& out) {
  update_pose();
  Affine place = at.affine();
  // Pieces are appended in slot order, and what `out` already holds is kept.
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    const SlotState& st = slot_state_[i];
    if (st.attachment < 0) continue;
    const AttachmentData& a = data_->attachments[st.attachment];
    if (a.picture < 0) continue;
    SkeletonPiece p;
    p.picture = a.picture;
    p.u0 = a.u0;
    p.v0 = a.v0;
    p.u1 = a.u1;
    p.v1 = a.v1;
    p.slot = static_cast<int>(i);
    p.corners = corners_of(attachment_affine(place * world_[data_->slots[i].bone], a), a);
    // A tint replaces the animated colour but multiplies the animated alpha, so a slot faded to
    // 0.5 with a tint alpha of 0.5 is drawn at 0.25.
    p.colour = tints_[i].set ? tints_[i].colour : st.colour;
    p.alpha = st.alpha * (tints_[i].set ? tints_[i].alpha : 1.0);
    out.push_back(p);
  }
}

}  // namespace tc
