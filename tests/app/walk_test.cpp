// A long evening of play from a fresh install: the menu's play button, then game after game
// as the next-game button chooses them. Each game is ended the way its own scene ends it
// (the controller's game over, with the score it has), so every game of the rotation is
// reached in a few minutes of frames rather than hours of taps. What must hold all along:
// no game hangs, every chosen game has its own room, the progress file reads back valid
// after every game, and the pictures of one game do not pile up into the next.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/platform.h"
#include "app/room_table.h"
#include "curriculum/menu.h"
#include "curriculum/progress_file.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_controller.h"
#include "curriculum/short_panel.h"
#include "curriculum/short_rooms.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"

namespace {

constexpr int kGames = 120;
// No short takes this long from its room start to the moment it is in play, nor from its
// game over to its end panel: past it, the game has hung.
constexpr int kStepLimit = 60 * 60;
// A game's colours and things differ from visit to visit, and so do a few of the pictures it
// loads (the claw machine's toys, for one). A leak of even one picture a game would show as
// dozens by a game's next visit, some thirty games later.
constexpr int kPictureSlack = 10;

class Walk : public ::testing::Test {
 protected:
  Walk() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-walk-XXXXXX").string();
    save_ = ::mkdtemp(pattern.data());
    tc::Options o;
    o.headless = true;
    o.offline = true;
    o.save_dir = save_.string();
    tc::set_log_to_stderr(false);
    tc::rng().seed(7);
    platform_ = std::make_unique<tc::Platform>(o);
    platform_->attach(world_);
    tc::input().reset();
    tc::attach_input(world_, tc::input());
    tc::set_up_game(world_, o.os_type);
    world_.start(tc::first_room());
    tc::consent().begin();
  }
  ~Walk() override {
    platform_.reset();
    std::error_code ec;
    std::filesystem::remove_all(save_, ec);
  }

  void step() { world_.step_frame(); }
  // Steps until `done` holds; false (and the test fails) when it never does.
  template <class Pred>
  bool step_until(Pred done, const std::string& what) {
    for (int i = 0; i < kStepLimit; ++i) {
      if (done()) return true;
      step();
    }
    ADD_FAILURE() << "hung in " << world_.current().name << ": " << what;
    return false;
  }
  void tap(double x, double y) {
    tc::input().queue_press(0, x, y);
    step();
    tc::input().queue_release(0, x, y);
    step();
  }
  bool in_menu() { return world_.first<game::obj_menu_play>().get() != nullptr; }
  int short_number() const {
    const std::string& name = world_.current().name;
    const std::string prefix = "rm_short_";
    if (name.rfind(prefix, 0) != 0) return -1;
    return std::stoi(name.substr(prefix.size()));
  }
  // The framework's button, or the copy a short with its own touch pool puts in its place.
  tc::Touchable* next_game_button() {
    tc::Touchable* found = world_.first<game::obj_shorts_next_game_btn>().get();
    game::for_each_button_copy(&game::ShortButtonCopies::next_game_btn,
                               game::obj_shorts_next_game_btn::kind_info(),
                               [&](tc::Touchable& b) { found = &b; });
    return found;
  }
  // The stored record reads as it stands, with nothing to mend.
  ::testing::AssertionResult progress_reads_valid() {
    game::ShortsProgressFile progress;
    std::optional<tc::Map> stored = progress.file().store.load(game::kShortsMapFile);
    if (!stored) return ::testing::AssertionFailure() << "no progress file";
    game::ReadRecord read = game::from_map(*stored, progress.file().has_room);
    if (!read.record) return ::testing::AssertionFailure() << "the progress file does not read";
    if (!read.repairs.empty())
      return ::testing::AssertionFailure() << "the progress file needed mending: " << read.repairs;
    return ::testing::AssertionSuccess();
  }

  std::filesystem::path save_;
  tc::World world_;
  std::unique_ptr<tc::Platform> platform_;
};

TEST_F(Walk, OneHundredTwentyGamesFromAFreshInstall) {
  ASSERT_TRUE(step_until([&] { return in_menu(); }, "the menu never came"));
  std::map<int, int> played;
  std::map<int, int> pictures_in_play;  // at the first visit
  std::map<int, int> most_pictures;
  for (int game_index = 0; game_index < kGames; ++game_index) {
    // From the menu (the first time, and whenever the choice leads back there) the play
    // button starts the next game.
    if (in_menu()) {
      ASSERT_TRUE(step_until(
          [&] {
            auto play = world_.first<game::obj_menu_play>();
            return play && play->mt_enable == 1;
          },
          "the play button never took touches"));
      auto play = world_.first<game::obj_menu_play>();
      double x = play->x, y = play->y;
      ASSERT_TRUE(step_until(
          [&] {
            if (short_number() >= 0) return true;
            tap(x, y);
            return short_number() >= 0;
          },
          "the play button led to no game"));
    }
    const int n = short_number();
    ASSERT_GE(n, 0) << "game " << game_index << " opened " << world_.current().name;
    ASSERT_TRUE(game::short_controllers().count(n)) << "short " << n << " has no room of its own";
    ++played[n];

    ASSERT_TRUE(step_until(
        [&] {
          auto* c = world_.first<game::obj_short_canvas>().get();
          return c && c->state == 1 && game::current_controller();
        },
        "short " + std::to_string(n) + " never came into play"));
    for (int i = 0; i < 120; ++i) step();
    game::ShortController* contr = game::current_controller();
    ASSERT_NE(contr, nullptr) << "short " << n;
    // Pictures a game loads are its own: the same game in play holds as many live pictures
    // the tenth time as the first, however many games came between.
    const int pictures = tc::renderer().picture_count();
    auto [first, fresh] = pictures_in_play.emplace(n, pictures);
    most_pictures[n] = std::max(most_pictures[n], pictures);
    if (!fresh) {
      EXPECT_LE(pictures, first->second + kPictureSlack)
          << "short " << n << " in play, game " << game_index;
    }
    contr->event_user(game::kUserGameOver);

    ASSERT_TRUE(step_until(
        [&] {
          bool risen = false;
          world_.for_each<game::obj_shorts_panel_btns>(
              [&](game::obj_shorts_panel_btns& p) { risen = p.finish_move == 1; });
          return risen && next_game_button();
        },
        "short " + std::to_string(n) + "'s end panel never rose"));
    const double nx = next_game_button()->x, ny = next_game_button()->y;
    const std::string room = world_.current().name;
    ASSERT_TRUE(step_until(
        [&] {
          if (world_.current().name != room) return true;
          tap(nx, ny);
          return world_.current().name != room;
        },
        "short " + std::to_string(n) + "'s next-game button led nowhere"));
    ASSERT_TRUE(progress_reads_valid()) << "after game " << game_index << " (short " << n << ")";
  }

  // The walk reached most of the rotation, not one game over and over.
  EXPECT_GE(played.size(), 30u);
  for (const auto& [n, times] : played)
    std::printf("short %d: played %d times, %d to %d live pictures in play\n", n, times,
                pictures_in_play[n], most_pictures[n]);
}

}  // namespace
