/*
 * Runs a picture book without input, as two chains that start together at kAlarmIntro. The book's
 * chain goes by its alarms and animation ends: cover, pages, the three pictures with their words,
 * then the pointer. The controller's chain goes by kAlarmIdleHint and calls pointer_step, which
 * turns the pointer and asks for one word line at a time. The chains meet at the pointer, which
 * the controller looks up in the world and waits for if the book is late. The words in spr_names
 * must be set before the pages finish opening, because the book reads them from the controller at
 * that point.
 */
#include "shorts/short_52/short_52.h"

#include <algorithm>

#include "curriculum/short_globals.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_SHORT(52, obj_short_52_contr);
TC_REGISTER_KIND(obj_short_52_book);
TC_REGISTER_KIND(obj_short_52_item);
TC_REGISTER_KIND(obj_short_52_pointer);

namespace {

constexpr const char* kBookSkeleton = "shorts/short_52/53_book.json";
constexpr const char* kBookSound = "snd_short_52_book";  // the cover opens
constexpr const char* kPageSound = "snd_short_52_page";  // the pages turn
constexpr int kLabelFontSize = 22;

tc::FontId label_font() { return tc::renderer().create_font(kLabelFontSize, /*bold=*/true); }

// Gives null when the current controller is of another kind, so callers must check it.
obj_short_52_contr* book_controller() {
  return dynamic_cast<obj_short_52_contr*>(current_controller());
}

}  // namespace

// The words double as asset names: "kite" leads to the picture "shorts/short_52/kite.png" and the
// line "shorts_g52_p2_kite". Changing a spelling here, even an odd one, changes which picture and
// recording are asked for. An unknown colour yields three empty strings.
std::array<std::string, 3> book_words(const std::string& colour_name) {
  static const std::array<std::pair<const char*, std::array<const char*, 3>>, 12> table{{
      {"blue", {"robot", "scooter", "tent"}},
      {"red", {"fire_engine", "ladybug", "parrot"}},
      {"green", {"lime", "peas", "sock"}},
      {"orange", {"cup", "kite", "pensil"}},
      {"yellow", {"cheese", "crown", "star"}},
      {"grey", {"clouds", "mouse", "trash_can"}},
      {"pink", {"backpack", "heard", "starfish"}},
      {"purple", {"boll", "dress", "suitcase"}},
      {"white", {"airplane", "feather", "snowman"}},
      {"brown", {"barrel", "belt", "bread"}},
      {"light_blue", {"bird", "bow", "whale"}},
      {"black", {"crow", "slipper", "trousers"}},
  }};
  for (const auto& [name, words] : table)
    if (colour_name == name) return {words[0], words[1], words[2]};
  return {};
}

std::string book_word_line(const std::string& word) { return "shorts_g52_p2_" + word; }

// ---- book ----

void obj_short_52_book::on_create() {
  take_skeleton(*this, kBookSkeleton, "spr_short_52_book");
  play_animation(*this, "open_book", /*loop=*/false);
  // The opening animation is already set but held still; kBookAlarmOpen lets it run by setting the
  // speed to 1.
  image_speed = 0;
  image_xscale = image_yscale = global.g_scale;
}

void obj_short_52_book::on_alarm(int n) {
  if (n == kBookAlarmOpen) {
    image_speed = 1;
    snd(kBookSound);
  } else if (n == kBookAlarmPointer) {
    const double s = global.g_scale;
    tc::create<obj_short_52_pointer>(x - 80 * s, y - 40 * s, kBookPointerDepth);
  }
}

void obj_short_52_book::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "open_book") {
    play_animation(*this, "open_pages", /*loop=*/false);
    snd(kPageSound);
  } else if (animation == "open_pages") {
    snd_lfplay("shorts_g52_p1_" + global.short_color_name, kColourLinePriority);
    // This animation loops, and its name matches neither branch, so the chain of animations stops
    // here.
    play_animation(*this, "idle");
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    obj_short_52_contr* c = book_controller();
    for (int i = 0; i < 3; ++i) {
      // At scale 1 the pictures stand at (130, -150), (160, -50) and (130, 50) from the scene
      // origin, the middle one set 30 to the right.
      const double ix = fw.g_x + 130 * s + (i == 1 ? 30 * s : 0);
      const double iy = fw.g_y - 150 * s + 100 * s * i;
      auto item = tc::create<obj_short_52_item>(ix, iy, kBookPictureDepth);
      if (!item || !c) continue;
      // The word can be given only after creation, so the picture is loaded here and not in the
      // item's on_create.
      item->spr_name = c->spr_names[static_cast<size_t>(i)];
      item->sprite_index = loadSprite("shorts/short_52/" + item->spr_name + ".png",
                                      "spr_short_52_" + item->spr_name);
    }
    alarm[kBookAlarmPointer] = tc::seconds_to_frames(kPointerAfterPagesSeconds);
  }
}

// ---- picture ----

void obj_short_52_item::on_create() {
  image_alpha = 0;
  image_xscale = image_yscale = global.g_scale;
}

void obj_short_52_item::on_step() { image_alpha = std::min(1.0, image_alpha + 0.1); }

void obj_short_52_item::on_draw() {
  tc::Renderer& r = tc::renderer();
  if (picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tc::kWhite, image_alpha);
  // The word shares the picture's alpha and so fades in with it. The default font is put back at
  // the end so that later text is not drawn in this one.
  r.set_font(label_font());
  r.set_text_align(tc::HAlign::Left, tc::VAlign::Top);
  r.draw_text(x - 25, y + 20, spr_name, 1, 1, 0, global.short_color, image_alpha);
  r.set_font(tc::kDefaultFont);
}

// ---- pointer ----

void obj_short_52_pointer::on_create() {
  sprite_index = loadSprite("shorts/short_52/pointer.png", "spr_short_52_pointer");
  image_xscale = image_yscale = global.g_scale - 0.1;
  // The pointer exists before it is seen: it stays invisible until the first pointer_step shows it
  // and names the first word.
  image_alpha = 0;
  image_angle = 0;
}

void obj_short_52_pointer::on_step() {
  if (move_pointer != 1) return;
  const double limit = stage == 2 ? kSecondTurn : kFirstTurn;
  // The clamp stops the turn exactly at the limit. From 0 it takes 25 frames to reach -25, and
  // stage 2 takes 25 more to reach -50.
  image_angle = std::clamp(image_angle - 1, limit, 0.0);
}

// ---- controller ----

void obj_short_52_contr::on_create() {
  spr_bg = loadSprite("shorts/short_52/short_bg.png", "spr_short_52_bg");
  open_short("colored_objects", kBookWeight, kBookWeight);
  spr_names = book_words(global.short_color_name);
  book = tc::create<obj_short_52_book>(x, y, kBookDepth);
  cnt = 0;
  create_hand(global.g_scale, -global.g_scale);
}

// The intro and idle-hint alarms are handled here and do not reach the base class, which leaves
// kAlarmIdleHint free to serve as the chain's clock. Other alarms are passed on.
void obj_short_52_contr::on_alarm(int n) {
  if (n == kAlarmIntro) {
    if (obj_short_52_book* b = book.get()) b->alarm[kBookAlarmOpen] = kBookOpenDelayFrames;
    alarm[kAlarmIdleHint] = tc::seconds_to_frames(kFirstStepSeconds);
    return;
  }
  if (n == kAlarmIdleHint) {
    pointer_step();
    return;
  }
  ShortController::on_alarm(n);
}

// cnt is the number of words asked for so far and picks the step. Each step must set
// kAlarmIdleHint again or end the game, otherwise the chain stops.
void obj_short_52_contr::pointer_step() {
  obj_short_52_pointer* p = tc::world().first<obj_short_52_pointer>().get();
  if (!p) {
    // The pointer comes with the opened pages: a slow book only delays the chain, and a
    // chain that has named its three words ends without it.
    if (cnt < 3) alarm[kAlarmIdleHint] = kPointerWaitFrames;
    else event_user(kUserGameOver);
    return;
  }
  // Each word's line is asked for and the chain goes on by its own clock, whether the
  // line plays, is refused by a line of higher priority or has no recording.
  switch (cnt) {
    case 0:
      p->image_alpha = 1;
      snd_lfplay(book_word_line(spr_names[0]), kWordLinePriority);
      cnt = 1;
      alarm[kAlarmIdleHint] = tc::seconds_to_frames(kStepSeconds);
      break;
    case 1:
      // On the first pass the angle is 0, so the turn is started and looked at again every 20
      // frames. After 20 frames it is near -20, still short; by the second look it rests at -25
      // and the word is asked for.
      if (tc::approx_le(p->image_angle, kFirstTurn)) {
        p->move_pointer = 0;
        p->image_angle = kFirstTurn;
        snd_lfplay(book_word_line(spr_names[1]), kWordLinePriority + 1);
        cnt = 2;
        alarm[kAlarmIdleHint] = tc::seconds_to_frames(kStepSeconds);
      } else {
        p->move_pointer = 1;
        p->stage = 1;
        alarm[kAlarmIdleHint] = kTurnLookFrames;
      }
      break;
    case 2:
      // The same wait as for the second word, now from -25 down to -50. stage has to become 2
      // first, since on_step would otherwise hold the pointer at the first limit.
      if (tc::approx_le(p->image_angle, kSecondTurn)) {
        p->move_pointer = 0;
        p->image_angle = kSecondTurn;
        snd_lfplay(book_word_line(spr_names[2]), kWordLinePriority + 2);
        cnt = 3;
        alarm[kAlarmIdleHint] = tc::seconds_to_frames(kStepSeconds);
        // Returning here skips the check below, which would end the game as the last word begins.
        // The next alarm, two seconds later, finds cnt at 3, falls through the switch and ends it.
        return;
      }
      p->move_pointer = 1;
      p->stage = 2;
      alarm[kAlarmIdleHint] = kTurnLookFrames;
      break;
    default: break;
  }
  if (cnt == 3) event_user(kUserGameOver);
}

void obj_short_52_contr::on_draw() { draw_backdrop(spr_bg); }

}  // namespace game
