#include "app/room_table.h"

#include "curriculum/menu_rooms.h"
#include "curriculum/progress_file.h"
#include "curriculum/short_rooms.h"
#include "curriculum/shorts_map.h"
#include "game/rooms.h"
#include "localisation/lang_room.h"
#include "localisation/text_pictures.h"
#include "parents/age_input_controller.h"
#include "parents/parents_rooms.h"
#include "platform/runtime/world.h"
#include "shell/dialog.h"
#include "shell/room_table.h"

namespace tc {

void set_up_game(World& w, int /*os_type*/) {
  game::add_parents_rooms(w);
  game::add_menu_rooms(w);
  game::add_short_rooms(w);
  // A progress file whose seal went with a lost installation key is kept only when its
  // record reads as it stands.
  tc::set_map_check(game::kShortsMapFile, [](const tc::Map& m) {
    game::ReadRecord read = game::from_map(m, [](int n) { return game::short_has_room(n); });
    return read.record && read.repairs.empty();
  });
  game::add_localisation_rooms(w);
  game::install_text_pictures();
  // The shell goes last: it fills in stand-ins for rooms no other part has added.
  game::add_shell_rooms(w);
  game::install_dialog_opener();
  game::install_age_gate();
}

int first_room() { return game::rm_start; }

}  // namespace tc
