/*
 * Runs a memory game as a loop between the cards and the controller. A tap locks further tapping
 * through the shared flipp_allow and turns the card up; the end of that animation calls
 * card_face_up, which wins the game, allows a second tap or starts the turn back. A card that
 * comes to rest face down raises kCardsUserCardDown, and the controller clears the turn's counters
 * once no card is in any other state. Tapping first opens when the task line started by on_alarm
 * has ended.
 */
#include "shorts/short_56/short_56.h"

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_SHORT(56, obj_short_56_contr);
TC_REGISTER_KIND(obj_short_56_card);
TC_REGISTER_KIND(obj_short_56_bird);

namespace {

constexpr const char* kCardSkeleton = "shorts/short_56/card.json";
constexpr const char* kBirdSkeleton = "shorts/short_56/bird.json";
constexpr const char* kBackdrop = "shorts/short_56/57_background.png";
constexpr const char* kSndFlip = "snd_short_56_flip";        // a card starts turning face up
constexpr const char* kSndFirstFind = "snd_short_56_find";   // the bird's "action_1"
constexpr const char* kSndBothFound = "snd_short_56_found";  // the bird's "action_2"

template <typename F>
void for_each_card(F&& fn) {
  tc::for_each<obj_short_56_card>(fn);
}

}  // namespace

// ---- card ----

void obj_short_56_card::on_create() {
  take_skeleton(*this, kCardSkeleton, "spr_short_56_card");
  image_xscale = image_yscale = global.g_scale;
  // Face down and still: the frozen "idle_2" is the card's rest, not an animation.
  image_speed = 0;
  play_animation(*this, "idle_2");
}

void obj_short_56_card::tint(int colour) {
  col = colour;
  tc::Skeleton* sk = tc::skeleton_of(*this);
  if (!sk) return;
  for (const std::string& s : sk->slot_names())
    if (s.find("slot") != std::string::npos) sk->set_slot_colour(s, colour, 1);
}

// The playing animation is the card's state, so these three tests depend on the exact animation
// names. A card at rest face up plays "idle_1" and answers false to all of them.
bool obj_short_56_card::face_down() const { return animation_of(*this) == "idle_2"; }
bool obj_short_56_card::turning_up() const { return animation_of(*this) == "action_1"; }
bool obj_short_56_card::turning_down() const { return animation_of(*this) == "action_2"; }

// At g_scale 1 the box reaches 78 to each side and 72 up and down. Columns stand 200 apart and
// rows 160, which leaves gaps of 44 and 16, so no point belongs to two cards.
tc::HitRect obj_short_56_card::mt_bbox() const {
  const double hw = kCardWidth / 2 * global.g_scale;
  const double hh = kCardHeight / 2 * global.g_scale;
  return {x - hw, y - hh, x + hw, y + hh};
}

void obj_short_56_card::on_mt_press() {
  if (flipped == 1) return;
  // Even a tap that cannot turn the card now is the child acting: the hint goes.
  hide_short_help_hand();
  obj_short_56_contr* c = contr.get();
  if (!c || c->flipp_allow == 0) return;
  ++c->tap_counter;
  // The lock is given back by card_face_up after a first card, or by kCardsUserCardDown when all
  // cards are down. One card at a time can therefore turn up, and tap_counter stops at 2.
  c->flipp_allow = 0;
  // Set before the loop below, which arms only cards with flipped at 1, so the tapped card gets
  // its timer too.
  flipped = 1;
  // The card already up waits as long again for its partner.
  const int wait = tc::seconds_to_frames(flipped_time);
  for_each_card([wait](obj_short_56_card& k) {
    if (k.flipped == 1) k.arm_turn_back(wait);
  });
  image_speed = kCardFlipSpeed;
  play_animation(*this, "action_1", /*loop=*/false);
  snd(kSndFlip);
  c->arm_idle_hint(kCardsHintSeconds);
}

void obj_short_56_card::on_alarm(int n) {
  if (n != kCardAlarmTurnBack) return;
  // The controller arms all six cards at once, so the timer also runs out on cards that are down
  // or already on their way; without this test they would play the turn again.
  if (flipped == 0 || face_down() || turning_down()) return;
  // A card still turning up is judged first; it turns back once it lies face up.
  if (turning_up()) {
    arm_turn_back(1);
    return;
  }
  image_speed = kCardFlipSpeed;
  play_animation(*this, "action_2", /*loop=*/false);
}

void obj_short_56_card::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_1") {
    image_speed = kCardFlipSpeed;
    play_animation(*this, "idle_1");
    if (obj_short_56_contr* c = contr.get()) c->card_face_up(*this);
  } else if (animation == "action_2") {
    // The controller asks every card for face_down() inside the event below, so "idle_2" must
    // already be playing. Raised earlier, the last card would fail that test and nothing would
    // reopen tapping.
    play_animation(*this, "idle_2");
    image_speed = 0;
    flipped = 0;
    if (obj_short_56_contr* c = contr.get()) c->event_user(kCardsUserCardDown);
  }
}

// ---- bird ----

void obj_short_56_bird::on_create() {
  take_skeleton(*this, kBirdSkeleton, "spr_short_56_bird");
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

void obj_short_56_bird::on_alarm(int n) {
  if (n != kBirdAlarmReact || animation_of(*this) == "action_1") return;
  snd(kSndFirstFind);
  play_animation(*this, "action_1", /*loop=*/false);
}

void obj_short_56_bird::cheer_both() {
  // A reaction still pending would replace "action_2" with "action_1" when its timer ran out.
  alarm[kBirdAlarmReact] = -1;
  play_animation(*this, "action_2", /*loop=*/false);
  snd(kSndBothFound);
}

void obj_short_56_bird::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || animation == "idle") return;
  play_animation(*this, "idle");
}

// ---- controller ----

std::string obj_short_56_contr::line() { return "shorts_g56_p2_" + global.short_color_name; }

void obj_short_56_contr::on_create() {
  open_short("colored_cards", kCardsWeight, kCardsWeight);
  intro_line = "shorts_g56_p1_enter1";
  // The task start is this game's own (on_alarm); the framework still gives the idle hints.
  task_start = TaskStart::task_line;
  hint_from_intro = true;
  hint_repeat_seconds = kCardsHintSeconds;
  spr_bg = loadSprite(kBackdrop, "spr_short_56_bg");

  forbidden_colors = {kBlackCard, kWhiteCard};
  make_colors_list(kOtherCards, kTargetCards);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  bird = tc::create<obj_short_56_bird>(fw.g_x + kBirdX * s, fw.g_y + kBirdY * s, kBirdDepth);
  for (int i = 0; i < kCardCount; ++i) {
    const CardPlace& p = kCardPlaces[i];
    cards[i] = tc::create<obj_short_56_card>(fw.g_x + p.x * s, fw.g_y + p.y * s, p.depth);
    obj_short_56_card* k = cards[i].get();
    if (!k) continue;
    k->contr = tc::ref_cast<obj_short_56_contr>(self());
    // A list cut short would leave a card in the target colour, never a card without one.
    const int colour = static_cast<size_t>(i) < colors_list.size() ? colors_list[i]
                                                                  : global.short_color;
    k->tint(colour);
    k->cur_color = same_colour(colour, global.short_color) ? 1 : 0;
  }
  create_hand(s, 1);
  // Tapping starts locked, and the cards ignore touches until kCardsUserTaskLineEnded arrives.
  tap_counter = cur_tap_counter = flipp_allow = 0;
}

void obj_short_56_contr::on_alarm(int n) {
  if (n != kAlarmTaskStart) {
    ShortController::on_alarm(n);
    return;
  }
  // Nothing else: the cards open when the line ends (a refused line ends at once).
  snd_lfplay(line(), kPromptPriority, CallbackTarget(self()), kCardsUserTaskLineEnded);
}

void obj_short_56_contr::on_user(int n) {
  switch (n) {
    case kCardsUserTaskLineEnded:
      bring_in_repeat_task();
      let_bear_leave();
      // If the line's end arrives during a turn or after the win, it must not unlock the cards:
      // another one could then be turned before the current one is judged.
      if (finish_g == 0 && tap_counter == 0) flipp_allow = 1;
      break;
    case kCardsUserCardDown: {
      if (finish_g == 1) break;
      bool all_down = true;
      // The event comes once for each card. After a pair, the first card down finds its partner
      // still in "action_2" and changes nothing; the second one opens the next turn.
      for_each_card([&](obj_short_56_card& k) { all_down = all_down && k.face_down(); });
      if (!all_down) break;
      flipp_allow = 1;
      tap_counter = 0;
      cur_tap_counter = 0;
      break;
    }
    default: ShortController::on_user(n); break;
  }
}

void obj_short_56_contr::card_face_up(obj_short_56_card& card) {
  if (finish_g == 1) return;
  if (card.cur_color == 1) {
    ++cur_tap_counter;
    // Target then target counts 1, 2 and wins here. Target then another colour stays at 1 and goes
    // on to the tap_counter test, which sends both back.
    if (cur_tap_counter >= kTargetCards) {
      flipp_allow = 0;
      // Stops the timers set by the last tap, so the winning pair isn't turned down during the
      // ending.
      arm_every_turn_back(-1);
      if (obj_short_56_bird* b = bird.get()) b->cheer_both();
      event_user(kUserGameOver);
      return;
    }
    if (obj_short_56_bird* b = bird.get()) b->alarm[kBirdAlarmReact] = 1;
  }
  if (tap_counter >= 2) {
    // The pair is judged: both turn back together and the next turn waits for them.
    arm_every_turn_back(1);
  } else {
    flipp_allow = 1;
  }
}

void obj_short_56_contr::arm_every_turn_back(int frames) {
  for_each_card([frames](obj_short_56_card& k) { k.arm_turn_back(frames); });
}

void obj_short_56_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg, /*double_size=*/true);
}

// Points at the first target card in the order of kCardPlaces, whether or not it is already face
// up. The hand is mirrored for a card at the scene centre or right of it: offsets 0 and 200 give
// -s, -200 gives s.
void obj_short_56_contr::idle_hint() {
  obj_short_56_card* target = nullptr;
  for (const auto& r : cards) {
    obj_short_56_card* k = r.get();
    if (k && k->cur_color == 1) {
      target = k;
      break;
    }
  }
  if (!target) return;
  const double s = global.g_scale;
  if (obj_short_hand_help* h = hand.get()) {
    h->image_xscale = tc::approx_ge(target->x, framework_global().g_x) ? -s : s;
    h->image_yscale = -s;
  }
  call_short_help_hand(line(), target->x, target->y - 20);
}

}  // namespace game
