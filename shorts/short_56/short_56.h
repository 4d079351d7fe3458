#pragma once
// Short 56, memory cards: six cards lie face down in two rows of three, two of them in the
// target colour. The child turns two cards a turn; the game is won as soon as both target
// cards lie face up together. Any other pair, and a single card left alone for six seconds,
// turns face down again. A bird perched on the cards cheers a target card and the win.
// No tap costs anything: the score never moves.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class obj_short_56_contr;

inline constexpr int kCardCount = 6;
inline constexpr int kTargetCards = 2;
inline constexpr int kOtherCards = kCardCount - kTargetCards;
inline constexpr double kCardsWeight = 1;
inline constexpr int kCardsHintSeconds = 12;
inline constexpr int kCardFlippedSeconds = 6;   // a face-up card left alone turns back
inline constexpr double kCardFlipSpeed = 2;     // every card animation but the frozen one
inline constexpr int kBlackCard = 2039583;
inline constexpr int kWhiteCard = 16774895;
// The card's face in room units at scale 1: its touch area.
inline constexpr double kCardWidth = 156;
inline constexpr double kCardHeight = 144;

// Controller user events of its own.
inline constexpr int kCardsUserCardDown = 0;    // a card has come to lie face down
inline constexpr int kCardsUserTaskLineEnded = 1;  // the task line ended: play begins
// The card's turn-back timer and the bird's reaction timer.
inline constexpr int kCardAlarmTurnBack = 0;
inline constexpr int kBirdAlarmReact = 0;

struct CardPlace {
  double x, y;  // from the scene centre, times g_scale
  int depth;
};

// Card i is entry i; it takes colour i of the controller's list.
inline constexpr std::array<CardPlace, kCardCount> kCardPlaces{{{0, 70, -100},
                                                                {200, 70, -100},
                                                                {-200, 70, -100},
                                                                {-200, 230, -101},
                                                                {0, 230, -101},
                                                                {200, 230, -102}}};
inline constexpr double kBirdX = 195, kBirdY = -35;  // times g_scale
inline constexpr int kBirdDepth = -99;

class obj_short_56_card : public tc::Touchable {
  TC_KIND(obj_short_56_card, tc::Touchable)

 public:
  int col = 16777215;     // its colour, which every "slot" slot wears
  int cur_color = 0;      // 1 for the two target cards
  int flipped = 0;        // 1 from the tap that turns it up until it lies face down again
  int flipped_time = kCardFlippedSeconds;
  tc::Ref<obj_short_56_contr> contr;

  void on_create() override;
  void on_mt_press() override;
  /// The turn-back timer.
  void on_alarm(int n) override;
  /// The end of a turn: face up judges the turn, face down tells the controller.
  void on_animation_end(int track, const std::string& animation) override;
  tc::HitRect mt_bbox() const override;

  // Gives every slot whose name holds "slot" the card's colour.
  void tint(int colour);
  bool face_down() const;   // lying face down, "idle_2"
  bool turning_up() const;  // "action_1"
  bool turning_down() const;  // "action_2"
  void arm_turn_back(int frames) { alarm[kCardAlarmTurnBack] = frames; }
};

class obj_short_56_bird : public tc::Instance {
  TC_KIND(obj_short_56_bird, tc::Instance)

 public:
  void on_create() override;
  /// The reaction timer: the first-find cheer.
  void on_alarm(int n) override;
  void on_animation_end(int track, const std::string& animation) override;
  // Both target cards are up.
  void cheer_both();
};

class obj_short_56_contr : public ShortController {
  TC_KIND(obj_short_56_contr, ShortController)

 public:
  int flipp_allow = 0;      // 1 while a tap may turn a card over
  int tap_counter = 0;      // cards turned over this turn, 0 to 2
  int cur_tap_counter = 0;  // target cards come face up this turn, 0 to 2
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_56_bird> bird;
  std::array<tc::Ref<obj_short_56_card>, kCardCount> cards;

  void on_create() override;
  /// The task start plays only the task line; the rest goes to the framework.
  void on_alarm(int n) override;
  /// kCardsUserCardDown and kCardsUserTaskLineEnded; the framework's events.
  void on_user(int n) override;
  void on_draw() override;
  void idle_hint() override;

  static std::string line();  // the task line, which the hint repeats

  // A card has come face up: counts a target, wins, or closes the turn.
  void card_face_up(obj_short_56_card& card);
  // Every card's turn-back timer set to `frames` (-1 cancels).
  void arm_every_turn_back(int frames);
};

}  // namespace game
