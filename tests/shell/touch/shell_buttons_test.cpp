/*
 * Presses the shell's buttons by touch or back key and checks the effect on global state, saved
 * settings, audio and the fake operating system. Owner records the user events a close button
 * sends it. SwitchGame sets up the sound and music switches beside the backdrop object that holds
 * the music, so a press can be followed from the switch to the playing track. The last tests cover
 * the store page: which address is chosen, when a dialog replaces it, and how a links file in the
 * save folder changes it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio.h"
#include "platform/storage/storage.h"
#include "shell/dialog.h"
#include "shell/music_bg.h"
#include "shell/shell_buttons.h"
#include "shell/sound.h"
#include "shell/swap_room.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {
namespace {

class Owner : public tc::Instance {
 public:
  int last = -1;
  int count = 0;
  void on_user(int n) override {
    last = n;
    ++count;
  }
};

TEST(CloseButton, ActionRunsItsOwnersEventAndTheBackKeyRunsItAtOnce) {
  TouchGame g;
  auto owner = tc::create<Owner>(0, 0, 0);
  auto close = tc::create<obj_btn_close>(100, 100, -101);
  // obj and ev name the receiver and the user event it gets, here on_user(7).
  close->obj = owner;
  close->ev = 7;
  EXPECT_TRUE(close->track_back_key);
  g.back();
  g.step();
  EXPECT_EQ(owner->last, 7);
  // No dip: the back key acts without the press animation.
  EXPECT_EQ(close->btn_pos, 0);

  // A transition in progress makes it ignore the key; a gone owner makes it do nothing.
  auto swap = tc::create<obj_swap_room>(0, 0, -1);
  g.back();
  g.step();
  EXPECT_EQ(owner->count, 1);
  tc::destroy(swap);
  tc::destroy(owner);
  g.back();
  g.step();
  EXPECT_TRUE(close.exists());
}

struct SwitchGame : TouchGame {
  explicit SwitchGame(int sound, int music) {
    // The settings must be in place before on_room_start below, which starts the music or leaves
    // it silent according to them. It is called by hand because the room has already started when
    // the backdrop is created.
    global.sound = sound;
    global.music = music;
    bgo = tc::create<obj_bg>(287.5, 512, 2);
    // What the backdrop object does at every room start.
    bgo->on_room_start();
    snd_btn = tc::create<obj_btnSound>(287, 240, -2);
    msc_btn = tc::create<obj_btnMusic>(287, 365, -2);
  }
  void press_sound() { press_at(snd_btn->x, snd_btn->y); }
  void press_music() { press_at(msc_btn->x, msc_btn->y); }
  void press_at(double x, double y) {
    tap(0, x, y);
    // Leaves time for the press animation, so the switch has acted before anything is checked or
    // pressed again.
    step(9);
  }
  bool music_playing() { return tc::audio().is_playing(tc::audio().find(snd_music_bg)); }
  tc::Ref<obj_bg> bgo;
  tc::Ref<obj_btnSound> snd_btn;
  tc::Ref<obj_btnMusic> msc_btn;
};

TEST(Switches, SoundAndMusicStayCoupled) {
  struct Case {
    const char* what;
    int sound, music;
    const char* presses;  // s: sound switch, m: music switch
    int want_sound, want_music;
  };
  // After the first press of "ss" both rows stand at sound 0 and music 0, yet one ends with music
  // 1 and the other with 0. The earlier music choice therefore has to be remembered apart from
  // global.music.
  const Case cases[] = {
      {"sound off takes music along", 1, 1, "s", 0, 0},
      {"sound on again brings music back", 1, 1, "ss", 1, 1},
      {"music stays off through sound off and on", 1, 0, "ss", 1, 0},
      {"music on with sound off turns both on", 0, 0, "m", 1, 1},
      {"music off leaves sound on", 1, 1, "m", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwitchGame g(c.sound, c.music);
    for (const char* p = c.presses; *p; ++p) *p == 's' ? g.press_sound() : g.press_music();
    EXPECT_EQ(global.sound, c.want_sound);
    EXPECT_EQ(global.music, c.want_music);
    // The picture index doubles as the state shown: 1 for on, 0 for off.
    EXPECT_EQ(g.snd_btn->image_index, c.want_sound);
    EXPECT_EQ(g.msc_btn->image_index, c.want_music);
    // Every change is written at once.
    auto saved = g.read_settings();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["sound"], c.want_sound);
    EXPECT_EQ((*saved)["music"], c.want_music);
  }
}

TEST(Switches, MusicBackOnLoopsTheBackgroundMusic) {
  // Entering with music off, then switching it on: it starts looped and keeps playing.
  SwitchGame g(1, 0);
  EXPECT_FALSE(g.music_playing());
  g.press_music();
  EXPECT_TRUE(g.music_playing());
  // Runs 1800 frames, so that a shorter track started without looping would have ended by the
  // check.
  g.step(60 * 30);
  EXPECT_TRUE(g.music_playing());
  g.press_music();
  EXPECT_FALSE(g.music_playing());
  // Switching off also clears the stored handle, so no stopped sound is left behind in it.
  EXPECT_TRUE(g.bgo->msc.none());
  g.press_music();
  EXPECT_TRUE(g.music_playing());
}

TEST(Switches, SoundOffAndOnRestartsTheMusicLooped) {
  SwitchGame g(1, 1);
  ASSERT_TRUE(g.music_playing());
  g.press_sound();
  EXPECT_FALSE(g.music_playing());
  g.press_sound();
  EXPECT_TRUE(g.music_playing());
  g.step(60 * 30);
  EXPECT_TRUE(g.music_playing());
}

TEST(OtherGamesButton, OpensTheStorePageOnlineAndTheNoInternetDialogOffline) {
  struct Case {
    const char* what;
    bool network;
    int os;
    const char* url;  // null: a dialog instead
  };
  const Case cases[] = {
      {"iOS", true, 3, "https://example.org/store/ios/developer"},
      {"Android", true, 4, "https://example.org/store/android/developer"},
      {"desktop uses the Play page too", true, 0, "https://example.org/store/android/developer"},
      {"offline", false, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellOptions o;
    o.os_type = c.os;
    TouchGame g(o);
    // The tap reads the network state, so it has to be set first.
    g.fakes.os->network = c.network;
    auto b = tc::create<obj_btnOther>(297, 600, -2);
    g.tap(0, b->x, b->y);
    g.step(9);
    if (c.url) {
      ASSERT_EQ(g.fakes.os->opened.size(), 1u);
      EXPECT_EQ(g.fakes.os->opened[0], c.url);
      EXPECT_EQ(tc::world().count(obj_dlg::kind_info()), 0);
    } else {
      EXPECT_TRUE(g.fakes.os->opened.empty());
      auto d = tc::world().first<obj_dlg>();
      ASSERT_TRUE(d.exists());
      EXPECT_EQ(d->name, "no_inet");
    }
  }
}

TEST(OtherGamesButton, SaveFolderLinksOverrideTheShippedOnes) {
  TouchGame g;
  {
    // The inner scope closes the stream, so the text is on disk before the address is looked up.
    std::ofstream f(g.save_dir() / kLinksFile);
    f << R"({"store_android": "https://example.org/our-games"})";
  }
  EXPECT_EQ(store_page_address(4), "https://example.org/our-games");
  EXPECT_EQ(store_page_address(3), "https://example.org/store/ios/developer");
  // Broken syntax, nesting 100000 deep, and a text longer than kMaxLinksBytes. The last two carry
  // a store_android entry, which must not be used either: a bad file is rejected whole.
  const std::string unusable[] = {
      "{ not json",
      R"({"store_android": "https://x", "deep": )" + std::string(100000, '[') +
          std::string(100000, ']') + "}",
      R"({"store_android": "https://x", "pad": ")" + std::string(kMaxLinksBytes, ' ') + "\"}",
  };
  for (const std::string& text : unusable) {
    SCOPED_TRACE(text.substr(0, 40));
    {
      std::ofstream f(g.save_dir() / kLinksFile);
      f << text;
    }
    tc::LogCapture cap;
    // The same game gave the override address earlier, so the file is read again on each call. A
    // bad one falls back to the shipped address and logs one line.
    EXPECT_EQ(store_page_address(4), "https://example.org/store/android/developer");
    EXPECT_EQ(cap.count("unreadable links.json"), 1);
  }
}

}  // namespace
}  // namespace game::test
