/*
 * Sets up the telescope game and points the hand at what to touch next. Creation makes the
 * telescope, the sky and at times a comet, and gives the sky its words and tap rectangles. From
 * then on the telescope moves the stage to 1 and wakes the sky and the comet, and the sky reports
 * the end through the controller's user event.
 */
#include "shorts/short_41/short_41.h"

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shorts/short_41/comet.h"
#include "shorts/short_41/space.h"
#include "shorts/short_41/telescope.h"
#include "shorts/short_41/things.h"

namespace game {

TC_REGISTER_SHORT(41, obj_short_41_contr);

obj_short_41_contr* short_41_controller() {
  return tc::world().first<obj_short_41_contr>().get();
}

void obj_short_41_contr::on_create() {
  open_short("color_telescope", 1, 1);
  stage = 0;
  intro_line = "shorts_g41_p1";
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  gauge_total = 3;
  // The gauge comes with the sky, when the zoom has ended.
  gauge_from_intro = false;

  const FrameworkGlobals& fw = framework_global();
  telescope = tc::create<obj_short_41_telescope>(fw.g_x, fw.g_y, -2);
  space = tc::create<obj_short_41_space>(fw.g_x, fw.g_y, -1);
  if (obj_short_41_space* s = space.get()) {
    // Without a table for the colour the words stay empty and the rectangles zero. The sky looks
    // up the same table for its animation bases, and an empty base keeps a press from matching.
    const Short41Things* things = short_41_things(global.short_color_name);
    if (!things) tc::debug_log("short 41: no things for colour " + global.short_color_name);
    for (int k = 0; things && k < 3; ++k) {
      const Short41Thing& t = (*things)[k];
      s->star_name(k) = std::string(t.word);
      const double sc = global.g_scale;
      // Offsets from the scene's centre become room units here, as the sky compares them with the
      // pointer directly. With the centre at 400 and scale 0.5, a left of -100 gives 350.
      s->bbox(k) = {fw.g_x + t.left * sc, fw.g_y + t.top * sc, fw.g_x + t.right * sc,
                    fw.g_y + t.bottom * sc};
    }
  }
  src_prog_bar(*this);

  // The run's count starts from the record when the menu has not given it yet; every start
  // counts, restarts included, and nothing writes it back.
  if (!global.short_41_comet_cnt) global.short_41_comet_cnt = global.shorts_map.short_41_comet_cnt;
  // A reference, so the increment and the reset to 0 both land in the global count: from 0, the
  // third start makes 3 and brings the comet.
  int& comets = *global.short_41_comet_cnt;
  ++comets;
  if (comets == kShort41CometEvery) {
    comet = tc::create<obj_short_41_comet>(fw.g_x, fw.g_y, -2);
    comets = 0;
  }

  create_hand(global.g_scale, 1);
}

void obj_short_41_contr::enable_play_objects() {
  if (obj_short_41_telescope* t = telescope.get()) t->mt_enable = 1;
}

void obj_short_41_contr::start_scene() {
  if (obj_short_41_telescope* t = telescope.get()) t->image_speed = 1;
}

void obj_short_41_contr::idle_hint() {
  const FrameworkGlobals& fw = framework_global();
  const double sc = global.g_scale;
  if (stage == 0) {
    call_short_help_hand("shorts_g41_p2", fw.g_x - 10 * sc, fw.g_y + 60 * sc);
    return;
  }
  obj_short_41_space* s = space.get();
  if (!s) return;
  // Things are hinted in table order; with all three found the loop ends and no hand is called.
  for (int k = 0; k < 3; ++k) {
    if (s->done(k) == 1) continue;
    const std::array<double, 4>& r = s->bbox(k);
    const double px = (r[0] + r[2]) / 2, py = (r[1] + r[3]) / 2;
    // The hand comes from the side of the scene's centre and keeps that mirroring.
    if (obj_short_hand_help* h = hand.get()) {
      h->image_xscale = px >= fw.g_x ? -sc : sc;
      h->image_yscale = py >= fw.g_y ? -sc : sc;
    }
    call_short_help_hand("shorts_g41_p3", px, py);
    return;
  }
}

}  // namespace game
