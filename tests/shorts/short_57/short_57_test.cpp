// Short 57, coloured notes, played as a child plays it: the piano and its seven keys, the
// colours that swap every 1.3 seconds, a wrong key that springs back, a right key that holds
// down while the notes fly up and back, the taps that wait for every key to be up, the end
// at the fifth right tap, the idle hint, and a piano whose files are lost.
#include <algorithm>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_57/short_57.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Zone = obj_short_57_note;

// These tests play the piano through three kinds of object that the controller holds: seven zones
// take the touches and carry the colours, the keyboard shows the keys, and the piano shows the
// flying notes. A tap on a zone is followed into the key's animation, the sounds, the count of
// right taps and the timer that moves the colours on. enter() must run first, since the helpers
// reach everything through c. Colours move between keys during play, so a test asks for the target
// key again after each recolouring.
class Piano : public ::testing::Test {
 protected:
  Piano() { add_short_rooms(g.world()); }
  // Runs even when a failed ASSERT has ended a test early, so a replaced file loader cannot reach
  // the next test.
  ~Piano() override { set_sprite_file_loader({}); }

  void enter() {
    g.start(rm_short(57));
    c = g.controller<obj_short_57_contr>();
    ASSERT_NE(c, nullptr);
    // The helpers index notes and dereference piano and keyboard without checks of their own, so
    // all three are verified here.
    ASSERT_EQ(c->notes.size(), static_cast<size_t>(kPianoKeys));
    ASSERT_NE(c->piano.get(), nullptr);
    ASSERT_NE(c->keyboard.get(), nullptr);
  }
  bool step_until_playable() {
    // Key 0 stands for all seven, as the keys open together at the task start. The limit is 30
    // seconds.
    return g.step_until([&] { return zone(0).mt_enable == 1; }, 60 * 30);
  }
  Zone& zone(int k) { return *c->notes[static_cast<size_t>(k)]; }
  obj_short_57_piano& piano() { return *c->piano; }
  obj_short_57_piano_btn& keyboard() { return *c->keyboard; }
  tc::Skeleton& keys() { return *tc::skeleton_of(keyboard()); }
  // Looked up again on each call, because start_note gives the piano another sprite for another
  // note.
  tc::Skeleton& notes() { return *tc::skeleton_of(piano()); }
  // The answer holds only until the next recolouring. It is -1 if no key shows the target, so a
  // result used as an index relies on the target always being among the colours.
  int target_key() {
    for (int k = 0; k < kPianoKeys; ++k)
      if (same_colour(zone(k).color, global.short_color)) return k;
    return -1;
  }
  // Key 0 serves unless it is the target itself, and then key 1 does: target 4 gives 0, target 0
  // gives 1.
  int other_key() { return target_key() == 0 ? 1 : 0; }
  std::vector<int> key_colours() {
    std::vector<int> out;
    for (int k = 0; k < kPianoKeys; ++k) out.push_back(zone(k).color);
    return out;
  }
  void tap(int k) { g.tap(0, zone(k).x, zone(k).y); }
  // A right tap, then the wait until every key is up again and the colours have moved on.
  void right_tap_and_wait() {
    // Kept in a variable because the colours move on at the end, when target_key() may name
    // another key.
    const int k = target_key();
    ASSERT_GE(k, 0);
    tap(k);
    ASSERT_EQ(zone(k).tapped, 1);
    // After the last right tap the game is over and no new colours follow, so there is nothing to
    // wait for.
    if (c->cnt >= kPianoRightTaps) return;
    ASSERT_TRUE(g.step_until([&] { return !c->any_tapped(); }, 60 * 10));
    // When the key is free again the recolouring timer stands at 1. This step lets it fire, so the
    // next call of target_key() sees the new colours.
    g.step();
  }
  bool playing(const std::string& sound) { return g.audio().is_playing(g.audio().find(sound)); }
  std::vector<std::string> praise_lines() {
    static const std::regex praise("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, praise)) out.push_back(f.name);
    });
    return out;
  }

  FrameworkGame g;
  obj_short_57_contr* c = nullptr;
};

// Seven distinct colours, the target among them once: what the keys always show.
void expect_the_game_colours(const std::vector<int>& shown, const std::vector<int>& game) {
  // Sorted copies make the order of the keys irrelevant while a doubled or missing colour still
  // shows: 3, 1, 2 equals 1, 2, 3, but 1, 1, 2 does not.
  std::vector<int> a = shown, b = game;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST_F(Piano, SevenKeysInTheGamesSevenColoursOverSevenZonesThatDoNotOverlap) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored notes":"enter"}})"), 1);
  EXPECT_EQ(c->name, "colored notes");
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_EQ(c->sprite_index, tc::kNoPicture);
  EXPECT_EQ(c->spr_bg, named_picture("spr_short_57_bg"));
  ASSERT_EQ(c->colors_list.size(), 7u);
  EXPECT_EQ(std::set<int>(c->colors_list.begin(), c->colors_list.end()).size(), 7u);
  EXPECT_EQ(std::count_if(c->colors_list.begin(), c->colors_list.end(),
                          [](int col) { return same_colour(col, global.short_color); }),
            1);

  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  for (int k = 0; k < kPianoKeys; ++k) {
    Zone& z = zone(k);
    EXPECT_EQ(z.num, k);
    EXPECT_EQ(z.color, c->colors_list[static_cast<size_t>(k)]) << k;
    // The keys stand 80 apart around the middle: key 0 at -240, key 3 at 0 and key 6 at 240, all
    // times the scale.
    EXPECT_NEAR(z.x, gx + (-240 + 80 * k) * s, 1e-9);
    EXPECT_NEAR(z.y, gy + 160 * s, 1e-9);
    EXPECT_EQ(z.depth, -101);
    EXPECT_EQ(z.mt_enable, 0) << "untouchable until the task start";
    const tc::HitRect r = z.mt_bbox();
    // With 80 from key to key, a width of 70 leaves a gap of 10 times the scale, so no touch can
    // belong to two keys.
    EXPECT_NEAR(r.right - r.left, 70 * s, 1e-9);
    EXPECT_NEAR(r.bottom - r.top, 225 * s, 1e-9);
    if (k > 0) {
      EXPECT_LT(zone(k - 1).mt_bbox().right, r.left) << "zones " << k - 1 << ", " << k;
    }
  }

  obj_short_57_piano_btn& kb = keyboard();
  EXPECT_EQ(kb.depth, -100);
  EXPECT_EQ(kb.sprite_index, named_picture("spr_short_57_buttuns"));
  EXPECT_FALSE(keys().is_fallback());
  EXPECT_DOUBLE_EQ(kb.image_xscale, s);
  // The colour slots (names ending in "3") come in the skeleton's order for keys
  // 0, 1, 2, 6, 5, 4, 3; each key's slot wears its zone's colour.
  std::vector<std::string> marked;
  for (const std::string& slot : keys().slot_names())
    if (slot.back() == '3') marked.push_back(slot);
  ASSERT_EQ(marked.size(), 7u);
  // The position in the skeleton is not the key number from the fourth slot on: n = 3 belongs to
  // key 6 and n = 6 to key 3, hence the way through kSlotKeys.
  for (size_t n = 0; n < marked.size(); ++n)
    EXPECT_EQ(kb.slot_list[static_cast<size_t>(kSlotKeys[n])], marked[n]);
  for (int k = 0; k < kPianoKeys; ++k) {
    EXPECT_EQ(keys().slot_colour(kb.slot_list[static_cast<size_t>(k)]), zone(k).color) << k;
    // Each key has its own animation track, numbered like the key, so one key can move while the
    // others rest.
    EXPECT_EQ(keys().animation(k), key_animation(k, "idle"));
  }

  obj_short_57_piano& p = piano();
  EXPECT_EQ(p.depth, -99);
  EXPECT_DOUBLE_EQ(p.image_speed, 0) << "frozen until the first right tap";
  EXPECT_EQ(p.number, 0);
  EXPECT_EQ(p.sprite_index, named_picture("spr_short_57_note4"));
  EXPECT_EQ(p.spr_base, named_picture("spr_short_57_piano3"));
  for (const PianoNote& n : kPianoNotes) EXPECT_TRUE(is_skeleton_sprite(named_picture(n.cache)));
}

TEST_F(Piano, DuringTheIntroAPressDoesNothingAndTheKeysKeepTheirFirstColours) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  ASSERT_TRUE(g.step_until([&] { return c->is_bar_show == 1; }, 120));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "the intro arms the hint";
  const std::vector<int> first = key_colours();
  tap(target_key());
  EXPECT_EQ(zone(target_key()).tapped, 0);
  EXPECT_EQ(keys().animation(target_key()), key_animation(target_key(), "idle"));
  EXPECT_EQ(c->cnt, 0);
  ASSERT_TRUE(step_until_playable());
  // The colours may not move before play opens, since the recolouring timer only starts with the
  // task.
  EXPECT_EQ(key_colours(), first);
  // The first recolouring comes two seconds after the task start, the next 1.3 s later.
  EXPECT_NEAR(keyboard().alarm[kKeyboardAlarmRecolour], 120, 1);
  ASSERT_TRUE(g.step_until([&] { return key_colours() != first; }, 125));
  // 1.3 seconds at 60 frames a second are 78 frames. The wait above allows 125, a little more than
  // the 120 of the first pause.
  EXPECT_NEAR(keyboard().alarm[kKeyboardAlarmRecolour], 78, 1);
}

TEST_F(Piano, AReplaySendsNoEnterAndStillKeepsTheKeysShutUntilTheTaskStart) {
  // Set before enter(), because the enter event is sent or left out while the room starts.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored notes":"enter"}})"), 0);
  ASSERT_TRUE(g.step_until_open());
  EXPECT_EQ(zone(target_key()).mt_enable, 0);
  tap(target_key());
  EXPECT_EQ(c->cnt, 0);
  ASSERT_TRUE(step_until_playable());
  tap(target_key());
  EXPECT_EQ(c->cnt, 1);
}

TEST_F(Piano, EveryRecolouringGivesEachKeyANewColourButTheLastKeyMayKeepItsOwn) {
  enter();
  int last_kept = 0;
  for (int round = 0; round < 300; ++round) {
    const std::vector<int> before = key_colours();
    // Called directly, so 300 rounds need no waiting for the timer.
    keyboard().recolour();
    const std::vector<int> after = key_colours();
    expect_the_game_colours(after, c->colors_list);
    // Stops before key 6: the first six keys must each change, while the last one takes whatever
    // colour remains, which can be the one it had.
    for (int k = 0; k < kPianoKeys - 1; ++k) ASSERT_NE(after[k], before[k]) << "round " << round;
    if (after[6] == before[6]) ++last_kept;
    for (int k = 0; k < kPianoKeys; ++k)
      ASSERT_EQ(keys().slot_colour(keyboard().slot_list[static_cast<size_t>(k)]), after[k]);
  }
  EXPECT_GT(last_kept, 0) << "the last key is left its own colour now and then";
  // A wide limit of 100 rounds in 300, since how often the last key keeps its colour varies; it
  // only shows that this stays the exception.
  EXPECT_LT(last_kept, 300 / 3);
}

TEST_F(Piano, AWrongKeySinksAndSpringsBackCountingNothingThenTheColoursChangeNextFrame) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const int k = other_key();
  const std::vector<int> colours = key_colours();
  // The hint must be running before the press, or the -1 checked afterwards would prove nothing.
  ASSERT_GE(c->alarm[kAlarmIdleHint], 0);
  // Press and release are sent apart so that the state can be read while the finger is still down.
  g.press(0, zone(k).x, zone(k).y);
  g.step();
  EXPECT_EQ(zone(k).md, 1);
  EXPECT_EQ(zone(k).tapped, 1);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "the hint is over";
  EXPECT_EQ(keyboard().alarm[kKeyboardAlarmRecolour], -1) << "no recolouring while a key is down";
  EXPECT_EQ(keys().animation(k), key_animation(k, "down"));
  EXPECT_TRUE(playing(key_wrong_sound(k)));
  EXPECT_FALSE(playing(key_right_sound(k)));
  EXPECT_DOUBLE_EQ(piano().image_speed, 0);
  g.release(0, zone(k).x, zone(k).y);
  g.step();
  EXPECT_EQ(zone(k).md, 0);
  // The release sets 720 and the same frame already takes one off, which leaves 719.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60 - 1) << "the release arms the hint again";

  // While it is down no other key, the target included, takes a tap.
  const int t = target_key();
  // The target is tried on purpose: if even the right key is refused, the block comes from the key
  // still down and not from its colour.
  tap(t);
  EXPECT_EQ(zone(t).tapped, 0);
  EXPECT_EQ(c->cnt, 0);

  // The key passes from "down" through "up" to "idle", and tapped stays 1 until it rests. That
  // flag is what keeps the other keys shut for the whole movement.
  ASSERT_TRUE(g.step_until([&] { return keys().animation(k) == key_animation(k, "up"); }, 60));
  EXPECT_EQ(zone(k).tapped, 1);
  ASSERT_TRUE(g.step_until([&] { return zone(k).tapped == 0; }, 60));
  EXPECT_EQ(keys().animation(k), key_animation(k, "idle"));
  EXPECT_EQ(key_colours(), colours);
  // The key is freed one frame before the colours change, so the comparison above still finds the
  // old ones and this step brings the new ones.
  g.step();
  EXPECT_NE(key_colours(), colours) << "the colours change in the next frame";
  EXPECT_EQ(c->cnt, 0);
  EXPECT_DOUBLE_EQ(c->f_koef, 1) << "a wrong key costs nothing";
  EXPECT_DOUBLE_EQ(c->progr, 0);
}

TEST_F(Piano, ARightKeyHoldsDownWhileTheNotesFlyUpAndBackThenEveryKeyIsFreeAgain) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const int k = target_key();
  tap(k);
  EXPECT_EQ(c->cnt, 1);
  EXPECT_TRUE(playing(key_right_sound(k)));
  EXPECT_TRUE(playing(note_sound(k)));
  obj_short_57_piano& p = piano();
  EXPECT_DOUBLE_EQ(p.image_speed, 1);
  // Two tables in a row: the key gives a note number, and the note number gives the sprite.
  // Several keys can therefore share one note skeleton.
  EXPECT_EQ(p.number, kKeyNote[static_cast<size_t>(k)]);
  EXPECT_EQ(p.sprite_index, named_picture(kPianoNotes[static_cast<size_t>(p.number)].cache));
  const std::string first = note_first_animation(k);
  EXPECT_EQ(notes().animation(0), first);
  for (const std::string& slot : notes().slot_names())
    if (slot.find("slot") != std::string::npos) {
      EXPECT_EQ(notes().slot_colour(slot), global.short_color) << slot;
    }

  // Through the second animation, "action_3" and the first one backward; the key stays down.
  std::vector<std::string> seen{first};
  int taps_tried = 0;
  ASSERT_TRUE(g.step_until(
      [&] {
        const std::string& now = notes().animation(0);
        if (now != seen.back()) seen.push_back(now);
        // taps_tried counts the looks at the held key, and on every twentieth both a wrong key and
        // the held key are tapped. A total above 20 thus proves that such a round took place.
        if (keys().animation(k) == key_animation(k, "press") && ++taps_tried % 20 == 0) {
          tap(other_key());
          tap(k);
        }
        return p.image_speed == 0;
      },
      60 * 10));
  // The flight starts with either of the first two animations and goes on with the other. Key 0
  // gives action_1, action_2, action_3, action_1; key 4 gives action_2, action_1, action_3,
  // action_2.
  const std::string second = first == "action_1" ? "action_2" : "action_1";
  EXPECT_EQ(seen, (std::vector<std::string>{first, second, "action_3", first}));
  EXPECT_GT(taps_tried, 20);
  EXPECT_EQ(c->cnt, 1) << "taps while the notes fly are ignored";
  // The last animation runs backward, so it ends near its first frame and not at its last one.
  EXPECT_LE(notes().frame(0), 1 + 1e-9) << "the notes are back in the sheet";
  EXPECT_EQ(keys().animation(k), key_animation(k, "up"));
  ASSERT_TRUE(g.step_until([&] { return zone(k).tapped == 0; }, 60));
  // The freed key leaves the timer at 1, so the colours change in the next frame, just as after a
  // wrong key.
  EXPECT_EQ(keyboard().alarm[kKeyboardAlarmRecolour], 1);
  EXPECT_FALSE(c->any_tapped());
}

TEST_F(Piano, EachKeyHasItsNoteSkeletonAndFirstAnimation) {
  enter();
  struct Case {
    int key;
    const char* cache;
    const char* first;
  };
  // Seven keys share five skeletons: keys 2 and 3 use the same one, and so do keys 4 and 5. These
  // last two are also the ones that begin with "action_2".
  const Case cases[] = {{0, "spr_short_57_note4", "action_1"}, {1, "spr_short_57_note3", "action_1"},
                        {2, "spr_short_57_note1", "action_1"}, {3, "spr_short_57_note1", "action_1"},
                        {4, "spr_short_57_note5", "action_2"}, {5, "spr_short_57_note5", "action_2"},
                        {6, "spr_short_57_note2", "action_1"}};
  std::set<std::string> sounds;
  for (const Case& cs : cases) {
    // Started directly instead of by taps, so every key can be tried in turn whatever colour it
    // shows.
    piano().start_note(cs.key, note_first_animation(cs.key));
    EXPECT_EQ(piano().sprite_index, named_picture(cs.cache)) << cs.key;
    EXPECT_EQ(notes().animation(0), cs.first) << cs.key;
    EXPECT_FALSE(notes().is_fallback()) << cs.key;
    sounds.insert(note_sound(cs.key));
    sounds.insert(key_right_sound(cs.key));
    EXPECT_TRUE(g.audio().lookup(note_sound(cs.key))) << cs.key;
    EXPECT_TRUE(g.audio().lookup(key_right_sound(cs.key))) << cs.key;
    EXPECT_TRUE(g.audio().lookup(key_wrong_sound(cs.key))) << cs.key;
  }
  // Two sounds for each of seven keys make 14 only if no name occurs twice.
  EXPECT_EQ(sounds.size(), 14u) << "each key its own tone";
}

TEST_F(Piano, ATapJustAsTheColoursChangeCountsByTheColourAtThePress) {
  enter();
  ASSERT_TRUE(step_until_playable());
  const int k = target_key();
  const std::vector<int> colours = key_colours();
  // The timer would fire in this very frame; the press comes first and stops it.
  keyboard().alarm[kKeyboardAlarmRecolour] = 1;
  g.press(0, zone(k).x, zone(k).y);
  g.step();
  EXPECT_EQ(c->cnt, 1);
  // Had the timer run before the press, the target could have moved to another key and this tap
  // would have been judged by the new colour.
  EXPECT_EQ(key_colours(), colours);
  EXPECT_EQ(keys().animation(k), key_animation(k, "down"));
}

TEST_F(Piano, TheFifthRightTapEndsTheGameAtOnceWhileTheNotesStillPlay) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Stops one tap short of the end and checks after each that the game is still open.
  for (int n = 1; n < kPianoRightTaps; ++n) {
    right_tap_and_wait();
    EXPECT_EQ(c->cnt, n);
    EXPECT_EQ(c->finish_g, 0);
  }
  const int k = target_key();
  tap(k);
  EXPECT_EQ(c->cnt, kPianoRightTaps);
  EXPECT_EQ(c->finish_g, 1) << "the game is over at the press";
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_DOUBLE_EQ(piano().image_speed, 1) << "the notes play on";
  // Every zone is closed at once, though the pressed key is still down and will come up by itself
  // later.
  for (int z = 0; z < kPianoKeys; ++z) EXPECT_EQ(zone(z).mt_enable, 0);
  g.step();
  EXPECT_FALSE(praise_lines().empty());
  // The notes finish, the key comes up and the colours stay as they are.
  ASSERT_TRUE(g.step_until([&] { return zone(k).tapped == 0; }, 60 * 10));
  const std::vector<int> colours = key_colours();
  // 200 frames are more than two recolouring pauses of 78, so a timer still alive would have
  // changed the colours by now.
  g.step(200);
  EXPECT_EQ(keyboard().alarm[kKeyboardAlarmRecolour], -1);
  EXPECT_EQ(key_colours(), colours);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "no hint once the game is over";
}

TEST_F(Piano, TheIdleHintPointsAtTheKeyShowingTheTargetAndTheColoursMoveOnUnderIt) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 13 * 60));
  obj_short_hand_help* h = g.hand();
  EXPECT_EQ(h->help_snd, "shorts_g57_p2_blue");
  // The hand stands where the target was when the hint began.
  const int k = static_cast<int>(std::lround((h->x - zone(0).x) / (80 * s)));
  ASSERT_GE(k, 0);
  ASSERT_LT(k, kPianoKeys);
  EXPECT_NEAR(h->x, zone(k).x, 1e-6);
  EXPECT_NEAR(h->y, zone(k).y - 20, 1e-6);
  EXPECT_DOUBLE_EQ(h->image_xscale, zone(k).x >= framework_global().g_x - 1e-6 ? -s : s);
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 1) << "and comes again";
  const std::vector<int> colours = key_colours();
  // 80 frames cover one full pause of 78, so a change must fall within them if the hint does not
  // hold up the timer.
  ASSERT_TRUE(g.step_until([&] { return key_colours() != colours; }, 80));
  EXPECT_TRUE(h->shown()) << "the colours change while the hand is shown";
}

TEST_F(Piano, LostFilesGiveStandInsAndTheGameStillPlaysToItsEnd) {
  set_sprite_file_loader([](const std::string& file, int frames) {
    // Only this game's files and skeleton files fail to load; other pictures still come from the
    // renderer, with at least one frame each.
    if (file.rfind("shorts/short_57/", 0) == 0) return -1;
    return file.size() > 5 && file.substr(file.size() - 5) == ".json"
               ? -1
               : tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  tc::LogCapture log;
  enter();
  EXPECT_TRUE(keys().is_fallback());
  EXPECT_TRUE(notes().is_fallback());
  EXPECT_EQ(c->spr_bg, fallback_picture());
  EXPECT_EQ(piano().spr_base, fallback_picture());
  // Each lost file may be logged once at the most, however often it is asked for.
  for (const char* file : {"shorts/short_57/58_piano_button.json", "shorts/short_57/58_bg.png",
                           "shorts/short_57/piano3.png", "shorts/short_57/note4.json"})
    EXPECT_LE(log.count(file), 1) << file;
  ASSERT_TRUE(step_until_playable());
  for (int n = 1; n < kPianoRightTaps; ++n) right_tap_and_wait();
  tap(target_key());
  EXPECT_EQ(c->finish_g, 1);
  EXPECT_TRUE(g.step_until([&] { return !c->any_tapped(); }, 60 * 10)) << "no key stays down";
  g.step(30);
}

}  // namespace
}  // namespace game::test
