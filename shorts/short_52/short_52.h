#pragma once
// Short 52, the picture book: a book opens by itself, names the target colour, and shows
// three things of that colour with their words while a pointer turns from one to the next
// and each thing is named. The child only watches; the score is always full.
#include <array>
#include <string>

#include "curriculum/short_controller.h"

namespace game {

class obj_short_52_pointer;

inline constexpr int kBookDepth = -1;
inline constexpr int kBookPictureDepth = -2;
inline constexpr int kBookPointerDepth = -3;
inline constexpr double kBookWeight = 1;
inline constexpr int kBookOpenDelayFrames = 20;  // after the intro
inline constexpr int kFirstStepSeconds = 4;      // after the intro
inline constexpr int kStepSeconds = 2;           // between a line and the next step
inline constexpr int kTurnLookFrames = 20;       // the chain looks again while turning
inline constexpr int kPointerWaitFrames = 20;    // a step that finds no pointer yet waits
inline constexpr int kPointerAfterPagesSeconds = 2;
inline constexpr double kFirstTurn = -25, kSecondTurn = -50;  // degrees
inline constexpr int kColourLinePriority = 0;
inline constexpr int kWordLinePriority = 10;  // word i + 1 plays at 10 + i

// The book's alarms.
inline constexpr int kBookAlarmOpen = 0;
inline constexpr int kBookAlarmPointer = 1;

// The three words of a colour (by its name in line names); empty for an unknown name.
std::array<std::string, 3> book_words(const std::string& colour_name);

class obj_short_52_book : public tc::Instance {
  TC_KIND(obj_short_52_book, tc::Instance)

 public:
  void on_create() override;
  /// kBookAlarmOpen: the cover opens; kBookAlarmPointer: the pointer comes.
  void on_alarm(int n) override;
  /// "open_book" leads to "open_pages", which names the colour and shows the pictures.
  void on_animation_end(int track, const std::string& animation) override;
};

class obj_short_52_item : public tc::Instance {
  TC_KIND(obj_short_52_item, tc::Instance)

 public:
  std::string spr_name;  // its word

  void on_create() override;
  /// Fades in over ten frames.
  void on_step() override;
  /// The picture, then its word in the target colour.
  void on_draw() override;
};

class obj_short_52_pointer : public tc::Instance {
  TC_KIND(obj_short_52_pointer, tc::Instance)

 public:
  int move_pointer = 0;  // 1 while it turns
  int stage = 0;         // 1: turns down to -25 degrees, 2: down to -50

  void on_create() override;
  /// Turns a degree a frame clockwise, down to the stage's limit.
  void on_step() override;
};

class obj_short_52_contr : public ShortController {
  TC_KIND(obj_short_52_contr, ShortController)

 public:
  std::array<std::string, 3> spr_names;  // the three words of the target colour
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_52_book> book;

  void on_create() override;
  /// kAlarmIntro opens the book and starts the chain's clock; kAlarmIdleHint is the chain.
  void on_alarm(int n) override;
  void on_draw() override;

  // One step of the pointer chain.
  void pointer_step();
};

// The word line of word `i` (0 to 2) of the controller's words.
std::string book_word_line(const std::string& word);

}  // namespace game
