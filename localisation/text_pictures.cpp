/*
 * Turns the text table into pictures, one per listed slot, held by id in the global spr_text. A
 * rebuild goes from rebuild_text_pictures through user event 2 of the services object to the
 * builder that install_text_pictures registers, so the installation has to come first. Each run
 * frees the old pictures, refreshes the table for the current language and only then renders.
 */
#include "localisation/text_pictures.h"

#include "game/globals.h"
#include "kit/text_picture.h"
#include "localisation/text_table.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "shell/services.h"

namespace game {
namespace {

constexpr int kOrdinary = tc::TextStyleCode::ordinary;
constexpr int kLink = tc::TextStyleCode::link;
constexpr TextRenderer kPlain = TextRenderer::plain;
constexpr TextRenderer kFit = TextRenderer::fitting;

std::vector<TextSlot> make_slots() {
  // Plain rows give height 0 because only the fitting renderer is passed a height.
  std::vector<TextSlot> s = {
      {0, "retry", false, kPlain, 22, kOrdinary, 200, 0},
      {1, "play_in_english", false, kPlain, 22, kOrdinary, 200, 0},
      {2, "download_another", false, kPlain, 22, kOrdinary, 200, 0},
      {3, "no_internet", false, kPlain, 38, kOrdinary, 500, 0},
      {5, "privacy_policy", false, kPlain, 16, kLink, 200, 0},
      {6, "terms_of_use", false, kPlain, 16, kLink, 200, 0},
      {8, "other_games", true, kFit, 28, kOrdinary, 220, 65},
      {9, "rate_us", false, kFit, 26, kOrdinary, 200, 100},
      {10, "ok", false, kPlain, 30, kOrdinary, 200, 0},
      {11, "exit", false, kPlain, 38, kOrdinary, 600, 0},
      {12, "music", true, kFit, 28, kOrdinary, 200, 65},
      {13, "sound", true, kFit, 28, kOrdinary, 200, 55},
      {29, "language", true, kFit, 28, kOrdinary, 200, 65},
      {40, "settings", false, kPlain, 34, kOrdinary, 290, 0},
      {65, "install_game", false, kPlain, 20, kOrdinary, 200, 0},
  };
  // The learning colours' order, which the colour-progress room indexes by.
  static const char* colours[] = {"gc_blue",   "gc_red",   "gc_green",  "gc_orange",
                                  "gc_yellow", "gc_grey",  "gc_pink",   "gc_purple",
                                  "gc_white",  "gc_brown", "gc_lightblue", "gc_black"};
  // The colours take slots 67 (gc_blue) to 78 (gc_black), the last index kTextSlotCount allows. A
  // further colour needs a larger count, since render_text_pictures indexes spr_text without a
  // check.
  int slot = 67;
  for (const char* key : colours) s.push_back({slot++, key, true, kPlain, 18, kOrdinary, 200, 0});
  return s;
}

}  // namespace

// The list holds keys, not texts, so it is built once and stays valid when the language changes.
const std::vector<TextSlot>& text_slots() {
  static const std::vector<TextSlot> slots = make_slots();
  return slots;
}

std::string slot_text(const TextSlot& s) {
  std::string text = text_lookup(s.key);
  return s.upper ? text_upper(text, global.current_mod) : text;
}

void render_text_pictures() {
  tc::Renderer& r = tc::renderer();
  for (int id : global.spr_text)
    if (id != tc::kNoPictureId) r.free_picture(id);
  // This drops the old ids, so their pictures have to be freed before it. Slots without a row,
  // such as 4 and 7, stay at kNoPictureId.
  global.spr_text.assign(kTextSlotCount, tc::kNoPictureId);
  // Has to run before slot_text, which would otherwise read the texts of the previous language.
  tav_scr_loc_text();
  for (const TextSlot& s : text_slots()) {
    const std::string text = slot_text(s);
    const int id = s.renderer == TextRenderer::fitting
                       ? tc::text_picture_fit(s.size, text, s.style, s.width, s.height)
                       : tc::text_picture(text, s.size, s.style, s.width);
    global.spr_text[static_cast<size_t>(s.slot)] = id;
  }
  for (int id : global.spr_text)
    if (id != tc::kNoPictureId) tc::text_picture_centre_origin(id);
}

void install_text_pictures() {
  set_text_picture_builder([](obj_services&) { render_text_pictures(); });
}

void rebuild_text_pictures() {
  if (tc::Ref<obj_services> s = tc::world().first<obj_services>()) s->event_user(2);
}

}  // namespace game
