/*
 * Builds the parents' room and opens the legal pages from it. The creation function places the
 * back button and the controller, which in turn places the column of buttons and two legal links.
 * Each link is given a page number, and its user event 0 turns that and the platform into a label
 * and an address. A press then passes through events 15 and 14 to an alarm, and the alarm opens
 * the address.
 */
#include "parents/parental_room.h"

#include <cmath>

#include "game/globals.h"
#include "game/rooms.h"
#include "localisation/lang_room.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/rooms.h"
#include "shell/shell_buttons.h"
#include "shell/sprites.h"
#include "shell/swap_room.h"
#include "shell/view.h"
#include "shell/voice.h"

namespace game {
inline namespace parents {

TC_REGISTER_KIND(obj_btnBackParental);
TC_REGISTER_KIND(obj_parent_control);
TC_REGISTER_KIND(obj_legal_links);

namespace {
constexpr double kBackScale = 0.8;
constexpr int kColumnDepth = -2;
constexpr int kLinkTint = 16757563;
constexpr double kLinksY = 850;
constexpr int kSlotPrivacy = 5, kSlotTerms = 6;

struct PlacedLink {
  int type;
  double x;
};
}  // namespace

// The same number means different pages on different platforms: 3 is the terms page on iOS and the
// privacy page elsewhere. An unknown number gives no page, which leaves the link without an
// address.
std::optional<LegalPage> legal_page(int os_type, int type) {
  if (os_type == tc::kOsIos) {
    if (type == 5) return LegalPage{kSlotPrivacy, "/privacy-policy-2/"};
    if (type == 3) return LegalPage{kSlotTerms, "/terms/"};
    return std::nullopt;
  }
  if (type == 2) return LegalPage{kSlotTerms, "/terms_bg.htm"};
  if (type == 3) return LegalPage{kSlotPrivacy, "/privacy-policy.html"};
  return std::nullopt;
}

std::string web_site_address(int os_type) {
  if (os_type == tc::kOsIos) return link_setting("web_site_ios", "https://example.org/ios");
  return link_setting("web_site", "https://example.org");
}

void rm_parental_create() {
  setup_view();
  tc::create<obj_btnBackParental>(90, 90, -10);
  tc::create<obj_parent_control>(0, 0, 0);
}

// ---- back button ----

void obj_btnBackParental::on_create() {
  image_xscale = image_yscale = kBackScale;
  track_back_key = true;
  sprite_index = loadSprite("UI/parents/btn_back.png", "spr_btn_back_parental");
  snd_lfplay("parent_corner", 0);
}

void obj_btnBackParental::on_user(int n) {
  if (n == kBtnAction) room_goto_f(rm_menu);
}

void obj_btnBackParental::on_back_key() {
  if (tc::exists<obj_swap_room>()) return;
  event_user(kBtnAction);
}

// ---- controller ----

void obj_parent_control::on_create() {
  tc::create<obj_btnSound>(287, 240, kColumnDepth);
  tc::create<obj_btnMusic>(287, 365, kColumnDepth);
  tc::create<obj_btn_lang_menu>(287, 490, kColumnDepth);
  tc::create<obj_btnOther>(297, 600, kColumnDepth);

  const bool ios = global.os_type == tc::kOsIos;
  const PlacedLink ios_links[] = {{5, 287}, {3, 482}};
  const PlacedLink other_links[] = {{2, 287}, {3, 477}};
  // Both tables must have the same number of entries, because the conditional yields an array to
  // loop over only when the two types match.
  for (const PlacedLink& l : ios ? ios_links : other_links) {
    tc::Ref<obj_legal_links> link = tc::create<obj_legal_links>(l.x, kLinksY, depth - 1);
    if (obj_legal_links* p = link.get()) {
      p->type = l.type;
      // The lookup cannot happen in on_create, since type is assigned only after creation.
      p->event_user(0);
    }
  }
}

// ---- legal links ----

void obj_legal_links::on_create() {
  btn_auto_align = 0;
  link.clear();
  // The scale holds the half size of the touch area, 95 by 30, not a drawing factor; mt_bbox reads
  // it directly and on_draw divides it out again.
  image_xscale = half_w;
  image_yscale = half_h;
}

void obj_legal_links::on_mt_press() {
  if (link.empty()) return;
  obj_btn::on_mt_press();
}

void obj_legal_links::on_user(int n) {
  switch (n) {
    case 0:
      if (std::optional<LegalPage> page = legal_page(global.os_type, type)) {
        label_slot = page->slot;
        // The paths begin with a slash, so the site address has to come without one at its end.
        link = web_site_address(global.os_type) + page->path;
      }
      break;
    case 15:
      event_user(14);
      break;
    case 14:
      alarm[0] = 1;
      break;
    default:
      break;
  }
}

void obj_legal_links::on_alarm(int n) {
  if (n == 0 && !link.empty()) tc::os_services().open_url(link);
}

void obj_legal_links::on_draw() {
  // label_slot stays -1 when no page was found, so such a link is not drawn.
  if (label_slot < 0 || label_slot >= static_cast<int>(global.spr_text.size())) return;
  const int pic = global.spr_text[label_slot];
  if (pic == tc::kNoPicture || !tc::renderer().picture_exists(pic)) return;
  // At rest 95 / 95 draws the label at its own size; a scale of 104.5 would draw it 1.1 times as
  // wide.
  tc::renderer().draw_sprite(pic, 0, x, y, image_xscale / half_w, image_yscale / half_h, 0,
                             kLinkTint, image_alpha);
}

tc::HitRect obj_legal_links::mt_bbox() const {
  // The scale stretches the centred 2 x 2 unit mask: one unit of scale is one unit each way.
  const double w = std::fabs(image_xscale), h = std::fabs(image_yscale);
  return {x - w, y - h, x + w, y + h};
}

}  // namespace parents
}  // namespace game
