#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/real.h"
#include "shell/voice.h"
#include "tests/shell/audio/audio_rooms.h"

namespace game::test {
namespace {

class Voice : public ::testing::Test {
 protected:
  void SetUp() override {
    g.start(rm_menu);
    g.audio().clear_played();
  }
  // Frames stepped until the listener hears something (or the limit).
  int frames_until_heard(Listener& l, int limit = 400) {
    size_t before = l.heard.size();
    for (int n = 1; n <= limit; ++n) {
      g.step();
      if (l.heard.size() > before) return n;
    }
    return -1;
  }
  AudioGame g;
};

TEST(VoicePath, LanguageFolderAndExtension) {
  struct Case {
    const char* code;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"de", "shorts_g0_p2", "de/shorts_g0_p2.ogg"},
      {"XX", "parent_corner", "XX/parent_corner.ogg"},
      {"en", "line.wav", "en/line.wav"},
      {"en", "a.b/line", "en/a.b/line.ogg"},  // a dot in a folder is no extension
      {"../x", "line", "XX/line.ogg"},        // codes never make paths of their own
      {"DE", "line", "XX/line.ogg"},
      {"", "line", "XX/line.ogg"},
  };
  for (const Case& c : cases) EXPECT_EQ(voice_path(c.code, c.name), c.path) << c.code << c.name;
}

TEST_F(Voice, FileComesFromLanguageElseEnglish) {
  struct Case {
    const char* lang;
    const char* name;
    const char* opened;
    int debug_lines;  // a pack that lacks the line says so once; "XX" has no pack
  };
  const Case cases[] = {{"de", "both", "de/both.ogg", 0},
                        {"de", "named", "en/named.ogg", 1},
                        {"XX", "both", "en/both.ogg", 0},
                        {"XX", "named", "en/named.ogg", 0},
                        {"en", "with.ext", "en/with.ext", 0}};
  std::vector<std::string> opened;
  set_voice_opened_listener([&](const std::string& path) { opened.push_back(path); });
  for (const Case& c : cases) {
    global.current_mod = c.lang;
    tc::LogCapture cap;
    tc::Ref<obj_fsnd> r = snd_lfplay(c.name);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->f_name, c.opened);
    EXPECT_EQ(static_cast<int>(cap.lines().size()), c.debug_lines) << c.lang << " " << c.name;
    EXPECT_EQ(cap.count("de/named.ogg"), c.debug_lines);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), c.opened);
    EXPECT_NE(g.audio().played().back().find(c.opened), std::string::npos);
    stop_voice_lines();
    g.step(12);
    EXPECT_FALSE(voice_line_active());
  }
  set_voice_opened_listener(nullptr);
  EXPECT_EQ(opened.size(), std::size(cases));
}

TEST_F(Voice, LineCallsBackWhenItEndsAndDucksTheGameSounds) {
  tc::Ref<Listener> l = g.listener();
  tc::Ref<obj_fsnd> r = snd_lfplay("line_2s", 2, l, 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->prior, 2);
  g.step(3);  // 30 ms is two frames
  EXPECT_TRUE(tc::approx_eq(g.group0(), 0.5));
  int frames = 3 + frames_until_heard(*l);
  EXPECT_GE(frames, 120);
  EXPECT_LE(frames, 122);
  ASSERT_EQ(l->heard.size(), 1u);
  EXPECT_EQ(l->heard[0].first, 3);
  EXPECT_FALSE(r.exists());
  g.step(4);  // 60 ms back up
  EXPECT_TRUE(tc::approx_eq(g.group0(), 1));
}

TEST_F(Voice, PriorityDropsEqualAndCutsLower) {
  tc::Ref<Listener> first = g.listener();
  tc::Ref<Listener> second = g.listener();
  tc::Ref<obj_fsnd> a = snd_lfplay("line_2s", 2, first, 1);
  g.step(5);

  // Equal priority: dropped, and it calls back at once, as a finished line does.
  tc::Ref<Listener> dropped = g.listener();
  EXPECT_FALSE(snd_lfplay("line_1s", 2, dropped, 1));
  ASSERT_EQ(dropped->heard.size(), 1u);
  EXPECT_EQ(dropped->heard[0].first, 1);
  // Higher: the old line is cut and calls back in the next frame; the new one plays.
  tc::Ref<obj_fsnd> b = snd_lfplay("line_1s", 3, second, 1);
  ASSERT_TRUE(b);
  g.step();
  EXPECT_EQ(first->heard.size(), 1u);
  EXPECT_FALSE(a.exists());
  EXPECT_TRUE(b.exists());
  EXPECT_TRUE(tc::approx_eq(g.group0(), 0.5)) << "the new line still speaks";
  g.step(80);
  EXPECT_EQ(second->heard.size(), 1u);
  EXPECT_EQ(dropped->heard.size(), 1u) << "once only";
}

TEST_F(Voice, PostDelayHoldsCallbackAndStillBlocks) {
  tc::Ref<Listener> l = g.listener();
  tc::Ref<obj_fsnd> r = snd_lfplay("named", 2, l, 4, 30);
  ASSERT_TRUE(r);
  g.step_until([&] { return r.exists() && r->is_set == 0; }, 60);
  uint64_t ended_at = g.world().frame();
  g.step(4);
  EXPECT_TRUE(l->heard.empty());
  EXPECT_TRUE(tc::approx_eq(g.group0(), 1)) << "the sound is over, only the wait is left";
  // Waiting out its delay, the record still wins over an equal line.
  EXPECT_FALSE(snd_lfplay("line_1s", 2));
  g.step_until([&] { return !l->heard.empty(); }, 60);
  EXPECT_EQ(l->heard[0].second - ended_at, 30u);
  EXPECT_FALSE(r.exists());
}

TEST_F(Voice, OverAtOnceCallsBackBeforeReturning) {
  struct Case {
    int sound;
    const char* name;
    int lines;
  };
  for (Case c : {Case{0, "line_2s", 0}, Case{1, "no_such_line", 1}}) {
    global.sound = c.sound;
    tc::Ref<Listener> l = g.listener();
    bool active_in_callback = false;
    l->on_event = [&](int) { active_in_callback = voice_line_active(); };
    tc::LogCapture cap;
    EXPECT_FALSE(snd_lfplay(c.name, 2, l, 5));
    ASSERT_EQ(l->heard.size(), 1u) << c.name;
    EXPECT_EQ(l->heard[0].first, 5);
    EXPECT_TRUE(active_in_callback) << "the record still exists during the callback";
    EXPECT_FALSE(voice_line_active());
    EXPECT_EQ(static_cast<int>(cap.lines().size()), c.lines);
    EXPECT_TRUE(g.audio().played().empty());
  }
}

TEST_F(Voice, CallbackFromInsideAnImmediateCallbackMeetsTheRecord) {
  global.sound = 0;
  tc::Ref<Listener> l = g.listener();
  bool inner_played = true;
  l->on_event = [&](int ev) {
    if (ev == 1) inner_played = static_cast<bool>(snd_lfplay("named", 2, l, 2));
  };
  snd_lfplay("named", 2, l, 1);
  EXPECT_FALSE(inner_played);
  // The inner line, refused, calls back as a finished one would.
  ASSERT_EQ(l->heard.size(), 2u);
  EXPECT_EQ(l->heard[1].first, 2);
}

TEST_F(Voice, ALineRefusedInsideTheCallbackOfARefusedLineEndsTheChain) {
  tc::Ref<obj_fsnd> playing = snd_lfplay("line_2s", 5);
  ASSERT_TRUE(playing);
  tc::Ref<Listener> l = g.listener();
  // A listener that asks for its line again whenever one ends would call itself for ever.
  l->on_event = [&](int ev) { snd_lfplay("line_1s", 2, l, ev); };
  snd_lfplay("line_1s", 2, l, 1);
  EXPECT_EQ(l->heard.size(), 1u);
}

TEST_F(Voice, CallbackToAKindReachesEveryInstance) {
  tc::Ref<Listener> a = g.listener();
  tc::Ref<Listener> b = g.listener();
  snd_lfplay("named", 2, Listener::kind_info(), 7);
  tc::Ref<Listener> gone = g.listener();
  tc::destroy(gone);
  g.step_until([&] { return !a->heard.empty(); }, 60);
  EXPECT_EQ(b->heard.size(), 1u);

  // A callback aimed at an instance destroyed meanwhile reaches nobody.
  tc::Ref<Listener> c = g.listener();
  snd_lfplay("named", 2, c, 1);
  tc::destroy(c);
  g.step(60);
  EXPECT_FALSE(voice_line_active());
}

TEST_F(Voice, GameSoundsComeBackOnlyWhenNoLineSounds) {
  snd_lfplay("line_2s", 2);
  g.step(3);
  tc::Ref<obj_fsnd> plain = sndPlay("en/line_1s.ogg");  // overlaps, no priority test
  ASSERT_TRUE(plain);
  g.step(70);  // the plain one is over, the line still speaks
  EXPECT_FALSE(plain.exists());
  EXPECT_TRUE(tc::approx_eq(g.group0(), 0.5));
  g.step(60);
  EXPECT_FALSE(voice_line_active());
  g.step(4);
  EXPECT_TRUE(tc::approx_eq(g.group0(), 1));
}

TEST_F(Voice, RoomChangeStopsLinesWithoutCallback) {
  tc::Ref<Listener> keeper = tc::create<Listener>(0, 0);
  keeper->persistent = true;
  snd_lfplay("line_2s", 2, keeper, 1);
  g.step(20);
  g.go(rm_parental);
  EXPECT_FALSE(voice_line_active());
  g.step(200);
  EXPECT_TRUE(keeper->heard.empty());
  EXPECT_TRUE(tc::approx_eq(g.group0(), 1));
  EXPECT_EQ(g.audio().voice_count(), 0);
}

TEST_F(Voice, StoppingEveryLine) {
  // Sounding: calls back in the next frame. Stopped before it sounded: the stall rule ends
  // it within ten frames.
  tc::Ref<Listener> sounding = g.listener();
  snd_lfplay("line_2s", 2, sounding, 1);
  g.step(10);
  stop_voice_lines();
  EXPECT_EQ(frames_until_heard(*sounding), 1);

  tc::Ref<Listener> silent = g.listener();
  snd_lfplay("line_2s", 2, silent, 1);
  stop_voice_lines();
  int n = frames_until_heard(*silent, 30);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 10);
}

TEST_F(Voice, SoundSwitchedOffMidLineLetsItFinish) {
  tc::Ref<Listener> l = g.listener();
  tc::Ref<obj_fsnd> r = snd_lfplay("line_1s", 2, l, 1);
  g.step(10);
  global.sound = 0;
  g.step(20);
  EXPECT_TRUE(r.exists());
  EXPECT_TRUE(g.audio().is_playing(r->sound));
  g.step_until([&] { return !l->heard.empty(); }, 60);
}

TEST_F(Voice, UndecodableFileEndsByTheStallRule) {
  tc::Ref<Listener> l = g.listener();
  tc::LogCapture cap;
  tc::Ref<obj_fsnd> r = snd_lfplay("broken", 2, l, 1);
  EXPECT_TRUE(r);
  int n = frames_until_heard(*l, 30);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 10);
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_FALSE(voice_line_active());
}

}  // namespace
}  // namespace game::test
