// Short 56, memory cards, played as a child plays it: the six cards and their colours, the
// lock while the bear speaks, turns of one and two cards, the six-second turn back, the bird,
// the win, the idle hint and a lost skeleton.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_rooms.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"
#include "shorts/short_56/short_56.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

using Card = obj_short_56_card;

// These tests drive a whole game of cards through the framework: enter() opens the room and fills
// c, a wait on flipp_allow passes the speaking part, and taps by card number then turn the cards.
// Results are read from the controller's counters and alarms and from the names of the running
// animations, frame by frame. The helpers that reach cards or the bird go through c, so enter()
// has to come first, and settings in global that a test changes are set before it.
class Cards : public ::testing::Test {
 protected:
  Cards() { add_short_rooms(g.world()); }

  // The ASSERT macros can stand only in a function that returns void, so the controller is fetched
  // here and not in the constructor.
  void enter() {
    g.start(rm_short(56));
    c = g.controller<obj_short_56_contr>();
    ASSERT_NE(c, nullptr);
  }
  // Allows 2400 frames, 40 seconds at 60 frames a second, and returns false when they run out, so
  // callers wrap it in ASSERT_TRUE.
  bool step_until_playable() {
    return g.step_until([&] { return c->flipp_allow == 1; }, 60 * 40);
  }
  Card& card(int i) { return *c->cards[i]; }
  // Card numbers of the targets (want 1) or of the others (want 0), in creation order.
  std::vector<int> cards_of(int want) {
    std::vector<int> out;
    // The rising order matters: the idle hint test takes the first number returned as the card the
    // hand must point at.
    for (int i = 0; i < kCardCount; ++i)
      if (card(i).cur_color == want) out.push_back(i);
    return out;
  }
  // A tap takes two frames, one for the press and one for the release, so an alarm at 500 before
  // it reads 498 after it.
  void tap(int i) { g.tap(0, card(i).x, card(i).y); }
  // "idle_1" is the resting animation of a card lying face up and "idle_2" that of one lying face
  // down. Two seconds are allowed for the turning.
  bool step_until_up(int i) {
    return g.step_until([&] { return animation_of(card(i)) == "idle_1"; }, 120);
  }
  bool all_down() {
    // Both conditions are needed: a card that shows its back but is still marked as flipped does
    // not count as lying down.
    for (int i = 0; i < kCardCount; ++i)
      if (!card(i).face_down() || card(i).flipped == 1) return false;
    return true;
  }
  obj_short_56_bird& bird() { return *c->bird; }
  void late_card(bool both_targets);
  bool playing(const char* sound) { return g.audio().is_playing(g.audio().find(sound)); }
  std::vector<std::string> closing_lines() {
    // The whole name has to match, and the range takes in the fifth line too, so that a test can
    // notice when that one is chosen.
    static const std::regex closing("shorts_inspiration_[1-5]");
    std::vector<std::string> out;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      if (std::regex_match(f.name, closing)) out.push_back(f.name);
    });
    return out;
  }

  FrameworkGame g;
  // Points at the controller living in g's world; null until enter() has run.
  obj_short_56_contr* c = nullptr;
};

// Black and white are kept off the other cards, yet a black or white target still has its
// two cards.
struct TargetCase {
  int colour;
  // Goes into global.short_color_name and also becomes the end of the test's name, so it must
  // differ between the cases and hold only letters, digits or underscores.
  const char* name;
};

class CardColours : public Cards, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CardColours, SixCardsTwoOfTheTargetFourOthersNeverBlackOrWhite) {
  const TargetCase& tc_case = GetParam();
  const int colour = tc_case.colour;
  // The target has to stand in global before enter(), because the colours are already dealt when
  // enter() returns.
  global.short_color = colour;
  global.short_color_name = tc_case.name;
  enter();
  EXPECT_EQ(c->name, "colored_cards");
  EXPECT_DOUBLE_EQ(c->koef, 1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  ASSERT_EQ(c->colors_list.size(), 6u);
  // A set drops duplicates. With two targets among six cards, four entries at the end prove that
  // no two of the other cards share a colour.
  std::set<int> others;
  for (int i = 0; i < kCardCount; ++i) {
    Card& k = card(i);
    const int col = c->colors_list[i];
    EXPECT_EQ(k.col, col) << i;
    // cur_color is a flag and not a colour: 1 on a target card, 0 on the others. The colour itself
    // is in col.
    EXPECT_EQ(k.cur_color, same_colour(col, colour) ? 1 : 0) << i;
    if (k.cur_color == 0) {
      others.insert(col);
      EXPECT_FALSE(same_colour(col, kBlackCard) || same_colour(col, kWhiteCard)) << col;
    }
    tc::Skeleton* sk = tc::skeleton_of(k);
    ASSERT_NE(sk, nullptr);
    EXPECT_FALSE(sk->is_fallback());
    // Counts the slots really compared. If no name contained "slot", the loop would check nothing
    // and still pass.
    int tinted = 0;
    for (const std::string& slot : sk->slot_names()) {
      if (slot.find("slot") == std::string::npos) continue;
      ++tinted;
      EXPECT_EQ(sk->slot_colour(slot), col) << slot;
    }
    EXPECT_GT(tinted, 0) << "the face's picture takes the colour";
    EXPECT_EQ(animation_of(k), "idle_2");
    EXPECT_DOUBLE_EQ(k.image_speed, 0) << "face down and frozen";
    EXPECT_EQ(k.mt_enable, 1) << "touchable from the start; the lock is the controller's";
  }
  EXPECT_EQ(cards_of(1).size(), 2u);
  EXPECT_EQ(others.size(), 4u) << "four distinct other colours";
}

// Runs the test three times, with one ordinary learning colour and the two special ones. The last
// argument names the runs blue, black and white instead of 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Targets, CardColours,
                         ::testing::Values(TargetCase{kLearningColours[0].value, "blue"},
                                           TargetCase{kBlackCard, "black"},
                                           TargetCase{kWhiteCard, "white"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cards, TheCardsLieInTwoRowsUnderTheBirdAtTheirDepths) {
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"colored_cards":"enter"}})"), 1);
  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  for (int i = 0; i < kCardCount; ++i) {
    EXPECT_NEAR(card(i).x, fw.g_x + kCardPlaces[i].x * s, 1e-9) << i;
    EXPECT_NEAR(card(i).y, fw.g_y + kCardPlaces[i].y * s, 1e-9) << i;
    EXPECT_EQ(card(i).depth, kCardPlaces[i].depth) << i;
    EXPECT_DOUBLE_EQ(card(i).image_xscale, s);
  }
  // Places are offsets from g_x and g_y times the scale: at a scale of 2 the bird stands 390 to
  // the right of g_x and 70 above g_y.
  EXPECT_NEAR(bird().x, fw.g_x + 195 * s, 1e-9);
  EXPECT_NEAR(bird().y, fw.g_y - 35 * s, 1e-9);
  EXPECT_EQ(bird().depth, -99);
  EXPECT_EQ(animation_of(bird()), "idle");
  // The bird is made before the cards.
  std::vector<const tc::KindInfo*> order;
  // This relies on for_each visiting the instances in the order they were made, so the kind
  // collected first belongs to the one made first.
  g.world().for_each<tc::Instance>([&](tc::Instance& i) {
    if (i.is_a(Card::kind_info()) || i.is_a(obj_short_56_bird::kind_info()))
      order.push_back(&i.kind());
  });
  // Six cards and one bird. The size is asserted before order[0] is read, so an empty list ends
  // the test here.
  ASSERT_EQ(order.size(), 7u);
  EXPECT_EQ(order[0], &obj_short_56_bird::kind_info());
}

TEST_F(Cards, TapsWhileTheBearSpeaksTurnNothingButEndTheHintPlayOpensWithTheTaskLine) {
  g.record_lines();
  enter();
  ASSERT_TRUE(g.step_until_open());
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmIdleHint] > 0; }, 60));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "the intro arms the hint";
  // During the intro line.
  tap(0);
  // The lock holds back only the turning. The card and the counter stay at 0, yet the touch is
  // noticed: it sets first_press and stops the hint's alarm, which then reads -1.
  EXPECT_EQ(card(0).flipped, 0);
  EXPECT_EQ(c->tap_counter, 0);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "the tap cancelled the idle hint";
  // During the task line: it is the only thing the task start does.
  ASSERT_TRUE(g.step_until([&] {
    bool task = false;
    // for_each has no early end here, so the result is or-ed together; a plain assignment would
    // let a later sound object overwrite a match.
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) { task = task || f.name == "shorts_g56_p2_blue"; });
    return task;
  }, 600));
  EXPECT_EQ(c->flipp_allow, 0);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "the task start arms no hint";
  // The second half of the speaking time: flipp_allow is still 0, so this card must stay down just
  // like the one tapped during the intro.
  tap(1);
  EXPECT_EQ(card(1).flipped, 0);
  EXPECT_TRUE(card(1).face_down());
  ASSERT_TRUE(step_until_playable());
  obj_shorts_repeat_task_btn* repeat = g.first<obj_shorts_repeat_task_btn>();
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->intro_fin, 1);
  EXPECT_EQ(repeat->mt_enable, 1);
  EXPECT_EQ(g.hand()->talk_end_bear, 1) << "the bear leaves";
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << "hints resume only after a card is turned";
  tap(2);
  EXPECT_EQ(card(2).flipped, 1);
  EXPECT_TRUE(playing("snd_short_56_flip"));
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 12 * 60, 2) << "a turned card arms the hint";
}

TEST_F(Cards, ATaskLineThatCannotSpeakStillOpensPlay) {
  g.record_lines();
  enter();
  // An alarm at 1 fires in the next step. Stopping exactly here lets the other line start first,
  // so that the single step below runs the task start while the voice is taken.
  ASSERT_TRUE(g.step_until([&] { return c->alarm[kAlarmTaskStart] == 1; }, 60 * 30));
  // A line of the same priority is still speaking when the task starts (an idle hint that
  // came late in the intro): the task line is dropped without its callback.
  ASSERT_TRUE(snd_lfplay("shorts_g56_p2_blue", kPromptPriority).get());
  g.step();
  EXPECT_EQ(c->flipp_allow, 1) << "the game cannot be left locked for ever";
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->intro_fin, 1);
}

TEST_F(Cards, AnotherCardWithATargetBirdReactsAndBothTurnBackAtOnce) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const int target = cards_of(1)[0];
  const int other = cards_of(0)[0];
  tap(target);
  // The counter goes up at the tap itself, before the card has finished turning; cur_tap_counter
  // is looked at only once the card is up.
  EXPECT_EQ(c->tap_counter, 1);
  EXPECT_EQ(c->flipp_allow, 0) << "locked while the card turns";
  EXPECT_EQ(animation_of(card(target)), "action_1");
  EXPECT_DOUBLE_EQ(card(target).image_speed, 2);
  tap(other);
  EXPECT_EQ(card(other).flipped, 0) << "a card still turning locks the others";
  ASSERT_TRUE(step_until_up(target));
  EXPECT_EQ(c->cur_tap_counter, 1);
  EXPECT_EQ(c->flipp_allow, 1) << "open for the second card";
  // The bird answers one frame after the card has come up, so without this step its old animation
  // would still be seen.
  g.step();
  EXPECT_EQ(animation_of(bird()), "action_1") << "the bird reacts the next frame";
  // A tap on the face-up card changes nothing, not even the hint.
  c->alarm[kAlarmIdleHint] = 500;
  tap(target);
  EXPECT_EQ(c->tap_counter, 1);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 498);

  tap(other);
  EXPECT_EQ(c->tap_counter, 2);
  ASSERT_TRUE(step_until_up(other));
  EXPECT_EQ(c->flipp_allow, 0) << "the pair is judged: no third card";
  // The pair is judged in the frame after the second card is up, and both cards start turning back
  // in that same frame.
  g.step();
  EXPECT_EQ(animation_of(card(target)), "action_2");
  EXPECT_EQ(animation_of(card(other)), "action_2");
  // The second of the four other cards, so it is neither of the two already turned.
  const int third = cards_of(0)[1];
  tap(third);
  EXPECT_EQ(card(third).flipped, 0) << "a third card waits for the pair to lie down";
  // Only when both cards lie down does the controller open again, with both counters back at 0 for
  // a new turn.
  ASSERT_TRUE(g.step_until([&] { return all_down(); }, 120));
  EXPECT_EQ(c->flipp_allow, 1);
  EXPECT_EQ(c->tap_counter, 0);
  EXPECT_EQ(c->cur_tap_counter, 0);
  EXPECT_EQ(c->finish_g, 0);
  EXPECT_DOUBLE_EQ(c->f_koef, 1) << "a wrong pair costs nothing";
  EXPECT_DOUBLE_EQ(card(target).image_speed, 0);
}

TEST_F(Cards, ASingleCardTurnsBackSixSecondsAfterItsTapAndTheTurnEnds) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const int other = cards_of(0)[0];
  tap(other);  // pressed in the first of these two frames
  ASSERT_TRUE(step_until_up(other));
  // Six seconds are 360 frames, and the tap and the turning have used up some of them, so 400
  // leaves room to spare.
  ASSERT_TRUE(g.step_until([&] { return animation_of(card(other)) == "action_2"; }, 400));
  // Six seconds from the press frame, whatever the turning took.
  EXPECT_EQ(card(other).alarm[kCardAlarmTurnBack], -1);
  ASSERT_TRUE(g.step_until([&] { return all_down(); }, 120));
  EXPECT_EQ(c->flipp_allow, 1);
  EXPECT_EQ(c->tap_counter, 0);
}

TEST_F(Cards, TheTurnBackComesAtSixSecondsNotBefore) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const int other = cards_of(0)[0];
  // Press and release are sent apart here because tap() would run two frames at once and blur the
  // count.
  g.press(0, card(other).x, card(other).y);
  g.step();
  ASSERT_EQ(card(other).flipped, 1);
  g.release(0, card(other).x, card(other).y);
  // Starts at 1 because the step after the press has already run. The limit of 1000 ends the loop
  // if the card never turns back, and the check on 360 then fails.
  int frames = 1;
  while (animation_of(card(other)) != "action_2" && frames < 1000) {
    g.step();
    ++frames;
  }
  EXPECT_NEAR(frames, 6 * 60, 1) << "frames from the press frame to the turn back";
}

// While a timed-out first card still turns back, turning is open, and the card tapped then is
// the second of the same turn: with the first it wins, or it turns back at once.
void Cards::late_card(bool both_targets) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const int first = cards_of(1)[0];
  // Either the second target, which should complete the pair, or the first of the other cards,
  // which should spoil it.
  const int late = both_targets ? cards_of(1)[1] : cards_of(0)[0];
  tap(first);
  ASSERT_TRUE(g.step_until([&] { return animation_of(card(first)) == "action_2"; }, 500));
  EXPECT_EQ(c->flipp_allow, 1) << "turning stays open while the first card turns back";
  tap(late);
  EXPECT_EQ(c->tap_counter, 2);
  EXPECT_EQ(card(late).flipped, 1);
  ASSERT_TRUE(step_until_up(late));
  if (both_targets) {
    // Both taps count for one turn although the first card was already on its way down, so the win
    // must come without tapping that card again.
    EXPECT_EQ(c->cur_tap_counter, 2);
    ASSERT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 30));
    g.step(120);
    EXPECT_EQ(animation_of(card(late)), "idle_1") << "the winning card stays up";
  } else {
    g.step();
    EXPECT_EQ(animation_of(card(late)), "action_2") << "judged as the second card";
    ASSERT_TRUE(g.step_until([&] { return all_down(); }, 120));
    EXPECT_EQ(c->flipp_allow, 1);
    EXPECT_EQ(c->finish_g, 0);
  }
}

TEST_F(Cards, ATargetTappedWhileTheTimedOutTargetTurnsBackWins) { late_card(true); }
TEST_F(Cards, AnOtherCardTappedWhileATimedOutOneTurnsBackIsJudgedWithIt) { late_card(false); }

TEST_F(Cards, BothTargetsWinAtOnceTheBirdSingsAndTheCardsStayUpThenTheNextGame) {
  enter();
  ASSERT_TRUE(step_until_playable());
  // Read before any card is turned, so the expected progress can be worked out from it. The wrong
  // pair played in between would show up as a difference at the win.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  // A wrong pair first: it changes nothing of the score.
  const std::vector<int> t = cards_of(1), o = cards_of(0);
  tap(o[0]);
  ASSERT_TRUE(step_until_up(o[0]));
  tap(o[1]);
  ASSERT_TRUE(g.step_until([&] { return all_down() && c->flipp_allow == 1; }, 200));

  tap(t[0]);
  ASSERT_TRUE(step_until_up(t[0]));
  tap(t[1]);
  ASSERT_TRUE(step_until_up(t[1]));
  // No step lies between the second target coming up and these checks: unlike a wrong pair, which
  // is judged one frame later, the win falls in the same frame.
  EXPECT_EQ(animation_of(bird()), "action_2");
  EXPECT_TRUE(playing("snd_short_56_found"));
  EXPECT_EQ(c->finish_g, 1) << "won the moment the second target is up";
  EXPECT_EQ(c->flipp_allow, 0);
  // A timer left running would turn a winning card over six seconds after its tap. The 600 frames
  // stepped below go well past those 360.
  for (int i : t) EXPECT_EQ(card(i).alarm[kCardAlarmTurnBack], -1);
  EXPECT_DOUBLE_EQ(c->f_koef, 1);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 1, 1), 1e-9);
  const std::vector<std::string> lines = closing_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0], "shorts_inspiration_5") << "always praise";
  // A card not used in the wrong pair, so nothing but the end of the game can keep it down.
  tap(o[2]);
  EXPECT_EQ(card(o[2]).flipped, 0) << "nothing turns after the win";
  g.step(600);
  for (int i : t) EXPECT_EQ(animation_of(card(i)), "idle_1") << "both stay up";
  EXPECT_EQ(animation_of(bird()), "idle");

  ASSERT_TRUE(g.step_until([&] { return g.first<obj_shorts_next_game_btn>()->visible; }, 600));
  g.tap_on(*g.first<obj_shorts_next_game_btn>());
  ASSERT_TRUE(g.step_until([&] { return g.world().current_room() != rm_short(56); }, 600));
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_progress":{"colored_cards":"1"}})"), 1);
  // The progress was checked in memory at the win; here the same value must also be in the saved
  // record once the room has been left.
  const auto saved = g.saved_record();
  ASSERT_TRUE(saved.has_value());
  EXPECT_NEAR(saved->colors[0].col_learn_prog, learned_progress(before, 1, 1), 1e-9);
}

TEST_F(Cards, TheIdleHintPointsAtTheFirstTargetCardFromItsSide) {
  global.sound = 0;
  enter();
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  const int first = cards_of(1)[0];
  // Turning an other card starts the hints again.
  const int other = cards_of(0)[0];
  tap(other);
  // Two rounds, to show that the hint comes back by itself without another tap.
  for (int hint = 0; hint < 2; ++hint) {
    ASSERT_TRUE(g.step_until([&] { return g.hand() && g.hand()->shown(); }, 13 * 60)) << hint;
    obj_short_hand_help* h = g.hand();
    EXPECT_EQ(h->help_snd, "shorts_g56_p2_blue");
    EXPECT_NEAR(h->x, card(first).x, 1e-6);
    EXPECT_NEAR(h->y, card(first).y - 20, 1e-6);
    // The hand is mirrored for a card at or to the right of g_x. With a scale of 2, a card on the
    // centre line gives -2 and one to its left gives 2; the small tolerance keeps rounding from
    // moving a centred card to the left side.
    EXPECT_DOUBLE_EQ(h->image_xscale, card(first).x >= framework_global().g_x - 1e-6 ? -s : s);
    EXPECT_DOUBLE_EQ(h->image_yscale, -s);
    EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
    // 718 frames take the alarm from 720 down to 2, just short of the next hint. The exact 720
    // asked for in the second round then proves that the hand shown is a new one.
    g.step(12 * 60 - 2);
  }
}

TEST_F(Cards, LostSkeletonsBackdropAndVoiceLinesStillGiveAGameThatEnds) {
  tc::LogCapture log;
  set_sprite_file_loader([](const std::string& file, int frames) {
    if (file.rfind("shorts/short_56/", 0) == 0) return -1;
    // The length is tested first because size() - 5 would wrap round for a shorter name and substr
    // would throw.
    return file.size() > 5 && file.substr(file.size() - 5) == ".json"
               ? -1
               : tc::renderer().load_picture(file, frames < 1 ? 1 : frames);
  });
  // An empty result for every name means that no voice line has a file, so play has to open
  // without any line being heard to its end.
  set_voice_file_finder([](const std::string&) { return std::optional<std::filesystem::path>(); });
  enter();
  EXPECT_TRUE(tc::skeleton_of(card(0))->is_fallback());
  EXPECT_TRUE(tc::skeleton_of(bird())->is_fallback());
  for (const char* file : {"shorts/short_56/card.json", "shorts/short_56/bird.json",
                           "shorts/short_56/57_background.png"})
    EXPECT_LE(log.count(file), 1) << file;
  // The stand-in skeleton's cards still take their touches where the cards lie.
  EXPECT_FALSE(card(0).mt_bbox().empty());
  ASSERT_TRUE(step_until_playable()) << "the silent task line still opens play";
  const std::vector<int> t = cards_of(1), o = cards_of(0);
  ASSERT_EQ(t.size(), 2u);
  tap(o[0]);
  ASSERT_TRUE(g.step_until([&] { return c->flipp_allow == 1; }, 120));
  tap(t[0]);
  ASSERT_TRUE(g.step_until([&] { return all_down() && c->flipp_allow == 1; }, 200));
  tap(t[0]);
  ASSERT_TRUE(g.step_until([&] { return c->flipp_allow == 1; }, 120));
  tap(t[1]);
  EXPECT_TRUE(g.step_until([&] { return c->finish_g == 1; }, 120)) << "the game does not hang";
  EXPECT_EQ(animation_of(bird()), "action_2");
  set_sprite_file_loader({});
}

}  // namespace
}  // namespace game::test
