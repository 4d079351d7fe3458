/*
 * Sets up the fishing scene, keeps its water moving and holds the easing curves that the moving
 * objects read. The controller creates the bucket, the fisher and the fish, and reaches the hook
 * through the fisher. Each begin step rebuilds wave_arr from the timer and the ripples in
 * epic_arr; the hook then reads those heights to tell air from water and to place its float, and
 * on_draw turns them into the band. The start alarm sets the hook swinging, while start_scene sets
 * the fish moving.
 */
#include "shorts/short_45/short_45.h"

#include <algorithm>
#include <cmath>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/draw_utils.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(45, obj_short_45_contr);

// ---- curves ----

namespace {

tc::AnimCurve make_ripple() {
  tc::AnimCurve c("short_45_ripple");
  // A ring that dips, rises higher and settles: 0 at both ends, so it runs outward.
  c.add_channel("curve1", tc::CurveKind::Smooth,
                {{0, 0}, {0.08, 1.6}, {0.2, -1.2}, {0.35, 0.8}, {0.55, -0.4}, {0.75, 0.15},
                 {1, 0}});
  return c;
}

tc::AnimCurve make_pull() {
  tc::AnimCurve c("short_45_pull");
  // A tug starts briskly and eases in; the return of the hook reads it up to 0.24.
  c.add_channel("x", tc::CurveKind::Smooth,
                {{0, 0}, {0.24, 0.45}, {0.55, 0.85}, {0.8, 0.97}, {1, 1}});
  c.add_channel("y", tc::CurveKind::Smooth,
                {{0, 0}, {0.24, 0.5}, {0.5, 0.85}, {0.8, 0.98}, {1, 1}});
  return c;
}

tc::AnimCurve make_flight() {
  tc::AnimCurve c("short_45_flight");
  c.add_ease_channel("way", tc::Ease::InOutSine);
  // Up over the bucket's rim and down into it.
  c.add_channel("arc", tc::CurveKind::Smooth,
                {{0, 0}, {0.25, 0.75}, {0.5, 1}, {0.75, 0.75}, {1, 0}});
  return c;
}

// Seventeen samples of a sine: k = 4 gives p = 0.25 and the value 1, which the hook turns into 40
// degrees to the right. Equal values at both ends let the position wrap from 1 to 0 without a
// jump.
tc::AnimCurve make_swing() {
  tc::AnimCurve c("short_45_swing");
  // One full to-and-fro: 0 at 0, 0.5 and 1, right first.
  std::vector<tc::CurvePoint> pts;
  for (int k = 0; k <= 16; ++k) {
    const double p = k / 16.0;
    pts.push_back({p, std::sin(2 * 3.14159265358979323846 * p)});
  }
  c.add_channel("swing", tc::CurveKind::Smooth, std::move(pts));
  return c;
}

}  // namespace

// Each curve is built on its first call and lives until the program ends, so callers may keep the
// reference.
const tc::AnimCurve& short_45_ripple_curve() {
  static const tc::AnimCurve c = make_ripple();
  return c;
}
const tc::AnimCurve& short_45_pull_curve() {
  static const tc::AnimCurve c = make_pull();
  return c;
}
const tc::AnimCurve& short_45_flight_curve() {
  static const tc::AnimCurve c = make_flight();
  return c;
}
const tc::AnimCurve& short_45_swing_curve() {
  static const tc::AnimCurve c = make_swing();
  return c;
}

// ---- the water band ----

void short_45_wave(std::vector<double>& wave_arr, std::vector<Short45Ripple>& ripples,
                   double timer, double g_x, double s) {
  // Every column starts again from the rest level, so heights do not pile up from frame to frame
  // and the columns skipped below stay flat.
  wave_arr.assign(kWaveLast + 1, kSceneTop + kWaveRest * s);
  const tc::AnimCurve& r = short_45_ripple_curve();
  const double left = g_x - kSceneHalf * s, right = g_x + kSceneHalf * s;
  for (int i = 0; i <= kWaveLast; ++i) {
    const double x = kWaveLeft + kWaveStep * i;
    // Only over the scene square, and one column beyond each side.
    if (x + kWaveStep < left || x - kWaveStep > right) continue;
    // The two sines run in opposite directions and together move the surface by at most 12 either
    // way. A positive h lowers the water on screen.
    double h = 6 * std::sin(0.037 * x + timer) + 6 * std::sin(0.057 * x - 1.2 * timer);
    for (const Short45Ripple& rp : ripples) {
      const double d = std::fabs(x - rp.x);
      // The ring needs 1 of phase to travel 340 units. Its height is full up to 150 units away,
      // half at 300 and never below a tenth: with amp 1, the curve's 1.6 peak adds 9.6 near the
      // start and 4.8 at 300.
      h += rp.amp * r.evaluate(0, rp.phase - d / 340) * 6 / std::clamp(d / 150, 1.0, 10.0);
    }
    wave_arr[static_cast<size_t>(i)] += h;
  }
  // Ripples age after they are used, so a new one first shows at the phase it was given. By phase
  // 3 the whole curve has passed every point within 680 units; from phase 0 that takes 215 frames.
  for (Short45Ripple& rp : ripples) rp.phase += kRipplePhaseStep;
  std::erase_if(ripples,
                [](const Short45Ripple& rp) { return tc::approx_ge(rp.phase, kRippleLife); });
}

// ---- controller ----

std::string obj_short_45_contr::intro() { return "shorts_g45_p1_" + global.short_color_name; }
std::string obj_short_45_contr::hint() { return "shorts_g45_p2_" + global.short_color_name; }

void obj_short_45_contr::on_create() {
  open_short("color_fishing", kShort45Weight, kShort45Weight);
  intro_line = intro();
  task_start = TaskStart::direct;
  task_hint_seconds = kShort45TaskHintSeconds;
  hint_repeat_seconds = kShort45HintSeconds;
  make_colors_list(2, 1);

  spr_front_bucket = loadSprite("shorts/short_45/spr_front_bucket.png", "spr_front_bucket");
  spr_wave_top = loadSprite("shorts/short_45/wave_top.png", "spr_short_45_wave_top");
  timer = 0;
  epic_arr.clear();
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // Fills the band before the other objects are created. The time is one step before 0, so the
  // first begin step, at timer 0, continues the motion.
  short_45_wave(wave_arr, epic_arr, -kWaveTimerStep, fw.g_x, s);

  bucket = tc::create<obj_short_45_bucket>(fw.g_x, fw.g_y, kShort45BucketDepth);
  fisher = tc::create<obj_short_45_fisher>(fw.g_x + 10 * s, fw.g_y - 5 * s, kShort45FisherDepth);
  snd(snd_short_45_idle, 1);

  struct Place {
    double dx, dy;
    int depth;
    bool mirrored;
  };
  static constexpr Place kPlaces[kShort45FishCount] = {
      {-200, 210, -4, false}, {-5, 270, -5, false}, {190, 170, -3, true}};
  for (int k = 0; k < kShort45FishCount; ++k) {
    const Place& p = kPlaces[k];
    auto f = tc::create<obj_short_45_fish>(fw.g_x + p.dx * s, fw.g_y + p.dy * s, p.depth);
    if (!f) continue;
    f->fish_num = k;
    // The colours repeat if the list is shorter than the number of fish; with an empty list every
    // fish gets the target colour.
    f->col = colors_list.empty() ? global.short_color
                                 : colors_list[static_cast<size_t>(k) % colors_list.size()];
    f->image_xscale = p.mirrored ? -s : s;
    f->set_up();
    fish[k] = f;
  }
  create_hand(s, s);
}

// Null while there is no fisher or the fisher has no hook, so callers must test it.
obj_short_45_hook* obj_short_45_contr::hook() const {
  obj_short_45_fisher* f = fisher.get();
  return f ? f->hook.get() : nullptr;
}

double obj_short_45_contr::surface_at(int column) const {
  if (wave_arr.empty()) return kSceneTop + kWaveRest * global.g_scale;
  const int i = std::clamp(column, 0, static_cast<int>(wave_arr.size()) - 1);
  return wave_arr[static_cast<size_t>(i)];
}

void obj_short_45_contr::on_begin_step() {
  short_45_wave(wave_arr, epic_arr, timer, framework_global().g_x, global.g_scale);
  timer += kWaveTimerStep;
}

void obj_short_45_contr::on_alarm(int n) {
  // On a restart this alarm leaves the hook in its present state; the base class gets the alarm in
  // either case.
  if (n == kAlarmTaskStart && global.is_game_restart != 1) {
    // The hook starts swinging whether or not the child has already pressed.
    if (obj_short_45_hook* h = hook()) h->state = kHookSwing;
  }
  ShortController::on_alarm(n);
}

void obj_short_45_contr::start_scene() {
  for (const auto& r : fish)
    if (obj_short_45_fish* f = r.get()) {
      f->move = 1;
      f->image_speed = 1;
    }
  if (obj_short_45_fisher* f = fisher.get()) f->image_speed = 1;
}

void obj_short_45_contr::idle_hint() { call_short_help_hand(hint(), x, y); }

void obj_short_45_contr::on_draw() {
  ShortController::on_draw();
  if (wave_arr.size() != static_cast<size_t>(kWaveLast + 1)) return;
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const float top = static_cast<float>(kSceneTop + kWaveBandTop * s);
  std::vector<tc::Vertex> strip;
  strip.reserve(2 * (kWaveLast + 1));
  for (int i = 0; i <= kWaveLast; ++i) {
    const float x = static_cast<float>(kWaveLeft + kWaveStep * i);
    const float u = static_cast<float>(i) / kWaveLast;
    // Each column gives two vertices, one on the flat top edge and one on the surface. The
    // picture's lower edge is tied to the surface, so the picture stretches and shrinks with the
    // waves.
    strip.push_back({x, top, tc::kWhite, 1, u, 0});
    strip.push_back({x, static_cast<float>(wave_arr[static_cast<size_t>(i)]), tc::kWhite, 1, u, 1});
  }
  clip_to_rect(fw.g_x - 321 * s, fw.g_y - kSceneHalf * s, fw.g_x + 321 * s,
               fw.g_y + kSceneHalf * s, 1);
  tc::Renderer& r = tc::renderer();
  if (picture_exists(spr_wave_top))
    r.draw_triangles(tc::Primitive::TriangleStrip, strip, spr_wave_top);
  r.reset_shader();
}

}  // namespace game
