// The parental gate: its questions and options, its layout, and the ways it closes.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "kit/screen_locker.h"
#include "parents/captcha.h"
#include "platform/runtime/random.h"
#include "shell/voice.h"
#include "tests/parents/parents_fixture.h"

namespace game {
namespace {

using test::ParentsGame;

// A requester that writes down the user events it hears.
class Requester : public tc::Instance {
  TC_KIND(Requester, tc::Instance)

 public:
  // Calls are kept in order and with repeats, so comparing with a one-element list also proves
  // that the event came only once.
  std::vector<int> heard;
  void on_user(int n) override { heard.push_back(n); }
};

// The fixed seed makes every run draw the same questions, and 2000 draws are enough to meet each
// possible result. Comparing whole sets therefore checks two things at once: no result falls
// outside the range, and none inside it is missing.
TEST(CaptchaQuestion, SumsAndDifferencesKeepToOneDigitAndNeverAskForZero) {
  tc::rng().seed(7);
  std::set<int> sums, differences;
  for (int i = 0; i < 2000; ++i) {
    const CaptchaQuestion q = captcha_question();
    if (q.adding == 1) {
      EXPECT_EQ(q.num1 + q.num2, q.num3);
      sums.insert(q.num3);
    } else {
      EXPECT_EQ(q.num1 - q.num2, q.num3);
      differences.insert(q.num3);
    }
    EXPECT_GE(q.num2, 1);
    EXPECT_LE(q.num1, 9);
  }
  // The smallest sum is 1 + 1 = 2 and the largest is 9. Differences run from 1, as in 2 - 1, to 9
  // - 1 = 8, so equal numbers are not subtracted.
  EXPECT_EQ(sums, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(differences, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CaptchaQuestion, FourDistinctOptionsHoldTheAnswerOnceInAnyPlace) {
  tc::rng().seed(3);
  std::set<int> answer_places, offered;
  for (int i = 0; i < 500; ++i) {
    // Walks the answers 1 to 9 over and over, so each one is tried at least 55 times in the 500
    // rounds.
    const int answer = 1 + i % 9;
    const std::vector<int> options = captcha_options(answer);
    ASSERT_EQ(options.size(), 4u);
    // A set drops duplicates, so four members left means that the four options differ.
    EXPECT_EQ(std::set<int>(options.begin(), options.end()).size(), 4u);
    EXPECT_EQ(std::count(options.begin(), options.end(), answer), 1);
    // The distance from the start is the answer's index, 0 to 3. All four must turn up over the
    // run, or a child could learn where to tap.
    answer_places.insert(std::find(options.begin(), options.end(), answer) - options.begin());
    offered.insert(options.begin(), options.end());
  }
  EXPECT_EQ(answer_places.size(), 4u);
  EXPECT_TRUE(offered.count(0));  // 0 can be offered, though it is never the answer
}

class Gate : public ::testing::Test {
 public:
  // Opens the gate over the menu for a new requester, with 14 as the success event and wr_ev as
  // the failure event. The room change comes first, so that both are made in the menu room.
  void open(int wr_ev = -1) {
    g.go(rm_menu);
    requester = tc::create<Requester>(0, 0, 0);
    captcha(requester, 14, wr_ev);
    g.step();
  }
  // A plain pointer, good only while the gate exists. Fetch it again after anything that may close
  // the gate.
  obj_captcha* gate() { return g.one<obj_captcha>(); }
  std::vector<obj_capBtn*> buttons() {
    std::vector<obj_capBtn*> out;
    g.world().for_each<obj_capBtn>([&](obj_capBtn& b) { out.push_back(&b); });
    return out;
  }
  // Gives the button holding the answer, or the first one holding a wrong number, and null when
  // there are no buttons. The gate must still be open while buttons exist, because its num3 is
  // read for each of them.
  obj_capBtn* button_with(bool right) {
    for (obj_capBtn* b : buttons())
      if ((b->num == gate()->num3) == right) return b;
    return nullptr;
  }
  // Checks the gate together with its helpers, so a locker or close button left behind counts as
  // not closed.
  bool gate_gone() {
    return g.count<obj_captcha>() == 0 && g.count<obj_capBtn>() == 0 &&
           g.count<tc::ScreenLocker>() == 0 && g.count<obj_btn_close>() == 0;
  }

  // Declared before the requester reference, so that the reference is let go before the game is
  // torn down.
  ParentsGame g;
  tc::Ref<Requester> requester;
};

TEST_F(Gate, OpensWithItsLockerCloseButtonAndFourAnswerButtons) {
  open();
  obj_captcha* c = gate();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 284);
  EXPECT_EQ(c->y, 512);
  EXPECT_EQ(c->depth, -100);
  EXPECT_TRUE(c->track_back_key);
  EXPECT_EQ(c->obj, requester);
  EXPECT_EQ(c->ev, 14);
  EXPECT_EQ(c->wr_ev, -1);
  EXPECT_EQ(c->otvet, -1);

  tc::ScreenLocker* locker = c->ist.get();
  ASSERT_TRUE(locker);
  EXPECT_EQ(locker->depth, -99);
  EXPECT_EQ(locker->y, 512);
  // The locker and the close button both send event 1 to the gate, so a tap outside and a tap on
  // the cross take the same way out.
  EXPECT_EQ(locker->obj, c->self());
  EXPECT_EQ(locker->ev, 1);

  obj_btn_close* close = c->istt.get();
  ASSERT_TRUE(close);
  const tc::HitRect panel = c->mt_bbox();
  EXPECT_EQ(close->depth, -101);
  EXPECT_DOUBLE_EQ(close->x, panel.right - 15);
  EXPECT_DOUBLE_EQ(close->y, panel.top + 15);
  EXPECT_EQ(close->obj, c->self());
  EXPECT_EQ(close->ev, 1);

  std::vector<obj_capBtn*> b = buttons();
  ASSERT_EQ(b.size(), 4u);
  std::vector<int> digits;
  for (int i = 0; i < 4; ++i) {
    // The four centres are 104, 224, 344 and 464, which lie evenly around the gate's own x of 284.
    EXPECT_DOUBLE_EQ(b[i]->x, 104 + 120 * i);
    EXPECT_DOUBLE_EQ(b[i]->y, 582);
    EXPECT_EQ(b[i]->depth, -101);
    EXPECT_EQ(b[i]->ind, b[i]->num);
    digits.push_back(b[i]->num);
  }
  EXPECT_EQ(std::count(digits.begin(), digits.end(), c->num3), 1);
}

TEST(GateWide, AnswerButtonsKeepTheirRoomPlacesOnAWideScreen) {
  ParentsGame g(test::ShellOptions{.window_w = 800, .window_h = 1024});
  g.go(rm_menu);
  // Makes sure the wide window really shifts the view; without a shift the positions below would
  // prove nothing.
  ASSERT_LT(global.view_x, 0);
  captcha(tc::InstRef(), 14);
  g.step(3);
  int i = 0;
  g.world().for_each<obj_capBtn>([&](obj_capBtn& b) { EXPECT_DOUBLE_EQ(b.x, 104 + 120 * i++); });
  // Without this count the test would pass with no buttons at all, since the check above runs once
  // per button.
  EXPECT_EQ(i, 4);
}

TEST_F(Gate, ARightAnswerRunsTheSuccessEventAndReportsIt) {
  open(7);
  obj_capBtn* right = button_with(true);
  ASSERT_TRUE(right);
  g.press_button(*right);
  EXPECT_EQ(requester->heard, std::vector<int>{14});
  EXPECT_TRUE(gate_gone());
  EXPECT_EQ(g.calls(), std::vector<tc::FakeAnalytics::Call>{
                           test::event("other", R"({"pc_captcha":{"solve":"1"}})")});
}

TEST_F(Gate, AWrongAnswerReportsItAndClosesWithTheFailureEvent) {
  open(7);
  // Packs the question into one number to compare later: 3 + 5 becomes 351. The operands have one
  // digit each, so different questions give different numbers.
  const int first_question = gate()->num1 * 100 + gate()->num2 * 10 + gate()->adding;
  g.press_button(*button_with(false));
  EXPECT_EQ(requester->heard, std::vector<int>{7});
  EXPECT_TRUE(gate_gone());
  EXPECT_EQ(g.calls(), std::vector<tc::FakeAnalytics::Call>{
                           test::event("other", R"({"pc_captcha":{"solve":"0"}})")});

  // The next opening asks anew (over a few openings, the question changes).
  bool changed = false;
  // A new question may equal the first by chance, so up to five openings are tried before the test
  // fails.
  for (int i = 0; i < 5 && !changed; ++i) {
    captcha(requester, 14, 7);
    g.step();
    changed = gate()->num1 * 100 + gate()->num2 * 10 + gate()->adding != first_question;
    // Closes the gate with the event its close button sends, so that the next round opens a fresh
    // one.
    gate()->event_user(1);
    g.step();
  }
  EXPECT_TRUE(changed);
}

TEST_F(Gate, OnTheFirstRunEachAnswerIsReportedTwice) {
  // Replaces the run count of 2 that the fixture sets, under which an answer is reported once.
  global.run_count = 1;
  open();
  g.press_button(*button_with(false));
  EXPECT_EQ(g.calls(), (std::vector<tc::FakeAnalytics::Call>{
                           test::event("first", R"({"other":{"pc_captcha":{"solve":"0"}}})"),
                           test::event("other", R"({"pc_captcha":{"solve":"0"}})")}));
}

TEST_F(Gate, ClosingWithoutAnAnswerReportsNothingAndStopsTheVoice) {
  struct Way {
    const char* name;
    // Takes the fixture as a parameter, so the lambdas in the table need no captures.
    std::function<void(Gate&)> close;
  };
  const Way ways[] = {
      {"close button", [](Gate& t) { t.g.press_button(*t.gate()->istt); }},
      {"tap beside the gate", [](Gate& t) { t.g.press_at(40, 950); }},
      {"back key", [](Gate& t) { t.g.back(); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    open(7);
    snd_lfplay("parent_corner", 0);
    ASSERT_TRUE(voice_line_active());
    // Drops earlier reports, so the empty list below speaks for the closing alone.
    g.clear_calls();
    w.close(*this);
    g.step(12);  // a stopped line that never started is let go after its start countdown
    EXPECT_TRUE(gate_gone());
    // Each round's open makes a new requester, so only this round's event is in the list. Closing
    // sends the same failure event as a wrong answer but, unlike it, leaves no report.
    EXPECT_EQ(requester->heard, std::vector<int>{7});
    EXPECT_TRUE(g.calls().empty());
    EXPECT_FALSE(voice_line_active());
  }
}

TEST_F(Gate, ATapOnThePanelBetweenTheButtonsKeepsItOpen) {
  open();
  // This is halfway between the two middle buttons and well above their row at 582, but still on
  // the panel.
  g.press_at(284, 450);
  EXPECT_TRUE(gate());
  EXPECT_EQ(g.count<obj_capBtn>(), 4);
}

TEST_F(Gate, OneOpeningTakesOneAnswer) {
  open(7);
  obj_capBtn* right = button_with(true);
  obj_capBtn* wrong = button_with(false);
  // The place is copied now because the buttons may be gone once the first answer has been
  // stepped.
  const double wx = wrong->x, wy = wrong->y;
  g.press(0, right->x, right->y);
  g.step();
  g.press(1, wx, wy);  // a second finger while the first answer dips
  g.step(12);
  EXPECT_EQ(requester->heard, std::vector<int>{14});
  EXPECT_EQ(g.calls().size(), 1u);
}

}  // namespace
}  // namespace game

