/*
 * Runs the hint hand as a small state machine driven by the ends of its gestures, its voice
 * callback and its path. A call_short_help_hand form stores the line and the target, sets the
 * state and starts a gesture; on_animation_end then moves it on. An intro waits unseen in the
 * action_1 loop until its line has ended and then raises the controller's start alarm, while a
 * drag goes from grab through glide to release. Outside rm_extra the music goes down when a call
 * starts, and it comes back up when the line ends.
 */
#include "curriculum/short_hand_help.h"

#include <utility>

#include "curriculum/short_bear.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_globals.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/audio/audio.h"
#include "platform/motion/path.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_KIND(obj_short_hand_help);

namespace {

constexpr double kMusicDown = 0.2;
constexpr int kDragEndFrames = 10;

bool in_room(int short_number) { return tc::world().current_room() == rm_short(short_number); }

void set_music_gain(double gain) {
  tc::Audio& a = tc::audio();
  if (tc::SoundAsset m = a.lookup(snd_music_bg)) a.set_gain(m, gain);
}

obj_shorts_bear* room_bear() { return tc::world().first<obj_shorts_bear>().get(); }

void bring_bear(int side) {
  obj_shorts_bear* b = room_bear();
  if (!b) return;
  b->visible = true;
  b->state = side;
  b->event_user(kBearUserComeIn);
}

// 0 and 2 are the bear's two sides while it stays; hide_short_help_hand turns them into 1 and 3 to
// send it off.
int random_side() { return tc::rng().int_range(0, 1) == 0 ? 0 : 2; }

// Plays the hand's line with its user event 1 as the callback, or ends it at once.
void speak(obj_short_hand_help& h) {
  // An empty line raises the event inside this call, so talk_end and talk_end_bear must be cleared
  // before speak; clearing them afterwards would wipe out the end just noted.
  if (h.help_snd.empty())
    h.event_user(kHandUserLineEnded);
  else
    snd_lfplay(h.help_snd, kPromptPriority, CallbackTarget(h.self()), kHandUserLineEnded);
}

void hint_bear(int side_rule) {
  // A bear that is already visible is left as it is, unlike in the intro, which calls bring_bear
  // directly and starts it afresh.
  if (global.sound != 1 || in_room(8)) return;
  obj_shorts_bear* b = room_bear();
  if (!b || b->visible) return;
  bring_bear(side_rule);
}

void music_down() {
  if (tc::world().current_room() != rm_extra) set_music_gain(kMusicDown);
}

}  // namespace

std::function<void(obj_short_hand_help&)>& short_50_grab_end() {
  // Built on first use, so it can be set even during static initialization; while it is empty the
  // grab in room 50 goes on without it.
  static std::function<void(obj_short_hand_help&)> fn;
  return fn;
}

void set_hand_grab_end_in_short_50(std::function<void(obj_short_hand_help&)> fn) {
  short_50_grab_end() = std::move(fn);
}

obj_short_hand_help* help_hand() { return tc::world().first<obj_short_hand_help>().get(); }

const std::string& obj_short_hand_help::animation() const { return animation_of(*this); }

void obj_short_hand_help::set_animation(const std::string& name) { play_animation(*this, name); }

void obj_short_hand_help::on_create() {
  take_skeleton(*this, kHandSkeleton, "spr_short_hand_help");
  image_xscale = global.g_scale;
  image_yscale = 1;
  image_angle = 0;
  hide();
  set_animation("action_1");
}

void obj_short_hand_help::on_step() {
  // Ten frames are counted after the path's end and then the hand vanishes, unless the action_2_1
  // loop ends first: that clears move_end and plays the release instead.
  if (state != 2 || !shown() || move_end != 1) return;
  if (++cnt >= kDragEndFrames) {
    cnt = 0;
    move_end = 0;
    hide();
  }
}

void obj_short_hand_help::on_animation_end(int track, const std::string& anim) {
  if (track != 0) return;
  if (anim == "action_1") {
    // The line may end in mid-loop, so the start waits for the loop's end; clearing talk_end keeps
    // later loops from raising the alarm again.
    if (talk_end == 1) {
      talk_end = 0;
      if (ShortController* c = creator.get()) c->alarm[kAlarmTaskStart] = 1;
    }
  } else if (anim == "action_0") {
    talk_end = 0;
    move_end = 0;
    hide();
  } else if (anim == "action_2_0") {
    if (!in_room(50)) {
      speak(*this);
      event_user(kHandUserGlide);
    } else {
      if (short_50_grab_end()) short_50_grab_end()(*this);
    }
    set_animation("action_2_1");
  } else if (anim == "action_2_1") {
    if (move_end == 1) {
      talk_end = 0;
      move_end = 0;
      set_animation("action_2_2");
    }
  } else if (anim == "action_2_2") {
    hide();
  }
}

void obj_short_hand_help::on_cleanup() { set_music_gain(1); }

void obj_short_hand_help::on_path_end() {
  move_end = 1;
  tc::path_end(*this);
}

void obj_short_hand_help::on_user(int n) {
  if (n == kHandUserGlide) {
    tc::Path p;
    p.add_point(x, y, 40);
    p.add_point(x_dest, y_dest, 40);
    tc::path_start(*this, p, tc::world().current_room() == rm_extra ? 40 : spd, tc::PathEnd::Stop,
                   true);
    // A changed spd lasts for one glide; the next starts from 15 again.
    spd = 15;
  } else if (n == kHandUserLineEnded) {
    set_music_gain(1);
    talk_end = 1;
    const std::string& a = animation();
    // An intro line ends while action_1 plays, so it leaves talk_end_bear at 0 and does not
    // release the bear.
    if (a == "action_0" || a == "action_2_1" || a == "action_2_2") talk_end_bear = 1;
    if (ShortController* c = creator.get()) c->hand_line_ended();
  }
}

void call_short_help_hand(const std::string& line, ShortController& controller) {
  music_down();
  if (global.sound == 1 && !in_room(8)) bring_bear(in_room(35) ? 0 : random_side());
  obj_short_hand_help* h = help_hand();
  if (!h) return;
  h->hide();
  h->state = 0;
  h->help_snd = line;
  h->creator = tc::ref_cast<ShortController>(controller.self());
  h->talk_end_bear = 0;
  h->talk_end = 0;
  speak(*h);
  h->set_animation("action_1");
}

void call_short_help_hand(const std::string& line, double x, double y) {
  music_down();
  int side = random_side();
  if (in_room(35)) side = 0;
  if (in_room(41)) side = x >= framework_global().g_x ? 2 : 0;
  hint_bear(side);
  obj_short_hand_help* h = help_hand();
  if (!h) return;
  h->show();
  h->x = x;
  h->y = y;
  h->state = 1;
  h->talk_end = 0;
  h->help_snd = line;
  // The gesture is set before speak because an empty line ends inside speak, and the line-ended
  // event looks at the current animation to decide on talk_end_bear.
  h->set_animation(in_room(50) ? "action_2_0" : "action_0");
  h->talk_end_bear = 0;
  speak(*h);
}

void call_short_help_hand(const std::string& line, double x, double y, double x_dest,
                          double y_dest) {
  music_down();
  hint_bear(random_side());
  obj_short_hand_help* h = help_hand();
  if (!h) return;
  h->show();
  h->x = x;
  h->y = y;
  h->x_dest = x_dest;
  h->y_dest = y_dest;
  h->state = 2;
  h->talk_end = 0;
  h->talk_end_bear = 0;
  h->help_snd = line;
  // The line is not started here: it begins when action_2_0 ends, together with the glide.
  h->set_animation("action_2_0");
}

void call_short_help_hand(const std::string& line, const std::vector<double>& coords) {
  if (coords.size() == 2) {
    call_short_help_hand(line, coords[0], coords[1]);
  } else if (coords.size() == 4) {
    call_short_help_hand(line, coords[0], coords[1], coords[2], coords[3]);
  } else {
    music_down();
    tc::debug_log("wrong number of arguments");
  }
}

void hide_short_help_hand() {
  obj_short_hand_help* h = help_hand();
  if (h) {
    if (h->shown()) {
      const std::string& a = h->animation();
      // action_0 and action_2_2 hide the hand at their own end, so they play out; another gesture
      // is cut short by the release.
      if (a != "action_2_2" && a != "action_0") h->set_animation("action_2_2");
      if (h->state == 2) tc::path_end(*h);
    }
    if (ShortController* c = h->creator.get()) {
      c->first_press = 1;
      c->alarm[kAlarmIdleHint] = -1;
    }
  }
  if (obj_shorts_bear* b = room_bear()) {
    if (b->state == 0) b->state = 1;
    if (b->state == 2) b->state = 3;
    b->talk = 0;
  }
}

void hide_help() {
  stop_voice_lines();
  for_each_repeat_task_touchable([](tc::Touchable& b) {
    b.mt_enable = 0;
    if (auto* r = dynamic_cast<obj_shorts_repeat_task_btn*>(&b)) r->game_fin = 1;
  });
  tc::world().for_each<obj_shorts_bear>([](obj_shorts_bear& b) { tc::destroy(b.self()); });
  tc::world().for_each<obj_short_hand_help>(
      [](obj_short_hand_help& h) { tc::destroy(h.self()); });
}

}  // namespace game
