// Short 52, the picture book, watched as a child watches it: the book that waits for the
// intro, opens and shows three things of the colour, the pointer chain that names them on
// its own clock (whatever happens to its lines), a late pointer, and lost pictures.
#include <filesystem>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "platform/storage/included_files.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_52/short_52.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Fixture for the book. It numbers the frames stepped since the room was entered and notes the
// frame of each voice file that opens, so a test can tie a spoken line to the step of the chain
// that asked for it. Helpers that move time go through step() here; a test that steps g directly
// has to correct the frame count itself.
class Book : public ::testing::Test {
 protected:
  Book() {
    add_short_rooms(g.world());
    set_voice_opened_listener([this](const std::string& path) {
      opened.emplace_back(frame, path);
    });
  }
  // The listener captures this, so it has to be gone before the members it writes to are
  // destroyed. The file finder and the sprite loader are set by single tests and cleared here for
  // all of them, so that no later test inherits them.
  ~Book() override {
    set_voice_opened_listener({});
    set_voice_file_finder({});
    set_sprite_file_loader({});
  }

  // Globals that the room reads on entry, such as short_color, have to be set before this call.
  // The start itself is not counted, so frame stays 0 until the first step().
  void enter() {
    g.start(rm_short(52));
    c = g.controller<obj_short_52_contr>();
    ASSERT_NE(c, nullptr);
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++frame;  // the frame being stepped, as the voice listener hears it
      g.step();
    }
  }
  // The condition is tested before each step, so nothing is stepped when it already holds, and
  // once more after the last step. On success frame is therefore the very frame in which the
  // condition came true, which the tests compare with the frames of opened lines.
  bool step_until(const std::function<bool()>& pred, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return true;
      step();
    }
    return pred();
  }
  obj_short_52_book& book() { return *c->book; }
  obj_short_52_pointer* pointer() { return g.first<obj_short_52_pointer>(); }
  // Gathered afresh at each call, in the order in which the world walks them; the opened-pages
  // test relies on that being the order of the words.
  std::vector<obj_short_52_item*> items() {
    std::vector<obj_short_52_item*> out;
    g.world().for_each<obj_short_52_item>([&](obj_short_52_item& i) { out.push_back(&i); });
    return out;
  }
  // The frame at which a line's file was opened, or -1.
  int opened_at(const std::string& line) const {
    for (const auto& [f, path] : opened)
      if (path == "en/" + line + ".ogg") return f;
    return -1;
  }
  // Looks the sound up by name first, because the audio asks for its number.
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }
  // Plays the book to its end, noting the frame of each step of the chain.
  void watch_to_end(std::vector<int>& steps, int limit = 60 * 60) {
    // Only changes from here on are noted, so a test that wants all three steps calls this while
    // cnt is still 0. The limit of 3600 frames keeps a stuck book from hanging the run; reaching
    // it raises no failure here, so callers check finish_g or the number of steps. After a normal
    // end, frame is the frame in which finish_g was set.
    int last = c->cnt;
    for (int i = 0; i < limit && c->finish_g == 0; ++i) {
      step();
      if (c->cnt != last) steps.push_back(frame);
      last = c->cnt;
    }
  }

  FrameworkGame g;
  // Belongs to the room; it has to be fetched again whenever the room is rebuilt.
  obj_short_52_contr* c = nullptr;
  int frame = 0;
  // Pairs of frame and path in the order of opening. opened_at() gives the first match, so a
  // second run in the same test has to clear this first.
  std::vector<std::pair<int, std::string>> opened;
};

TEST_F(Book, TheClosedBookWaitsForTheIntroAndNothingOfTheCommonProtocolShows) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_objects":"enter"}})"), 1);
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_TRUE(c->colors_list.empty());
  obj_short_52_book& b = book();
  EXPECT_DOUBLE_EQ(b.x, c->x);
  EXPECT_DOUBLE_EQ(b.y, c->y) << "the room's middle plus 70, not g_y";
  EXPECT_EQ(b.depth, -1);
  EXPECT_EQ(animation_of(b), "open_book");
  EXPECT_DOUBLE_EQ(b.image_speed, 0);
  EXPECT_FALSE(tc::skeleton_of(b)->is_fallback());
  ASSERT_NE(g.hand(), nullptr);
  EXPECT_DOUBLE_EQ(g.hand()->image_yscale, -global.g_scale);
  EXPECT_TRUE(picture_exists(c->spr_bg));

  // A negative alarm is one that is not armed, so this stops in the frame in which the end of the
  // intro sets the book's opening going.
  ASSERT_TRUE(step_until([&] { return b.alarm[kBookAlarmOpen] >= 0; }, 600));
  EXPECT_NEAR(b.alarm[kBookAlarmOpen], 20, 1);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 4 * 60);
  step(20);
  EXPECT_DOUBLE_EQ(b.image_speed, 1);
  EXPECT_TRUE(playing("snd_short_52_book"));
  ASSERT_TRUE(step_until([&] { return animation_of(b) == "open_pages"; }, 120));
  EXPECT_TRUE(playing("snd_short_52_page"));
  // The hand, the bear and the repeat-task button stay out of the whole book.
  std::vector<int> steps;
  watch_to_end(steps);
  EXPECT_FALSE(g.hand() && g.hand()->shown());
  EXPECT_EQ(g.bear()->talk, 0);
  // The check runs over each touchable of the repeat-task button after the book has ended, so it
  // also shows that the end did not switch one on.
  for_each_repeat_task_touchable([](tc::Touchable& t) { EXPECT_EQ(t.mt_enable, 0); });
}

TEST_F(Book, EveryColourHasThreeWordsEachWithItsPicture) {
  for (std::string_view name : all_colour_names()) {
    const std::array<std::string, 3> words = book_words(std::string(name));
    for (const std::string& w : words) {
      ASSERT_FALSE(w.empty()) << name;
      // A loader answers -1 for a picture it cannot give, so 0 or more means that the file is
      // there and readable.
      EXPECT_GE(load_sprite_file("shorts/short_52/" + w + ".png", 1), 0) << w;
    }
  }
  EXPECT_EQ(book_words("orange")[2], "pensil") << "the words are file names, spelt as they are";
  EXPECT_EQ(book_words("pink")[1], "heard");
  EXPECT_EQ(book_words("purple")[0], "boll");
}

TEST_F(Book, TheOpenedPagesNameTheColourAndFadeInThreePicturesThenThePointerComes) {
  global.short_color = kRed;
  global.short_color_name = "red";
  enter();
  ASSERT_TRUE(step_until([&] { return animation_of(book()) == "idle"; }, 60 * 10));
  // The line must open in the same frame in which the animation turns to idle, not merely some
  // time before the pictures show.
  EXPECT_EQ(opened_at("shorts_g52_p1_red"), frame);
  std::vector<obj_short_52_item*> it = items();
  ASSERT_EQ(it.size(), 3u);
  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  const char* words[] = {"fire_engine", "ladybug", "parrot"};
  for (int i = 0; i < 3; ++i) {
    obj_short_52_item& p = *it[static_cast<size_t>(i)];
    EXPECT_EQ(p.spr_name, words[i]);
    EXPECT_EQ(p.sprite_index, named_picture(std::string("spr_short_52_") + words[i]));
    // Only the middle picture is shifted: in units of g_scale the three stand at x 130, 160, 130
    // and y -150, -50, 50 from g_x and g_y.
    EXPECT_DOUBLE_EQ(p.x, fw.g_x + 130 * s + (i == 1 ? 30 * s : 0));
    EXPECT_DOUBLE_EQ(p.y, fw.g_y - 150 * s + 100 * s * i);
    EXPECT_EQ(p.depth, -2);
  }
  EXPECT_LT(it[0]->image_alpha, 0.2);
  step(10);
  EXPECT_DOUBLE_EQ(it[0]->image_alpha, 1) << "ten frames of fade";
  EXPECT_EQ(pointer(), nullptr);
  // Stops in the frame in which the pointer appears, so the checks below see its starting values,
  // before the fade and the turn towards -50 degrees that the next test finds at the end.
  ASSERT_TRUE(step_until([&] { return pointer() != nullptr; }, 2 * 60 + 1));
  obj_short_52_pointer& p = *pointer();
  EXPECT_DOUBLE_EQ(p.x, book().x - 80 * s);
  EXPECT_DOUBLE_EQ(p.y, book().y - 40 * s);
  EXPECT_DOUBLE_EQ(p.image_xscale, s - 0.1);
  EXPECT_DOUBLE_EQ(p.image_alpha, 0);
  EXPECT_DOUBLE_EQ(p.image_angle, 0);
  EXPECT_EQ(p.depth, -3);
}

TEST_F(Book, ThePointerNamesTheThreeThingsInTurnAndTheBookEndsTwoSecondsAfterTheLast) {
  enter();
  // Read before the book is played, since the expected progress at the end is worked out from this
  // value.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  std::vector<int> steps;
  ASSERT_TRUE(step_until([&] { return pointer() != nullptr; }, 60 * 15));
  obj_short_52_pointer& p = *pointer();
  // Taps anywhere on the book change nothing: nothing in the scene takes touches.
  for (const auto& [tx, ty] : {std::pair{book().x, book().y}, std::pair{p.x, p.y}})
    g.tap(0, tx, ty), frame += 2;
  EXPECT_EQ(c->cnt, 0);
  watch_to_end(steps);
  ASSERT_EQ(steps.size(), 3u);
  // 160 frames from word to word, as counted by the changes of cnt; the last stretch, from the
  // third word to the end, is 120.
  EXPECT_EQ(steps[1] - steps[0], 2 * 60 + 40) << "each word after the first";
  EXPECT_EQ(steps[2] - steps[1], 2 * 60 + 40);
  EXPECT_EQ(frame - steps[2], 2 * 60) << "the end two seconds after the third word";
  EXPECT_EQ(opened_at("shorts_g52_p2_robot"), steps[0]);
  EXPECT_EQ(opened_at("shorts_g52_p2_scooter"), steps[1]);
  EXPECT_EQ(opened_at("shorts_g52_p2_tent"), steps[2]);
  EXPECT_DOUBLE_EQ(p.image_alpha, 1);
  EXPECT_DOUBLE_EQ(p.image_angle, -50);
  EXPECT_EQ(p.move_pointer, 0);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_LT(c->alarm[kAlarmIdleHint], 0) << "the chain is not armed again";
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 1, 1), 1e-9);
  g.step(60);
  EXPECT_EQ(g.world().current_room(), rm_short(52)) << "the end panel waits for the child";
}

// The chain's lines are asked for and never waited for: a line that is missing or refused
// leaves the chain on its clock.
TEST_F(Book, TheChainGoesOnWhenItsLinesAreMissingOrRefused) {
  // An undisturbed run gives the timings that both broken runs are measured against, so the test
  // holds no absolute frame numbers.
  std::vector<int> reference;
  enter();
  watch_to_end(reference);
  ASSERT_EQ(reference.size(), 3u);
  const int intro_to_end = frame;

  struct Case {
    const char* what;
    bool missing;
  };
  for (const Case k : {Case{"missing", true}, Case{"refused", false}}) {
    const std::filesystem::path root = tc::IncludedFiles::find_root();
    // k and root are captured by value because the finder stays installed after this turn of the
    // loop has ended. The long line is found in both cases; every other voice file is lost in the
    // first and looked up as usual in the second.
    set_voice_file_finder([k, root](const std::string& rel) -> std::optional<std::filesystem::path> {
      if (rel == "en/long_line.ogg") return root / "sounds/1/snd_music_bg.ogg";
      if (k.missing) return std::nullopt;
      const std::filesystem::path p = root / rel;
      if (std::filesystem::exists(p)) return p;
      return std::nullopt;
    });
    // The same game goes on into a new room. This step counts as frame 1, whereas the start of the
    // reference run was not counted, hence the one frame of difference at the end.
    g.world().goto_room(rm_short(52));
    frame = 0;
    opened.clear();
    step();
    c = g.controller<obj_short_52_contr>();
    ASSERT_NE(c, nullptr);
    // An eight-second line of the highest priority holds the voice through all three words.
    if (!k.missing) {
      // The long line starts only once the pointer is there, so the intro and the page line have
      // their turn as usual and just the three words meet a busy voice. cnt is still 0 here, so
      // watch_to_end() sees all of the steps.
      ASSERT_TRUE(step_until([&] { return pointer() != nullptr; }, 60 * 15));
      ASSERT_TRUE(snd_lfplay("long_line", 100)) << k.what;
    }
    std::vector<int> steps;
    watch_to_end(steps);
    EXPECT_EQ(c->finish_g, 1) << k.what;
    ASSERT_EQ(steps.size(), 3u) << k.what;
    EXPECT_EQ(steps[1] - steps[0], reference[1] - reference[0]) << k.what;
    EXPECT_EQ(steps[2] - steps[1], reference[2] - reference[1]) << k.what;
    EXPECT_EQ(frame, intro_to_end + 1) << "the same end, a frame later for the room change";
    // Proof that the disturbance really took hold: without it, equal timings would show nothing.
    EXPECT_EQ(opened_at("shorts_g52_p2_robot"), -1) << k.what;
    EXPECT_EQ(opened_at("shorts_g52_p2_tent"), -1) << k.what;
  }
}

TEST_F(Book, APointerLaterThanTheFirstStepIsWaitedFor) {
  enter();
  // A slow book: the pages open long after the chain's first look.
  ASSERT_TRUE(step_until([&] { return book().image_speed == 1; }, 60 * 10));
  // At a quarter of the speed the pages take four times as long, while the chain's alarm keeps its
  // own pace.
  book().image_speed = 0.25;
  std::vector<int> steps;
  int first_look = -1;
  for (int i = 0; i < 60 * 60 && c->finish_g == 0; ++i) {
    const int cnt = c->cnt;
    step();
    // An alarm at 19 after the step, with no pointer in the room, marks a look that found nothing
    // and tries again 20 frames after it. Only the first such look is kept.
    if (first_look < 0 && c->alarm[kAlarmIdleHint] == 20 - 1 && !pointer()) first_look = frame;
    if (c->cnt != cnt) steps.push_back(frame);
  }
  EXPECT_GE(first_look, 0) << "the chain looked before the pointer came";
  EXPECT_EQ(c->finish_g, 1) << "and still reached its end";
  // Looks that found no pointer must not move cnt: there are still three steps, one for each word.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_GT(opened_at("shorts_g52_p2_robot"), first_look);
  EXPECT_GT(opened_at("shorts_g52_p2_tent"), opened_at("shorts_g52_p2_scooter"));
}

TEST_F(Book, LostPicturesGiveTheFallbackAndOneDebugLineAndTheBookStillEnds) {
  tc::LogCapture log;
  set_sprite_file_loader([](const std::string& file, int frames) {
    // rfind with position 0 matches only at the start of the path, so just this short's own
    // pictures are lost and the rest load through the renderer.
    if (file.rfind("shorts/short_52/", 0) == 0) return -1;
    return tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  global.os_type = 0;  // the desktop build writes the failures to the log
  // The capture, the loader and os_type all have to be in place before the room is built, because
  // the pictures are asked for from then on.
  enter();
  EXPECT_TRUE(tc::skeleton_of(book())->is_fallback());
  std::vector<int> steps;
  watch_to_end(steps);
  EXPECT_EQ(c->finish_g, 1) << "the stand-in book's animation ends still come";
  EXPECT_EQ(steps.size(), 3u);
  for (const char* f : {"53_book.json", "short_bg.png", "robot.png", "pointer.png"})
    EXPECT_EQ(log.count(std::string("sprite load error: shorts/short_52/") + f), 1) << f;
  for (obj_short_52_item* i : items()) EXPECT_EQ(i->sprite_index, fallback_picture());
}

}  // namespace
}  // namespace game::test
