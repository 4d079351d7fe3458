/*
 * Builds dialogs out of separate instances: a panel, a touch locker, a close button, and pictures,
 * texts and buttons chosen by the dialog's name. Creation hides the panel and sets an alarm; the
 * alarm raises user event 1, which shows the panel and adds the contents. User event 0 closes
 * every dialog at once, and event 2 confirms quitting. Dialog buttons find their action by name in
 * dialog_scripts. On the desktop, elements can also be dragged and their positions written to text
 * tables, with global.dlg_layout as the shared switch.
 */
#include "shell/dialog.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/sprites.h"
#include "shell/view.h"

namespace game {

TC_REGISTER_KIND(obj_dlg);
TC_REGISTER_KIND(obj_dlg_element);
TC_REGISTER_KIND(obj_dlg_text);
TC_REGISTER_KIND(obj_dlg_pic);
TC_REGISTER_KIND(obj_dlg_btn);

namespace {
constexpr int kTextSlotNoInternet = 3;
constexpr int kLayoutTint = 32768;
constexpr int kToastFrames = 3 * 60;
constexpr double kButtonSnap = 10;

double room_w() {
  const tc::Room* r = tc::world().room(tc::world().current_room());
  return r ? r->width : global.ref_width;
}
double room_h() {
  const tc::Room* r = tc::world().room(tc::world().current_room());
  return r ? r->height : global.ref_height;
}

// Elements are made at half the visible width: fix_pos then holds them on its centre line.
template <class T>
tc::Ref<T> make_element(double y, int depth) {
  tc::Ref<T> e = tc::create<T>(global.game_width / 2, y, depth);
  if (T* p = e.get()) fix_pos(*p);
  return e;
}

bool desktop() { return global.os_type == 0; }

// ---- the desktop layout aid, shared by every element kind ----
struct Layout {
  // These refer to the element's own fields, so the same functions serve obj_dlg_element and
  // obj_dlg_btn alike.
  int& edit;
  int& drag;
  double& dx;
  double& dy;
};

void layout_press(tc::Touchable& t, Layout l) {
  l.drag = 1;
  // The offset from the pointer is kept so that the element does not jump to the touch point when
  // the drag begins.
  l.dx = t.x - t.mt_mouse_x;
  l.dy = t.y - t.mt_mouse_y;
}

void layout_follow(tc::Touchable& t, Layout l, bool button) {
  if (!l.edit || !l.drag) return;
  t.x = t.mt_mouse_x + l.dx;
  t.y = t.mt_mouse_y + l.dy;
  if (button) {
    tc::world().for_each<obj_dlg_btn>([&](obj_dlg_btn& o) {
      if (&o == &t) return;
      // Each axis snaps by itself, and later buttons are compared with the already snapped
      // position. A button at x 207 beside one at x 200 moves to 200.
      if (std::fabs(o.x - t.x) <= kButtonSnap) t.x = o.x;
      if (std::fabs(o.y - t.y) <= kButtonSnap) t.y = o.y;
    });
  } else {
    // With view_x 20 and game_width 400 the centre is 220: an element dropped at 230 snaps to 220,
    // and its xstart becomes 200.
    const double centre = global.view_x + global.game_width / 2;
    if (std::fabs(t.x - centre) <= 15) t.x = centre;
  }
  // Dropped where it is: the visible-area anchor moves with it.
  t.xstart = t.x - global.view_x;
}

// Writes "x y" as line `ind` of the kind's position table in the project folder.
void layout_write(const tc::Instance& t, int ind, const char* table) {
  // A negative index means the element has no line in the table. The whole file is rewritten
  // because a line may change length, and a missing file counts as empty.
  if (ind < 0 || global.project_directory.empty()) return;
  const std::filesystem::path file =
      std::filesystem::path(global.project_directory) / "datafiles" /
      (std::string("dlg_layout_") + table + ".txt");
  std::vector<std::string> lines;
  {
    // The inner block closes the reader before the same file is opened again and truncated.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  if (static_cast<int>(lines.size()) <= ind) lines.resize(ind + 1);
  lines[ind] = std::to_string(std::lround(t.x - global.view_x)) + " " +
               std::to_string(std::lround(t.y));
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    tc::debug_log("cannot write " + file.string());
    return;
  }
  for (const std::string& s : lines) out << s << "\n";
}

// Every element hears the key; the first to hear it in a frame toggles for all.
void toggle_layout() {
  static uint64_t last_frame = 0;
  // With two elements alive, the second call in a frame would otherwise switch the mode straight
  // back.
  if (tc::world().frame() == last_frame) return;
  last_frame = tc::world().frame();
  global.dlg_layout = global.dlg_layout ? 0 : 1;
  tc::world().for_each<obj_dlg_element>([](obj_dlg_element& e) {
    e.edit = global.dlg_layout;
    // A drag in progress is dropped, so it cannot resume when the mode is switched on again.
    e.drag = 0;
  });
  tc::world().for_each<obj_dlg_btn>([](obj_dlg_btn& b) {
    b.edit = global.dlg_layout;
    b.drag = 0;
    b.image_blend = b.edit ? kLayoutTint : 0xFFFFFF;
  });
}
}  // namespace

// Maps a script name to its function for obj_dlg_btn::on_user. The map is built at the first call,
// so static initialisers elsewhere may add to it in any order.
std::map<std::string, std::function<void()>>& dialog_scripts() {
  static std::map<std::string, std::function<void()>> scripts;
  return scripts;
}

// The event reaches every dialog, but only one named "exit" acts on it.
void scr_yes_exit() { tc::world().event_user_all(obj_dlg::kind_info(), 2); }
void scr_ok() { tc::world().event_user_all(obj_dlg::kind_info(), 0); }

tc::Ref<obj_dlg> open_dialog(const std::string& kind) {
  tc::Ref<obj_dlg> d = tc::create<obj_dlg>(room_w() / 2, room_h() / 2, kDlgDepth);
  // The name can be set only once create has returned the dialog, which is why the contents wait
  // for alarm 0 instead of being made in on_create.
  if (obj_dlg* p = d.get()) p->name = kind;
  return d;
}

void install_dialog_opener() {
  // The two numbers passed by the caller are ignored: a dialog opens at the centre of the room.
  set_dialog_opener([](const char* kind, double, double) { open_dialog(kind); });
}

// ---- the dialog ----

void obj_dlg::on_create() {
  track_back_key = true;
  sprite_index = load_sprite("spr_dlg", "UI/dlg/internet_bg.png");
  tc::renderer().set_nine_slice(sprite_index, tc::Slice{10, 10, 10, 20});
  x = room_w() / 2;
  y = room_h() / 2;
  image_xscale = image_yscale = 1;
  depth = kDlgDepth;

  scr = tc::create<tc::ScreenLocker>(0, room_h() / 2, kDlgLockerDepth);
  if (scr) {
    // Event 0 of this dialog is the closing one; the close button below gets the same target.
    scr->obj = self();
    scr->ev = 0;
  }
  toast = 1;
  double cx = x, cy = y;
  // Finds the panel's top right corner, 15 in from each edge. A 400 by 300 picture with its origin
  // at (200, 150), placed at (320, 240), puts the button at (505, 105). Without picture data the
  // button stays at the panel's centre.
  if (const tc::PictureInfo* info = tc::renderer().picture_info(sprite_index)) {
    cx = x - info->xorigin + info->width - 15;
    cy = y - info->yorigin + 15;
  }
  ist = tc::create<obj_btn_close>(cx, cy, kDlgButtonDepth);
  if (ist) {
    ist->obj = self();
    ist->ev = 0;
  }
  // Everything stays invisible until event 1 has the name and can fill the panel; otherwise an
  // empty panel could show first.
  tc::world().for_each<obj_btn_close>([](obj_btn_close& b) { b.image_alpha = 0; });
  tc::world().for_each<tc::ScreenLocker>([](tc::ScreenLocker& s) { s.image_alpha = 0; });
  image_alpha = 0;
  name = "";
  alarm[0] = 1;
}

void obj_dlg::on_alarm(int n) {
  if (n == 0) event_user(1);
  if (n == 2) toast = 1;
}

void obj_dlg::on_user(int n) {
  switch (n) {
    case 0: {
      tc::World& w = tc::world();
      // Every dialog's locker and close button go too: a locker left without its dialog
      // would swallow every touch in the room.
      w.for_each<obj_dlg>([](obj_dlg& d) {
        tc::destroy(d.scr);
        tc::destroy(d.ist);
      });
      for (const tc::KindInfo* k : {&obj_dlg::kind_info(), &obj_dlg_btn::kind_info(),
                                    &obj_dlg_text::kind_info(), &obj_dlg_pic::kind_info()})
        w.for_each(*k, [&](tc::Instance& i) { w.destroy(i.self()); });
      break;
    }
    case 1: {
      // Undoes the hiding done in on_create. A name that matches no branch below leaves the bare
      // panel with its close button.
      tc::world().for_each<obj_btn_close>([](obj_btn_close& b) { b.image_alpha = 1; });
      tc::world().for_each<tc::ScreenLocker>([](tc::ScreenLocker& s) { s.image_alpha = 1; });
      image_alpha = 1;
      if (name == "no_inet") {
        if (auto p = make_element<obj_dlg_pic>(y - 80, kDlgPicDepth)) {
          p->sprite_index = load_sprite("spr_no_connect", "UI/dlg/icon_internet.png");
          p->image_xscale = p->image_yscale = 0.6;
        }
        if (auto t = make_element<obj_dlg_text>(y + 80, kDlgTextDepth)) {
          t->image_xscale = t->image_yscale = 0.8;
          t->col = kDlgTint;
          // The table may hold fewer than four entries; the text then keeps the picture it was
          // made with.
          if (kTextSlotNoInternet < static_cast<int>(global.spr_text.size()))
            t->spr_text = global.spr_text[kTextSlotNoInternet];
        }
      } else if (name == "exit") {
        tc::world().for_each<obj_btn_close>([](obj_btn_close& b) { tc::destroy(b.self()); });
        // The panel itself stays hidden here and, through mt_hit, takes no touches; only the text
        // picture is seen. The back key confirms the exit.
        image_alpha = 0;
        if (auto t = make_element<obj_dlg_text>(y, kDlgTextDepth)) {
          t->image_xscale = t->image_yscale = 0.8;
          t->spr_text = load_sprite(
              "spr_exit", "UI/exit/spr_exit_" + safe_lang_code(global.current_mod) + ".png");
        }
      } else if (name == "start_lang") {
        // The back key, the close button and the locker's target are all taken away, so the dialog
        // is left through one of its three buttons.
        track_back_key = false;
        sprite_index = load_sprite("spr_dlg_no_internet_1", "UI/dlg/no_internet_1.png");
        tc::destroy(ist);
        if (scr) scr->obj = tc::InstRef();
        struct Choice {
          double dy;
          const char* pic;
          const char* file;
          const char* script;
        };
        const Choice choices[] = {
            {-30, "spr_no_internet_2", "UI/dlg/no_internet_2.png", "scr_retry_download"},
            {60, "spr_no_internet_4", "UI/dlg/no_internet_4.png", "scr_def_lang"},
            {150, "spr_no_internet_3", "UI/dlg/no_internet_3.png", "scr_another_lang"},
        };
        // With the dialog at y 240 the buttons stand at 210, 300 and 390. Each script name must
        // match a key in dialog_scripts, or its button does nothing.
        for (const Choice& c : choices) {
          if (auto b = make_element<obj_dlg_btn>(y + c.dy, kDlgButtonDepth)) {
            b->sprite_index = load_sprite(c.pic, c.file);
            b->use = c.script;
          }
        }
      }
      break;
    }
    case 2:
      if (name == "exit") tc::os_services().quit();
      break;
    default:
      break;
  }
}

void obj_dlg::on_back_key() {
  if (name == "exit")
    scr_yes_exit();
  else
    event_user(0);
}

// A hidden panel must not catch touches, either before alarm 0 or in the exit dialog.
bool obj_dlg::mt_hit(double px, double py) const {
  return image_alpha > 0 && Touchable::mt_hit(px, py);
}

void obj_dlg::on_draw() {
  if (image_alpha <= 0 || !tc::renderer().picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, image_blend,
                             image_alpha);
}

void obj_dlg::show_toast(const std::string& text) {
  // A toast asked for while another is running is dropped, not queued. Alarm 2 sets the flag back
  // to 1 after 180 frames.
  if (toast != 1) return;
  tc::os_services().toast(text);
  toast = 0;
  alarm[2] = kToastFrames;
}

// ---- elements ----

void obj_dlg_element::on_mt_press() {
  if (edit) layout_press(*this, {edit, drag, drag_dx, drag_dy});
}
void obj_dlg_element::on_mt_global_release() { drag = 0; }
void obj_dlg_element::on_step() { layout_follow(*this, {edit, drag, drag_dx, drag_dy}, false); }
void obj_dlg_element::on_end_step() { fix_pos(*this); }
void obj_dlg_element::on_key_press(int key) {
  if (!desktop()) return;
  if (key == tc::kKeyTab) toggle_layout();
  if (key == tc::kKeyHome) layout_write(*this, ind, table_name());
}

void obj_dlg_text::on_draw() {
  if (spr_text == tc::kNoPicture || !tc::renderer().picture_exists(spr_text)) return;
  tc::renderer().draw_sprite(spr_text, 0, x, y, image_xscale, image_yscale, image_angle, col,
                             image_alpha);
}

// The touch area comes from spr_text, the picture that on_draw shows, and not from sprite_index.
tc::HitRect obj_dlg_text::mt_bbox() const { return tc::picture_hit_rect(spr_text, *this); }

void obj_dlg_pic::on_draw() {
  if (sprite_index == tc::kNoPicture || !tc::renderer().picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, image_index, x, y, image_xscale, image_yscale,
                             image_angle, image_blend, image_alpha);
}

// ---- dialog buttons ----

void obj_dlg_btn::on_create() {
  // Keeps obj_btn::on_room_start from re-anchoring the button, since fix_pos places it at each end
  // step.
  btn_auto_align = 0;
  sprite_index = load_sprite("spr_btn_lang", "UI/dlg/btn_lang.png");
  edit = global.dlg_layout;
  if (edit) image_blend = kLayoutTint;
}

void obj_dlg_btn::on_mt_press() {
  // In layout mode a press only starts a drag: no click, no lock on the other buttons and no
  // action.
  if (edit) {
    layout_press(*this, {edit, drag, drag_dx, drag_dy});
    return;
  }
  obj_btn::on_mt_press();
}
void obj_dlg_btn::on_mt_global_release() { drag = 0; }
void obj_dlg_btn::on_step() {
  // The dip runs first and in layout mode too, so one already started still ends and unlocks the
  // buttons.
  obj_btn::on_step();
  layout_follow(*this, {edit, drag, drag_dx, drag_dy}, true);
}
void obj_dlg_btn::on_end_step() { fix_pos(*this); }
void obj_dlg_btn::on_key_press(int key) {
  if (!desktop()) return;
  if (key == tc::kKeyTab) toggle_layout();
  if (key == tc::kKeyHome) layout_write(*this, ind, "btns");
}

void obj_dlg_btn::on_user(int n) {
  if (n != kBtnAction) return;
  auto& scripts = dialog_scripts();
  auto it = scripts.find(use);
  // An unknown name does nothing, and an empty function is skipped because calling it would throw.
  if (it != scripts.end() && it->second) it->second();
}

void obj_dlg_btn::on_draw() {
  obj_btn::on_draw();
  if (spr == tc::kNoPicture || !tc::renderer().picture_exists(spr)) return;
  // The label follows the dip but is drawn 0.2 taller: 1 by 1.2 at rest, 0.95 by 1.15 at the
  // lowest point for a button of scale 1.
  tc::renderer().draw_sprite(spr, 0, x, y, image_xscale, image_yscale + 0.2, 0, kDlgTint,
                             image_alpha);
}

}  // namespace game
