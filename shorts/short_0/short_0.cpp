/*
 * Runs a door game as a loop of decision, exit and walk. on_create() builds the queue, the guard
 * and the two buttons; each yes or no reaches decide(), which scores the person at place cnt,
 * starts their exit and moves cnt on. When the exit animation ends, that person calls
 * advance_queue(), and a finished walk enables the buttons again. A person's num never changes, so
 * cnt alone says who is at the door.
 */
#include "shorts/short_0/short_0.h"

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(0, obj_short_0_contr);

namespace {

constexpr int kGuardDepth = -2, kButtonDepth = -3;
constexpr double kGuardX = 170, kGuardY = 150;
constexpr double kButtonX = 210, kButtonY = 250;
constexpr double kHintAngle = 38;

std::string colour_line(const std::string& suffix = "") {
  return "shorts_g0_p1_" + global.short_color_name + suffix;
}

}  // namespace

void obj_short_0_contr::on_create() {
  open_short("face_control", 1.3, 0);
  intro_line = colour_line();
  task_start = TaskStart::task_line;
  task_line = "shorts_g0_p2";
  hint_repeat_seconds = 14;
  gauge_total = kShort0Targets;

  // Four shuffled colours with one target; the second target goes among the first three,
  // so the child meets one early.
  make_colors_list(3, 1);
  // The insertion makes the list five long, one colour for each person. With A B T C and a draw of
  // 1 it becomes A T B T C.
  const auto at = static_cast<std::ptrdiff_t>(tc::rng().int_range(0, 2));
  colors_list.insert(colors_list.begin() + at, global.short_color);

  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  spr_bg = loadSprite("shorts/short_0/short_bg.png", "spr_short_0_bg");
  guard = tc::create<obj_short_0_security>(fw.g_x + kGuardX * s, fw.g_y + kGuardY * s,
                                           kGuardDepth);

  // On a restart the buttons take presses at once; otherwise they wait for enable_play_objects().
  const int enabled = global.is_game_restart == 1 ? 1 : 0;
  auto make_button = [&](int correct, double dx, const char* file, const char* name) {
    tc::Ref<obj_short_choice_btn> r =
        tc::create<obj_short_choice_btn>(fw.g_x + dx * s, fw.g_y + kButtonY * s, kButtonDepth);
    if (obj_short_choice_btn* b = r.get()) {
      b->par_id = tc::ref_cast<ShortController>(self());
      b->correct = correct;
      b->sprite_index = loadSprite(file, name);
      b->mt_enable = enabled;
    }
    return r;
  };
  no_btn = make_button(0, -kButtonX, "shorts/short_0/no.png", "spr_short_0_no");
  yes_btn = make_button(1, kButtonX, "shorts/short_0/yes.png", "spr_short_0_yes");

  // At scale 1 the people stand at -35, -145, -255, -365 and -475 from the centre, so moving
  // everyone by one place brings the next person exactly to the door's -35.
  for (int i = 0; i < kShort0People; ++i) {
    const std::string n = std::to_string(i + 1);
    tc::Ref<obj_short_0_item> r = tc::create<obj_short_0_item>(
        fw.g_x - 35 * s - kShort0Place * s * i, fw.g_y + 160 * s, -1);
    if (obj_short_0_item* p = r.get()) {
      take_skeleton(*p, "shorts/short_0/persone_" + n + ".json", "spr_short_0_persone_" + n);
      p->set_up(i, colors_list[static_cast<size_t>(i)]);
    }
  }

  create_hand(s, -s);
  src_prog_bar(*this);
  snd(snd_short_0_ambient, 1);
}

// The result is null once the person has been destroyed, so callers must check it. Places are
// unique, so the order of the search does not matter.
obj_short_0_item* obj_short_0_contr::person(int place) const {
  obj_short_0_item* found = nullptr;
  tc::world().for_each<obj_short_0_item>([&](obj_short_0_item& p) {
    if (p.num == place) found = &p;
  });
  return found;
}

void obj_short_0_contr::set_answer_buttons_enabled(int enabled) {
  tc::world().for_each<obj_short_choice_btn>([enabled](obj_short_choice_btn& b) {
    b.mt_enable = enabled;
  });
}

void obj_short_0_contr::enable_play_objects() { set_answer_buttons_enabled(1); }

void obj_short_0_contr::start_scene() {
  tc::world().for_each<obj_short_0_item>([](obj_short_0_item& p) {
    // People 3 and 4 stay frozen at the start of their jump until advance_queue() sets each going.
    if (p.num < 3) p.image_speed = 1;
  });
}

// Gives only the sound; the score changes in decide(). It must run before decide() moves cnt on,
// or it would judge the next person. Yes is right for the target colour, no for the others.
void obj_short_0_contr::choice_pressed(obj_short_choice_btn& b) {
  const obj_short_0_item* p = at_door();
  const bool target = p && p->col == global.short_color;
  snd(target == (b.correct == 1) ? snd_right_answer : snd_wrong_answer);
}

void obj_short_0_contr::on_user(int n) {
  if (n == kUserAnswerYes || n == kUserAnswerNo)
    decide(n == kUserAnswerYes);
  else
    ShortController::on_user(n);
}

void obj_short_0_contr::decide(bool let_in) {
  if (obj_short_0_security* g = guard.get()) g->set_animation(let_in ? "s_pass" : "s_refusal");
  // Each decision is worth an equal share: a weight of 1.3 gives 0.26, so five right answers add
  // up to the full 1.3.
  const double step = koef / kShort0People;
  if (obj_short_0_item* p = at_door()) {
    const bool target = p->col == global.short_color;
    if (let_in) {
      if (target) {
        p->correct_answer = 1;
        ++correct_answ_cnt;
        f_koef += step;
      } else {
        p->correct_answer = 0;
        // A wrong let-in never takes the score below nothing; a wrong refusal may.
        if (f_koef > 0) f_koef -= step;
      }
      p->set_animation("passage");
      snd(snd_short_0_pass);
      // The stage selects the clip at the door and lets on_animation_end() accept the end of
      // "passage".
      p->stage = obj_short_0_item::passing;
    } else {
      p->correct_answer = target ? 0 : 1;
      f_koef += target ? -step : step;
      p->set_animation("leave");
      snd(snd_short_0_leave);
      // Takes the person from depth -1 past the guard's -2, which changes their drawing order
      // against the guard.
      p->depth = -3;
    }
  }
  // Comes after the scoring, because at_door() searches by cnt. From here at_door() means the next
  // person, even while the one just judged is still leaving.
  ++cnt;
  if (cnt == kShort0People) hide_help();
}

void obj_short_0_contr::advance_queue(int n, const obj_short_0_item* leaving) {
  const double place = kShort0Place * global.g_scale;
  tc::world().for_each<obj_short_0_item>([&](obj_short_0_item& p) {
    // People below cnt are already decided and may still be playing their exit, so the queue's
    // move must not touch them.
    if (&p == leaving || p.num < cnt) return;
    // When place 0 empties, people 1 and 2 walk, 3 jumps in and 4 only shifts. When place 1
    // empties, 2 and 3 walk and 4 jumps in.
    if (p.num >= n + 3) {
      // Still off the scene: it takes its place at once, and the next one jumps in.
      p.x += place;
      if (p.num == n + 3) {
        p.image_speed = 1;
        snd(snd_short_0_jump);
      }
    } else {
      p.set_animation("step");
      // The goal is fixed from the present position; on_step() walks towards it and stops there.
      p.move_to = p.x + place;
      p.stage = obj_short_0_item::walking;
    }
  });
}

void obj_short_0_contr::idle_hint() {
  const obj_short_0_item* p = at_door();
  hint = p && p->col == global.short_color ? 0 : 1;
  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  // One sign serves the button's side, the hand's mirroring and its tilt: yes gives +210 and 38
  // degrees, no gives -210 and -38.
  const double side = hint == 0 ? 1 : -1;
  call_short_help_hand(colour_line("_2"), fw.g_x + side * kButtonX * s, fw.g_y + kButtonY * s);
  if (obj_short_hand_help* h = hand.get()) {
    h->image_xscale = side * s;
    h->image_angle = side * kHintAngle;
  }
}

void obj_short_0_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
}

}  // namespace game
