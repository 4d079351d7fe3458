/*
 * Turns notices from the consent service into game state: on_async drops whatever is not a consent
 * notice, then either raises global.show_age_window or has the consent value reported. Installing
 * only hands over a maker, so the controller is created when that maker runs.
 */
#include "parents/age_input_controller.h"

#include <optional>
#include <string>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "platform/storage/storage.h"
#include "shell/analytics.h"
#include "shell/startup.h"

namespace game {
inline namespace parents {

TC_REGISTER_KIND(obj_age_input_controller);

namespace {
// A missing key or a non-string value gives an empty string, so an incomplete notice fails the
// comparisons in on_async instead of throwing.
std::string text_at(const tc::AsyncMap& notice, const char* key) {
  auto it = notice.find(key);
  return it != notice.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void report_consent_once() {
  std::optional<tc::IniFile> ini = tc::storage().open_ini(kConsentInfoFile);
  if (!ini) {
    // Without the file there is no way to remember the report, so none is made.
    tc::debug_log("consent: cannot open consent_info");
    return;
  }
  // A missing key reads as 0, meaning not yet reported. The flag is written after the event is
  // sent, so a run that ends in between reports again instead of losing the report.
  if (ini->read_real("consent", "init", 0) != 0) return;
  send_event("ads_counter", "consent", tc::consent().consent_value());
  ini->write_real("consent", "init", 1);
}
}  // namespace

void obj_age_input_controller::on_create() {
  persistent = true;
  visible = false;
  global.show_age_window = 0;
  NameRoomMenu = rm_menu;
}

void obj_age_input_controller::on_async(const tc::AsyncMap& notice) {
  if (!notice.is_object()) return;
  if (text_at(notice, "id") != tc::kConsentNoticeId || text_at(notice, "type") != "cmp") return;
  const std::string action = text_at(notice, "action");
  if (action == "age_gate") {
    if (global.show_age_window == 0) global.show_age_window = 1;
  } else if (action == "consent_get") {
    report_consent_once();
  }
}

void obj_age_input_controller::return_to_menu() { tc::world().goto_room(NameRoomMenu); }

void install_age_gate() {
  set_age_gate_maker([] { tc::create<obj_age_input_controller>(0, 0, 0); });
}

}  // namespace parents
}  // namespace game
