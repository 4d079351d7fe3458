// Short 41 in the full framework: the telescope stage, the zoom, the finds and the end, the
// idle hints, and the comet of every third start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/voice.h"
#include "shorts/common/sounds.h"
#include "shorts/short_41/comet.h"
#include "shorts/short_41/short_41.h"
#include "shorts/short_41/space.h"
#include "shorts/short_41/telescope.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// The usual path is play_to_task(), then zoom(), then tap_thing(). Voice files are replaced by
// recordings of known length and each request is noted in lines, so tests can check both what was
// asked for and what is still sounding.
class Short41 : public ::testing::Test {
 protected:
  Short41() {
    add_short_rooms(g.world());
    // The count starts at 0, so the first two starts bring no comet. A test that wants one on its
    // first start sets the count to 2 after this.
    global.short_41_comet_cnt = 0;
    // Every line is the one-second recording, or the three-second one while long_finds is
    // set for the find lines; the lines asked for are noted in order.
    set_voice_file_finder([this](const std::string& rel) -> std::optional<std::filesystem::path> {
      // Only the English folder is answered. The name is cut out by dropping the three characters
      // of "en/" in front and a four-character ending: for a path of 20 characters that leaves 13,
      // the length of "shorts_g41_p2".
      if (rel.rfind("en/", 0) != 0) return std::nullopt;
      std::string line = rel.substr(3, rel.size() - 3 - 4);
      lines.push_back(line);
      // The flag is read at each request, so a test can set it after the fixture has been built.
      const bool long_line = long_finds && line.rfind("shorts_g41_p5_", 0) == 0;
      return std::filesystem::path(long_line ? TC_SHORT_41_LINE_3S : TC_SHORT_41_LINE_1S);
    });
  }

  // Colour and name are set before the room is entered, as the room takes its sky and lines from
  // them. The index is a row of kLearningColours: 0 is blue and 10 light blue.
  void play(int colour_index) {
    global.short_color = kLearningColours[colour_index].value;
    global.short_color_name = std::string(kLearningColours[colour_index].name);
    // The game is started only once. Later calls enter the room again, and the step lets the
    // change take place.
    if (started_) {
      g.world().goto_room(rm_short(41));
      g.step();
    } else {
      g.start(rm_short(41));
      started_ = true;
    }
  }
  // Plays and runs until the telescope takes touches (the task has started).
  void play_to_task(int colour_index = 0) {
    play(colour_index);
    ASSERT_TRUE(g.step_until_open());
    // This wait marks the task start only on a first run. On a restart the telescope takes touches
    // from the beginning, so a test of that case calls play() and waits for itself.
    ASSERT_TRUE(g.step_until([&] { return tele()->mt_enable == 1; }, 300));
  }
  // Taps the eyepiece and runs until the sky takes touches.
  void zoom() {
    // The point lies inside the eyepiece. The telescope must already take touches, or the tap does
    // nothing and the wait runs out.
    tap_scene(0, 100);
    ASSERT_TRUE(g.step_until([&] { return space()->mt_enable == 1; }, 300));
  }

  // These look the objects up at each call and store nothing, so they stay right when play()
  // enters the room again. They give null when there is no such object.
  obj_short_41_contr* ctrl() { return g.controller<obj_short_41_contr>(); }
  obj_short_41_telescope* tele() { return g.first<obj_short_41_telescope>(); }
  obj_short_41_space* space() { return g.first<obj_short_41_space>(); }
  obj_short_41_comet* comet() { return g.first<obj_short_41_comet>(); }
  double sc() const { return global.g_scale; }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }

  // A tap at an offset from the scene centre, in multiples of g_scale.
  void tap_scene(double dx, double dy) { g.tap(0, gx() + dx * sc(), gy() + dy * sc()); }
  // k counts from 0 while the members count from 1, so tap_thing(1) is the thing of bbox_2 and
  // done_2. The rectangle is left, top, right, bottom, and the tap goes to its middle.
  void tap_thing(int k) {
    const std::array<double, 4>& r = space()->bbox(k);
    g.tap(0, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
  }
  // The sound assets that started since the last call.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    // Voice recordings are played by file path and so contain a slash; the names without one are
    // the sound assets. The list is emptied afterwards, which is why some tests call this just to
    // discard what came before.
    for (const std::string& s : g.audio().played())
      if (s.find('/') == std::string::npos) out.push_back(s);
    g.audio().clear_played();
    return out;
  }
  // Tells only that the line was requested since lines was last cleared, not that it was heard;
  // playing() tells that.
  bool asked(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The priority of the live record of a line, or -1.
  int playing(const std::string& line) {
    // A record alone is not enough, its sound must still be running. Should several match, the one
    // visited last gives the result.
    int prior = -1;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& r) {
      if (r.name == line && g.audio().is_playing(r.sound)) prior = r.prior;
    });
    return prior;
  }
  // Stops every line and runs until their records are gone.
  void quiet() {
    // Stopping a sound does not remove its record at once, so some frames have to pass before the
    // world is free of them.
    stop_voice_lines();
    ASSERT_TRUE(g.step_until([&] { return g.world().count(obj_fsnd::kind_info()) == 0; }, 30));
  }
  const std::string& track(tc::Instance& i, int t) { return tc::skeleton_of(i)->animation(t); }

  FrameworkGame g;
  std::vector<std::string> lines;
  bool long_finds = false;

 private:
  bool started_ = false;
};

using Strings = std::vector<std::string>;

TEST_F(Short41, OpensOnTheFrozenTelescopeWithTheSkyBehindIt) {
  play(0);
  obj_short_41_contr* c = ctrl();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "color_telescope");
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_EQ(c->stage, 0);
  EXPECT_EQ(c->cnt, 0);
  EXPECT_TRUE(c->colors_list.empty());
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_telescope":"enter"}})"), 1);
  EXPECT_NE(g.bear(), nullptr);

  obj_short_41_telescope* t = tele();
  EXPECT_EQ(t->depth, -2);
  EXPECT_EQ(t->mt_enable, 0);
  EXPECT_DOUBLE_EQ(t->image_speed, 0);
  EXPECT_EQ(track(*t, 0), "idle_1");
  const tc::HitRect box = t->mt_bbox();
  EXPECT_NEAR(box.left, gx() - 320 * sc(), 1e-9);
  // The scene square has its top at 280 and is 640 scaled units high, so the bottom follows from
  // the top and not from the centre.
  EXPECT_NEAR(box.bottom, 280 + 640 * sc(), 1e-9) << "the whole scene square";

  obj_short_41_space* s = space();
  EXPECT_EQ(s->depth, -1);
  EXPECT_EQ(s->mt_enable, 0);
  EXPECT_DOUBLE_EQ(s->image_speed, 1) << "the sky moves from the start";
  EXPECT_EQ(track(*s, 0), "idle_space");
  // The first thing is "hairbrush" in its animations but "comb" in its voice line, so the two sets
  // of names cannot be merged.
  EXPECT_EQ((Strings{track(*s, 1), track(*s, 2), track(*s, 3)}),
            (Strings{"idle_hairbrush_1", "idle_shirt_1", "idle_umbrella_1"}));
  EXPECT_EQ((Strings{s->star_name_1, s->star_name_2, s->star_name_3}),
            (Strings{"comb", "shirt", "umbrella"}));
  // The second thing spans 10 to 210 across and -180 to 0 down from the centre. Its middle is
  // (110, -90), the point the idle hint uses for it.
  EXPECT_NEAR(s->bbox_2[0], gx() + 10 * sc(), 1e-9);
  EXPECT_NEAR(s->bbox_2[1], gy() - 180 * sc(), 1e-9);
  EXPECT_NEAR(s->bbox_2[2], gx() + 210 * sc(), 1e-9);
  EXPECT_NEAR(s->bbox_2[3], gy(), 1e-9);

  // The intro wakes the telescope; the gauge and the hints wait.
  ASSERT_TRUE(g.step_until_open());
  g.step(2);
  EXPECT_TRUE(asked("shorts_g41_p1"));
  EXPECT_DOUBLE_EQ(t->image_speed, 1);
  // -1 means the timer is not running: hints start with the task and not with the intro.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  EXPECT_EQ(t->mt_enable, 0);
  ASSERT_TRUE(g.step_until([&] { return t->mt_enable == 1; }, 300));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 1);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->intro_fin, 1);
  EXPECT_EQ(c->is_bar_show, 0);
  EXPECT_EQ(s->mt_enable, 0);
}

TEST_F(Short41, LightBlueUsesItsVoiceLineNameInFilesAndLines) {
  play_to_task(10);
  EXPECT_EQ(named_picture("spr_short_41_space_light_blue"), space()->sprite_index);
  // A file name built wrongly would give the fallback skeleton, so this shows that the name with
  // the underscore was found.
  EXPECT_FALSE(tc::skeleton_of(*space())->is_fallback()) << "the built light_blue sky";
  zoom();
  EXPECT_TRUE(asked("shorts_g41_p4_light_blue_planet"));
}

TEST_F(Short41, TelescopeTapsOutsideTheEyepieceOnlyClickAndPostponeTheHint) {
  play_to_task();
  obj_short_41_contr* c = ctrl();
  obj_short_41_telescope* t = tele();
  // Discards the sounds played up to here, so that the next call reports only the tap.
  sounds();

  tap_scene(-250, -250);  // the sky above the telescope
  EXPECT_EQ(sounds(), Strings{snd_short_tap});
  // Twelve seconds are 720 frames, and one has been counted off by the time the tap returns.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->stage, 0);
  EXPECT_EQ(track(*t, 1), "");

  tap_scene(240, 50);  // the globe
  EXPECT_EQ(sounds(), (Strings{snd_short_tap, snd_short_41_globe}));
  EXPECT_EQ(track(*t, 1), "globe");
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1);
  g.step(5);
  // The frame is noted before the second tap; had the animation been started again, it would have
  // dropped below this value.
  const double frame = tc::skeleton_of(*t)->frame(1);
  tap_scene(170, -30);  // the globe's corner, while it spins
  EXPECT_EQ(sounds(), Strings{snd_short_tap}) << "no restart, no globe sound";
  EXPECT_GT(tc::skeleton_of(*t)->frame(1), frame);

  // The globe plays once: its track is cleared two frames before its end.
  ASSERT_TRUE(g.step_until([&] { return track(*t, 1).empty(); }, 60));
  EXPECT_EQ(track(*t, 0), "idle_1");
  // Once the track is empty the globe can be set spinning again, with its sound.
  tap_scene(240, 50);
  EXPECT_EQ(sounds(), (Strings{snd_short_tap, snd_short_41_globe}));
  EXPECT_EQ(c->stage, 0);
  EXPECT_EQ(t->mt_enable, 1);
}

TEST_F(Short41, EyepieceZoomsIntoTheSkyWhichWakesWhenTheZoomEnds) {
  play_to_task();
  obj_short_41_contr* c = ctrl();
  obj_short_41_telescope* t = tele();
  obj_short_41_space* s = space();
  sounds();

  // The eyepiece's corner counts.
  g.tap(0, gx() - 100 * sc(), gy() - 60 * sc());
  EXPECT_EQ(c->stage, 1);
  EXPECT_EQ(track(*t, 0), "zoom_in3");
  EXPECT_DOUBLE_EQ(t->image_speed, 1.6);
  EXPECT_EQ(t->mt_enable, 0);
  EXPECT_EQ(sounds(), (Strings{snd_short_41_zoom, snd_short_tap}));
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1);

  // Nothing takes a touch during the zoom.
  tap_thing(0);
  EXPECT_EQ(s->done_1, 0);
  EXPECT_TRUE(sounds().empty());

  ASSERT_TRUE(g.step_until([&] { return s->mt_enable == 1; }, 200));
  EXPECT_DOUBLE_EQ(t->image_alpha, 0);
  EXPECT_DOUBLE_EQ(t->image_speed, 0);
  EXPECT_EQ(playing("shorts_g41_p4_blue_planet"), 10);
  EXPECT_EQ(c->is_bar_show, 1);
  // After the zoom the first hint comes after three seconds, not the usual ten.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 3 * 60, 1);
  // The frame is compared after thirty more steps, since a speed of 0 should hold the picture.
  const double held = tc::skeleton_of(*t)->frame(0);
  g.step(30);
  EXPECT_DOUBLE_EQ(tc::skeleton_of(*t)->frame(0), held) << "stopped on its last frame";
  EXPECT_EQ(t->mt_enable, 0);
}

TEST_F(Short41, ThreeFindsInAnyOrderEndTheGameTwoSecondsLaterWithAFullStep) {
  // A known start makes the end easy to work out: a quarter of the remaining 0.8 is added, which
  // gives 0.4.
  global.shorts_map.colors[0].col_learn_prog = 0.2;
  play_to_task();
  zoom();
  obj_short_41_contr* c = ctrl();
  obj_short_41_space* s = space();
  sounds();

  // A press beside every thing is a miss.
  // The sky acts on the press, a frame before the tap's release.
  tap_scene(-20, 250);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(c->cnt, 0);
  // 718 and not the 719 of the telescope: the sky sets the timer a frame earlier, so one more
  // frame has been counted.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 2);
  EXPECT_EQ(playing("shorts_g41_p4_blue_planet"), 10) << "a miss leaves the planet line";

  tap_thing(1);
  EXPECT_EQ(s->done_2, 1);
  EXPECT_EQ(c->cnt, 1);
  EXPECT_EQ(sounds(), Strings{snd_short_41_find});
  EXPECT_EQ(track(*s, 2), "appear_shirt");
  // The priorities climb with the finds: the planet line has 10 and the three finds 11, 12 and 13
  // in the order they are made, whichever thing each is. So a new find can cut off the line before
  // it.
  EXPECT_EQ(playing("shorts_g41_p5_shirt"), 11);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 2);
  // The older line is gone only after another step, so this must come before the check.
  g.step();
  EXPECT_EQ(playing("shorts_g41_p4_blue_planet"), -1) << "the find cut the planet line off";

  tap_thing(1);  // found already: a miss
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(c->cnt, 1);
  ASSERT_TRUE(g.step_until([&] { return track(*s, 2) == "idle_shirt_2"; }, 60));
  EXPECT_EQ(track(*s, 1), "idle_hairbrush_1");

  tap_thing(2);
  EXPECT_EQ(playing("shorts_g41_p5_umbrella"), 12);
  EXPECT_EQ(c->gauge_count(), 2);
  // Lets the umbrella line, a recording of one second, run out first, so the last find is made in
  // silence.
  ASSERT_TRUE(g.step_until([&] { return g.world().count(obj_fsnd::kind_info()) == 0; }, 90));
  tap_thing(0);
  EXPECT_EQ(playing("shorts_g41_p5_comb"), 13);
  EXPECT_EQ(c->cnt, 3);
  // The last find sets two seconds, 120 frames, of which the rest of the tap has used two.
  EXPECT_EQ(s->alarm[0], 2 * 60 - 2);
  EXPECT_EQ(c->finish_g, 0);

  // From 118 these steps leave one frame, so the game must still be open; the single step after
  // them ends it.
  g.step(117);
  EXPECT_EQ(c->finish_g, 0);
  g.step();
  EXPECT_EQ(c->finish_g, 1);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->game_fin, 1);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, 0.2 + 0.8 * 0.25, 1e-9);
  EXPECT_EQ(c->is_bar_show, 0);
  ASSERT_TRUE(g.step_until([&] { return g.panel()->finish_move == 1; }, 200));
  const std::regex praise("shorts_inspiration_[1-4]");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) { return std::regex_match(l, praise); }));
}

TEST_F(Short41, ALastFindLineStillPlayingDropsTheClosingPraise) {
  // Must be set before the finds, as it makes their recordings three seconds long. The game ends
  // two seconds after the last find, so that line is still sounding then.
  long_finds = true;
  play_to_task();
  zoom();
  for (int k = 0; k < 3; ++k) tap_thing(k);
  ASSERT_EQ(ctrl()->cnt, 3);
  g.step(120);
  ASSERT_EQ(ctrl()->finish_g, 1);
  // The things are taken in order, so the umbrella is the third find and has priority 13.
  EXPECT_EQ(playing("shorts_g41_p5_umbrella"), 13);
  g.step(200);
  // The search is tied to position 0, so npos means that the name does not begin with the praise
  // prefix.
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("shorts_inspiration", 0), std::string::npos);
  EXPECT_EQ(g.panel()->finish_move, 1) << "the end panel comes all the same";
}

// The hint points at the eyepiece, then at the first thing not found, the hand mirrored so
// it comes from the scene's centre and the bear on the side away from the point.
TEST_F(Short41, IdleHintsFollowTheStageAndTheFirstThingNotFound) {
  play_to_task();
  obj_short_41_contr* c = ctrl();
  ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 11 * 60));
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  EXPECT_NEAR(g.hand()->x, gx() - 10 * sc(), 1e-9);
  EXPECT_NEAR(g.hand()->y, gy() + 60 * sc(), 1e-9);
  EXPECT_TRUE(tele()->eyepiece().contains(g.hand()->x, g.hand()->y));
  EXPECT_TRUE(asked("shorts_g41_p2"));

  zoom();
  obj_short_41_space* s = space();
  struct Case {
    std::array<int, 3> done;
    double x, y;  // the rectangle's centre, from the scene centre
    double xscale, yscale;
    int bear_state;  // 2 leans in from the left, 0 from the right
  };
  // Points left of the centre have xscale 1 and the bear from the right; points right of it have
  // -1 and the bear from the left. yscale turns negative only for the point below the centre. The
  // last row leaves just the first thing open, so the hint returns to it.
  const Case cases[] = {
      {{0, 0, 0}, -155, -195, 1, 1, 0},
      {{1, 0, 0}, 110, -90, -1, 1, 2},
      {{1, 1, 0}, 170, 155, -1, -1, 2},
      {{0, 1, 1}, -155, -195, 1, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x);
    // The flags are set by hand, so no find is played and the end of the game is not started.
    s->done_1 = k.done[0];
    s->done_2 = k.done[1];
    s->done_3 = k.done[2];
    // Each case begins in silence, with the bear hidden and the list empty, so whatever is seen
    // afterwards comes from this hint.
    quiet();
    g.world().for_each<obj_shorts_bear>([](obj_shorts_bear& b) { b.visible = false; });
    lines.clear();
    // With one frame left the hint comes on the next step, which saves waiting out the fourteen
    // seconds.
    c->alarm[kAlarmIdleHint] = 1;
    g.step();
    EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
    EXPECT_TRUE(g.hand()->shown());
    EXPECT_NEAR(g.hand()->x, gx() + k.x * sc(), 1e-9);
    EXPECT_NEAR(g.hand()->y, gy() + k.y * sc(), 1e-9);
    EXPECT_NEAR(g.hand()->image_xscale, k.xscale * sc(), 1e-9);
    EXPECT_NEAR(g.hand()->image_yscale, k.yscale * sc(), 1e-9);
    EXPECT_EQ(g.bear()->state, k.bear_state);
    EXPECT_TRUE(asked("shorts_g41_p3"));
  }

  // All found: the timer runs on but points nowhere.
  s->done_1 = s->done_2 = s->done_3 = 1;
  // Silence first, so that an empty list after the timer has fired shows the hint was left out for
  // want of a target.
  quiet();
  lines.clear();
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  EXPECT_TRUE(lines.empty());
}

TEST_F(Short41, OnARestartTheTelescopeTakesTheEyepieceDuringTheIntro) {
  global.is_game_restart = 1;
  play(0);
  obj_short_41_contr* c = ctrl();
  EXPECT_EQ(tele()->mt_enable, 1);
  EXPECT_EQ(space()->mt_enable, 0) << "the sky waits for the zoom, also on a restart";
  // The entry is reported on a first start only, so a restart must leave this count at zero.
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_telescope":"enter"}})"), 0);
  ASSERT_TRUE(g.step_until_open());
  g.step(5);
  tap_scene(0, 100);
  EXPECT_EQ(c->stage, 1);
  EXPECT_EQ(c->first_press, 1);
  ASSERT_TRUE(g.step_until([&] { return g.first<obj_shorts_repeat_task_btn>()->intro_fin == 1; },
                           300));
  EXPECT_EQ(tele()->mt_enable, 0) << "the task start does not wake the zoomed telescope";
  // 599 would mean that the task start had set its ten-second wait over the one that the zoom left
  // running.
  EXPECT_NE(c->alarm[kAlarmIdleHint], 10 * 60 - 1);
}

TEST_F(Short41, EveryThirdStartOfTheRunBringsTheComet) {
  for (int start = 1; start <= 7; ++start) {
    if (start == 4) global.is_game_restart = 1;  // restarts count too
    play(0);
    g.step();
    // The count goes 1, 2 and back to 0, and the comet comes when it returns to 0: at starts 3 and
    // 6 of these seven.
    EXPECT_EQ(comet() != nullptr, start % 3 == 0) << "start " << start;
    EXPECT_EQ(*global.short_41_comet_cnt, start % 3);
  }
  // Without a count from the menu, the record's gives the start; nothing is written back.
  global.short_41_comet_cnt.reset();
  // The record is saved before the room is entered. Its 2 becomes the third start, so the comet
  // comes and the running count is 0, while the saved 2 stays as it was.
  global.shorts_map.short_41_comet_cnt = 2;
  g.save_record();
  play(0);
  g.step();
  EXPECT_NE(comet(), nullptr);
  EXPECT_EQ(*global.short_41_comet_cnt, 0);
  EXPECT_EQ(g.saved_record()->short_41_comet_cnt, 2);
}

TEST_F(Short41, CometWaitsOutsideTheSquareUntilTheZoomThenCrossesAndFades) {
  // A count of 2 makes this the third start, the one with the comet.
  global.short_41_comet_cnt = 2;
  play_to_task();
  obj_short_41_comet* m = comet();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->depth, -2);
  const double x0 = m->x, y0 = m->y;
  // The half width of the square is 320, and the side the comet waits on depends on its random
  // path, so either will do.
  EXPECT_TRUE(x0 > gx() + 320 * sc() || x0 < gx() - 320 * sc()) << "outside the square";
  g.step(30);
  EXPECT_DOUBLE_EQ(m->x, x0);
  EXPECT_DOUBLE_EQ(m->y, y0);

  zoom();
  EXPECT_EQ(m->go, 1);
  const double x1 = m->x;
  g.step(10);
  // dx already includes g_scale, so ten steps move the comet by ten times dx with no further
  // factor.
  EXPECT_NEAR(m->x - x1, 10 * m->dx, 1e-6);
  ASSERT_TRUE(g.step_until([&] { return m->finish == 1; }, 100));
  EXPECT_DOUBLE_EQ(m->image_alpha, 0);
  const double x_end = m->x;
  g.step(5);
  EXPECT_DOUBLE_EQ(m->x, x_end) << "stopped at the end of its path";
}

TEST_F(Short41, CometTakesOneOfThreeCrossingsAtRandom) {
  play(0);
  struct Case {
    int entry;
    double x, y;  // start: x from the scene centre, y from the scene's top (times g_scale)
    double xscale, yscale, dx, dy;
  };
  const Case cases[] = {
      {1, 340, 0, 1, 1, -14, 12},
      {2, -340, 0, -1, 1, 14, 12},
      {3, 340, 500, 1, -1, -14, -12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entry);
    obj_short_41_comet* m = tc::create<obj_short_41_comet>(gx(), gy(), -2).get();
    // Creation has picked a path at random; this call replaces it, so that each of the three can
    // be tested by its number.
    m->take_entry(k.entry);
    EXPECT_NEAR(m->x, gx() + k.x * sc(), 1e-9);
    EXPECT_NEAR(m->y, 280 + k.y * sc(), 1e-9);
    EXPECT_NEAR(m->image_xscale, k.xscale * sc(), 1e-9);
    EXPECT_NEAR(m->image_yscale, k.yscale * sc(), 1e-9);
    m->go = 1;
    int frames = 0;
    while (m->finish == 0 && frames < 200) {
      g.step();
      ++frames;
    }
    // 940 / 14 is about 67.1, so the end is passed on frame 68. In that time the first path has
    // come down 68 * 12 = 816 units, and that is where y is checked.
    EXPECT_EQ(frames, 68) << "940 units at 14 a frame, all times g_scale";
    EXPECT_NEAR(m->y, 280 + (k.y + 68 * k.dy) * sc(), 1e-6);
    EXPECT_DOUBLE_EQ(m->image_alpha, 0);
    tc::destroy(m->self());
  }
  std::set<int> seen;
  // Thirty comets are enough to see all three paths: were they equally likely, one would be
  // missing about once in 60,000 runs.
  for (int i = 0; i < 30; ++i) {
    obj_short_41_comet* m = tc::create<obj_short_41_comet>(gx(), gy(), -2).get();
    seen.insert(m->entry);
    tc::destroy(m->self());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// The telescope's clip is a unit wider than the scene square; the comet's is the square.
TEST_F(Short41, TelescopeAndCometDrawClipped) {
  global.short_41_comet_cnt = 2;
  play(0);
  g.step();
  struct Case {
    tc::Instance* inst;
    double half;
  };
  // The half widths are 320.5 and 320, so the telescope's clip reaches half a unit further on each
  // side.
  for (const Case& k : {Case{tele(), 320.5}, Case{comet(), 320}}) {
    ASSERT_NE(k.inst, nullptr);
    // Drawing is called directly and the uniform read straight after, so the values belong to this
    // object and not to the one drawn before.
    k.inst->on_draw();
    const float* r = g.renderer().uniform(tc::Shader::shd_rectCutOutSmooth, "v_rect");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r[0], gx() - k.half * sc(), 1e-3);
    EXPECT_NEAR(r[1], gy() - k.half * sc(), 1e-3);
    EXPECT_NEAR(r[2], gx() + k.half * sc(), 1e-3);
    EXPECT_NEAR(r[3], gy() + k.half * sc(), 1e-3);
    EXPECT_FLOAT_EQ(*g.renderer().uniform(tc::Shader::shd_rectCutOutSmooth, "f_border"), 1);
  }
}

}  // namespace
}  // namespace game::test
