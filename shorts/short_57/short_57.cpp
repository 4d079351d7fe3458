/*
 * Runs a piano game in which the child presses the key in the target colour while the colours keep
 * moving between the keys. A press on a touch zone stops the recolouring and sends the key down; a
 * right colour also starts the notes. A wrong key comes up by itself, while a right one stays down
 * until the piano has played its notes out and back in. When the key is up again, its tapped flag
 * clears, which unblocks the zones, and the recolouring resumes. The zones hold the colours and
 * the keyboard shows them, so the zones must be created first.
 */
#include "shorts/short_57/short_57.h"

#include <algorithm>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/draw_utils.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(57, obj_short_57_contr);
TC_REGISTER_KIND(obj_short_57_note);
TC_REGISTER_KIND(obj_short_57_piano_btn);
TC_REGISTER_KIND(obj_short_57_piano);

namespace {

constexpr const char* kKeyboardSkeleton = "shorts/short_57/58_piano_button.json";
constexpr const char* kBackdrop = "shorts/short_57/58_bg.png";
constexpr const char* kPianoBase = "shorts/short_57/piano3.png";

// Both lookups search the world at each call and give null when no such instance exists, so
// callers test the result.
obj_short_57_contr* controller() { return tc::world().first<obj_short_57_contr>().get(); }
obj_short_57_piano_btn* keyboard() { return tc::world().first<obj_short_57_piano_btn>().get(); }

// "key_3_down" -> 3 and "down"; false for any other name.
bool parse_key_animation(const std::string& name, int& key, std::string& phase) {
  // Seven characters are the shortest valid name: the six of "key_3_" and at least one of the
  // phase. The key is a single digit, and it may already be overwritten when the function returns
  // false.
  if (name.size() < 7 || name.compare(0, 4, "key_") != 0 || name[5] != '_') return false;
  key = name[4] - '0';
  if (key < 0 || key >= kPianoKeys) return false;
  phase = name.substr(6);
  return true;
}

}  // namespace

std::string key_animation(int key, const char* phase) {
  return "key_" + std::to_string(key) + "_" + phase;
}

// Must agree with the first_anim that show() sets for this key's note picture, because the piano
// chooses each next animation by comparing names. Starting with the picture's second animation
// instead would skip straight to "action_3".
const char* note_first_animation(int key) {
  return key == 4 || key == 5 ? "action_2" : "action_1";
}

std::string note_sound(int key) { return "snd_short_57_note_" + std::to_string(key); }
std::string key_right_sound(int key) { return "snd_short_57_key_" + std::to_string(key); }
std::string key_wrong_sound(int key) { return "snd_short_57_wrong_" + std::to_string(key); }

// ---- touch zone ----

void obj_short_57_note::on_create() {
  const double s = global.g_scale;
  image_xscale = kZoneScaleX * s;
  image_yscale = kZoneScaleY * s;
  // Untouchable until the task starts, on a restart too.
  mt_enable = 0;
}

// The image scales set in on_create already contain g_scale, so it isn't applied again here.
tc::HitRect obj_short_57_note::mt_bbox() const {
  const double hw = kZonePictureW / 2 * image_xscale, hh = kZonePictureH / 2 * image_yscale;
  return {x - hw, y - hh, x + hw, y + hh};
}

void obj_short_57_note::on_mt_press() {
  obj_short_57_contr* c = controller();
  // tapped lasts until the key has come all the way up, not just until the finger lifts. A press
  // during that time is dropped whole, so one key at a time is judged.
  if (md == 1 || (c && c->any_tapped())) return;
  md = 1;
  tapped = 1;
  hide_short_help_hand();
  obj_short_57_piano_btn* k = keyboard();
  if (k) {
    // The colour must not change while the key is on its way down: the keyboard compares it again
    // when "down" ends and has to reach the same verdict as this press.
    k->alarm[kKeyboardAlarmRecolour] = -1;
    k->play_key(num, "down");
  }
  // Judged by the colour the key held at the press: the recolouring is stopped from here.
  if (!same_colour(color, global.short_color)) {
    snd(key_wrong_sound(num));
    return;
  }
  snd(key_right_sound(num));
  if (c) {
    if (obj_short_57_piano* p = c->piano.get()) {
      // The piano stands at speed 0, from its creation or from the end of the last note, and the
      // new animation would not move without this.
      p->image_speed = 1;
      p->start_note(num, note_first_animation(num));
    }
    ++c->cnt;
    // The last right tap closes the zones at once, although the key and the notes are still
    // moving.
    if (c->cnt >= kPianoRightTaps) {
      for (auto& z : c->notes)
        if (obj_short_57_note* n = z.get()) n->mt_enable = 0;
      c->event_user(kUserGameOver);
    }
  }
}

// Lifting the finger ends only the hold. tapped stays set until the key's "up" has played, and the
// wait for the next hint is counted from here.
void obj_short_57_note::on_mt_global_release() {
  if (md != 1) return;
  md = 0;
  if (obj_short_57_contr* c = controller()) c->arm_idle_hint(kPianoHintSeconds);
}

// ---- keyboard ----

void obj_short_57_piano_btn::on_create() {
  take_skeleton(*this, kKeyboardSkeleton, "spr_short_57_buttuns");
  slot_list.assign(kPianoKeys, std::string());
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    size_t found = 0;
    for (const std::string& slot : sk->slot_names()) {
      // Slots whose names end in 3 are the ones to colour. They are matched to keys by the order
      // in which the skeleton lists them, through kSlotKeys; a key that gets no slot keeps an
      // empty name, which tint_key skips.
      if (slot.empty() || slot.back() != '3' || found >= kSlotKeys.size()) continue;
      slot_list[static_cast<size_t>(kSlotKeys[found++])] = slot;
    }
  }
  // The zones exist before the keyboard; it starts in their colours.
  tc::for_each<obj_short_57_note>([&](obj_short_57_note& z) {
    if (z.num >= 0 && z.num < kPianoKeys) tint_key(z.num, z.color);
  });
  image_xscale = image_yscale = global.g_scale;
  for (int i = 0; i < kPianoKeys; ++i) play_key(i, "idle");
}

void obj_short_57_piano_btn::tint_key(int key, int colour) {
  const std::string& slot = slot_list[static_cast<size_t>(key)];
  if (slot.empty()) return;
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour(slot, colour, 1);
}

// Each key plays on the track with its own number, so one key can go down while the others stay
// idle.
void obj_short_57_piano_btn::play_key(int key, const char* phase) {
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (!sk) return;
  const std::string p = phase;
  sk->clear_track(key);
  // Idle and a held press loop; the way down and up play once.
  sk->set_animation(key, key_animation(key, phase), p == "idle" || p == "press");
}

void obj_short_57_piano_btn::on_alarm(int n) {
  if (n == kKeyboardAlarmRecolour) recolour();
}

void obj_short_57_piano_btn::recolour() {
  obj_short_57_contr* c = controller();
  if (!c) return;
  // The copy is used up as the keys take from it, so no entry is dealt twice. With keys holding A,
  // B, C and a shuffled pool of B, A, C, key 0 takes B, key 1 takes A, and key 2 finds only its
  // own C.
  std::vector<int> pool = c->colors_list;
  tc::rng().shuffle(pool);
  for (int i = 0; i < kPianoKeys; ++i) {
    obj_short_57_note* z = c->zone(i);
    if (!z) continue;
    // The last key may find only its own colour left; it keeps it.
    auto it = std::find_if(pool.begin(), pool.end(), [&](int col) { return !same_colour(col, z->color); });
    if (it == pool.end()) continue;
    z->color = *it;
    tint_key(i, *it);
    pool.erase(it);
  }
  // The timer arms itself again, so the colours go on changing until a press sets it to -1.
  alarm[kKeyboardAlarmRecolour] = tc::seconds_to_frames(kRecolourSeconds);
}

void obj_short_57_piano_btn::on_animation_end(int track, const std::string& animation) {
  int key = 0;
  std::string phase;
  if (!parse_key_animation(animation, key, phase) || key != track) return;
  obj_short_57_contr* c = controller();
  obj_short_57_note* z = c ? c->zone(key) : nullptr;
  if (phase == "down") {
    const bool right = z && same_colour(z->color, global.short_color);
    // Nothing here ends the looping "press". The piano's on_step plays "up" for that key once the
    // notes are back in; a wrong key goes up straight away.
    play_key(key, right ? "press" : "up");
  } else if (phase == "up") {
    play_key(key, "idle");
    // From here another key may be pressed. The colours change on the next alarm, except after the
    // last right tap, when they stay as they are.
    if (z) z->tapped = 0;
    if (c && c->cnt < kPianoRightTaps) alarm[kKeyboardAlarmRecolour] = 1;
  }
}

void obj_short_57_piano_btn::on_room_end() {
  slot_list.clear();
  slot_list.shrink_to_fit();
}

// ---- piano ----

void obj_short_57_piano::on_create() {
  for (size_t i = 0; i < kPianoNotes.size(); ++i)
    notes[i] = loadSprite(kPianoNotes[i].file, kPianoNotes[i].cache);
  spr_base = loadSprite(kPianoBase, "spr_short_57_piano3");
  image_xscale = image_yscale = global.g_scale;
  // Frozen on the first note skeleton until the first right tap.
  image_speed = 0;
  show(0);
}

void obj_short_57_piano::show(int index) {
  number = index;
  const size_t i = static_cast<size_t>(index);
  sprite_index = notes[i];
  if (!is_skeleton_sprite(notes[i])) tc::set_skeleton(*this, tc::fallback_skeleton(kPianoNotes[i].file));
  // The picture at index 3 runs its first two animations in the opposite order, "action_2" and
  // then "action_1", so the names are swapped for it.
  first_anim = index == 3 ? "action_2" : "action_1";
  second_anim = index == 3 ? "action_1" : "action_2";
}

void obj_short_57_piano::start_note(int key, const std::string& first) {
  // Comes first because it switches the skeleton; the slot colours and the animation set below
  // have to land on the new note's skeleton, not on the one before.
  show(kKeyNote[static_cast<size_t>(key)]);
  snd(note_sound(key));
  backward = 0;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (!sk) return;
  for (const std::string& slot : sk->slot_names())
    if (slot.find("slot") != std::string::npos) sk->set_slot_colour(slot, global.short_color, 1);
  sk->clear_track(0);
  sk->set_animation(0, first, /*loop=*/false);
}

void obj_short_57_piano::on_animation_end(int track, const std::string& animation) {
  // The run is first_anim, second_anim, "action_3", then first_anim in reverse. Ends are ignored
  // during the reverse part, which would otherwise lead on into second_anim again; on_step
  // finishes it instead.
  if (track != 0 || backward == 1) return;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (!sk) return;
  if (animation == first_anim) {
    sk->set_animation(0, second_anim, /*loop=*/false);
  } else if (animation == second_anim) {
    sk->set_animation(0, "action_3", /*loop=*/false);
  } else if (animation == "action_3") {
    // The notes go back into the piano the way they came out.
    sk->set_animation(0, first_anim, /*loop=*/false);
    // Reverse play has to begin at the last frame. From the first one, on_step would take it as
    // finished at once and the notes would vanish without going back.
    sk->set_frame(0, sk->frame_count(0));
    image_speed = -1;
    backward = 1;
  }
}

void obj_short_57_piano::on_step() {
  if (backward != 1) return;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  // Waits while first_anim is still above frame 1. A missing skeleton or a different animation
  // counts as finished, so the held key is let go in that case too.
  if (sk && sk->animation(0) == first_anim && !tc::approx_le(sk->frame(0), 1)) return;
  image_speed = 0;
  backward = 0;
  obj_short_57_contr* c = controller();
  obj_short_57_piano_btn* k = keyboard();
  if (!c || !k) return;
  // The right key is still marked tapped at this point. The end of its "up" then clears the mark
  // and starts the recolouring.
  for (auto& z : c->notes)
    if (obj_short_57_note* n = z.get(); n && n->tapped == 1) k->play_key(n->num, "up");
}

void obj_short_57_piano::on_draw() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  clip_to_scene_square();
  draw_self();
  tc::Renderer& r = tc::renderer();
  // Reset ahead of the early return, so that a missing base picture doesn't leave the scene clip
  // on for later drawing.
  r.reset_shader();
  if (!picture_exists(spr_base)) return;
  clip_to_rect(fw.g_x - kPianoClipHalfWidth * s, fw.g_y + kPianoClipTop * s,
               fw.g_x + kPianoClipHalfWidth * s, fw.g_y + kPianoClipBottom * s, 1);
  // Drawn after the notes, so the base covers them where the two overlap inside this clip.
  r.draw_sprite(spr_base, 0, fw.g_x, fw.g_y + kPianoBaseY * s, 0.5 * s, 0.5 * s);
  r.reset_shader();
}

// ---- controller ----

std::string obj_short_57_contr::intro() { return "shorts_g57_p1_" + global.short_color_name; }
std::string obj_short_57_contr::hint() { return "shorts_g57_p2_" + global.short_color_name; }

// The key doubles as the index, which relies on notes holding the keys in order from 0. A key
// outside the list gives null.
obj_short_57_note* obj_short_57_contr::zone(int key) const {
  if (key < 0 || static_cast<size_t>(key) >= notes.size()) return nullptr;
  return notes[static_cast<size_t>(key)].get();
}

bool obj_short_57_contr::any_tapped() const {
  return std::any_of(notes.begin(), notes.end(), [](const tc::Ref<obj_short_57_note>& z) {
    const obj_short_57_note* n = z.get();
    return n && n->tapped == 1;
  });
}

void obj_short_57_contr::on_create() {
  open_short("colored notes", kPianoWeight, kPianoWeight);
  cnt = 0;
  intro_line = intro();
  task_start = TaskStart::unconditional;
  hint_from_intro = true;
  hint_repeat_seconds = kPianoHintSeconds;
  gauge_total = kPianoRightTaps;
  spr_bg = loadSprite(kBackdrop, "spr_short_57_bg");
  // Asks for a single entry in the target colour, so recolouring moves one right key about the
  // keyboard.
  make_colors_list(kPianoKeys - 1, 1);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  notes.clear();
  for (int i = 0; i < kPianoKeys; ++i) {
    auto z = tc::create<obj_short_57_note>(fw.g_x + (kKeyFirstX + kKeyStep * i) * s,
                                           fw.g_y + kKeyY * s, kZoneDepth);
    if (!z) continue;
    z->num = i;
    // A short list (too few colours to choose from) leaves the rest in the target colour.
    z->color = static_cast<size_t>(i) < colors_list.size() ? colors_list[static_cast<size_t>(i)]
                                                          : global.short_color;
    notes.push_back(z);
  }
  piano = tc::create<obj_short_57_piano>(fw.g_x, fw.g_y, kPianoDepth);
  keyboard = tc::create<obj_short_57_piano_btn>(fw.g_x, fw.g_y, kKeyboardDepth);
  create_hand(s, 1);
  src_prog_bar(*this);
}

// Touch and the first recolour timer start together; before this the keys keep the colours they
// were dealt.
void obj_short_57_contr::enable_play_objects() {
  for (auto& z : notes)
    if (obj_short_57_note* n = z.get()) n->mt_enable = 1;
  if (obj_short_57_piano_btn* k = keyboard.get())
    k->alarm[kKeyboardAlarmRecolour] = tc::seconds_to_frames(kFirstRecolourSeconds);
}

// The target is searched for at each hint, since the recolouring may have moved it to another key.
// The hand is mirrored for a key at the scene centre or right of it.
void obj_short_57_contr::idle_hint() {
  obj_short_57_note* target = nullptr;
  for (auto& z : notes)
    if (obj_short_57_note* n = z.get(); n && !target && same_colour(n->color, global.short_color))
      target = n;
  if (!target) return;
  const double s = global.g_scale;
  if (obj_short_hand_help* h = hand.get())
    h->image_xscale = tc::approx_ge(target->x, framework_global().g_x) ? -s : s;
  call_short_help_hand(hint(), target->x, target->y - 20);
}

void obj_short_57_contr::on_draw() {
  ShortController::on_draw();
  if (!picture_exists(spr_bg)) return;
  const FrameworkGlobals& fw = framework_global();
  const double s = 0.5 * global.g_scale;
  tc::renderer().draw_sprite(spr_bg, 0, fw.g_x, fw.g_y, s, s);
}

}  // namespace game
