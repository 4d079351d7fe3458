/*
 * Queues touch and key events on an Input, calls begin_frame to turn them into that frame's state,
 * and checks the edges, which last one frame, against the held state, which lasts until the
 * release. The script tests parse text into events, where a bad line gives an error and no events,
 * and then feed the events into an Input by frame number. A feed has to come before the
 * begin_frame of the same frame, or its events would miss that frame.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/script.h"

namespace {
using namespace tc;

TEST(InputEdges, PressMoveReleaseAcrossFrames) {
  Input in;
  in.queue_press(2, 10, 20);
  in.begin_frame();
  EXPECT_TRUE(in.pressed(2));
  EXPECT_TRUE(in.held(2));
  EXPECT_FALSE(in.pressed(0));
  in.queue_move(2, 15, 25);
  in.begin_frame();
  EXPECT_FALSE(in.pressed(2));
  EXPECT_EQ(in.x(2), 15);
  in.queue_release(2, 16, 26);
  in.begin_frame();
  EXPECT_TRUE(in.released(2));
  EXPECT_FALSE(in.held(2));
  EXPECT_EQ(in.y(2), 26);
  in.begin_frame();
  EXPECT_FALSE(in.released(2));
}

TEST(InputEdges, TapInsideOneFrameGivesBothEdgesAndBadDevicesAreIgnored) {
  Input in;
  in.queue_press(0, 1, 1);
  in.queue_release(0, 1, 1);
  // Device numbers beyond either end of the range, 7 and -1, have to be dropped without disturbing
  // device 0.
  in.queue_press(7, 1, 1);
  in.queue_press(-1, 1, 1);
  in.begin_frame();
  EXPECT_TRUE(in.pressed(0));
  EXPECT_TRUE(in.released(0));
  EXPECT_FALSE(in.held(0));
  EXPECT_FALSE(in.pressed(7));
}

TEST(InputEdges, ClearPrimaryForgetsDeviceZeroOnly) {
  Input in;
  in.queue_press(0, 1, 1);
  in.queue_press(1, 1, 1);
  in.begin_frame();
  // Clearing takes effect at once, within the current frame: device 0 loses both its press edge
  // and its held state, while device 1 keeps its press.
  in.clear_primary();
  EXPECT_FALSE(in.pressed(0));
  EXPECT_FALSE(in.held(0));
  EXPECT_TRUE(in.pressed(1));
  in.queue_release(0, 1, 1);  // lifting a cleared touch is no release
  in.begin_frame();
  EXPECT_FALSE(in.released(0));
}

TEST(InputKeys, DownUpEdgesAndHeld) {
  Input in;
  in.queue_key_down(kKeyBack);
  in.queue_key_down(kKeyBack);  // repeats are one press
  in.begin_frame();
  EXPECT_TRUE(in.key_pressed(kKeyBack));
  EXPECT_EQ(in.keys_pressed().size(), 1u);
  in.begin_frame();
  EXPECT_FALSE(in.key_pressed(kKeyBack));
  EXPECT_TRUE(in.key_held(kKeyBack));
  in.queue_key_up(kKeyBack);
  in.begin_frame();
  EXPECT_TRUE(in.key_released(kKeyBack));
  EXPECT_FALSE(in.key_held(kKeyBack));
}

TEST(InputScriptParse, AcceptsEveryFormAndRejectsBadLinesWithTheirNumber) {
  ScriptParse p = parse_input_script(
      "# a comment\n"
      "\n"
      "10 press 0 100 200\n"
      "11 move 0 110.5 210   # trailing comment\n"
      "12 release 0 110 210\n"
      "30 key back\n"
      "31 key space\n");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.events.size(), 5u);
  EXPECT_EQ(p.events[1].x, 110.5);
  EXPECT_EQ(p.events[3].key, kKeyBack);
  EXPECT_EQ(p.events[4].key, kKeySpace);

  struct Bad {
    const char* text;
    const char* why;
  };
  for (const Bad& b : {Bad{"x press 0 1 1", "line 1"}, Bad{"1 press 5 1 1", "device"},
                       Bad{"1 press 0 1", "expected"}, Bad{"1 jump 0 1 1", "unknown action"},
                       Bad{"1 key nosuchkey", "unknown key"}, Bad{"1 press 0 nan 1", "numbers"},
                       Bad{"\n\n-3 key back", "line 3"}, Bad{"1.5 key back", "whole"}}) {
    ScriptParse bad = parse_input_script(b.text);
    EXPECT_FALSE(bad.ok()) << b.text;
    EXPECT_NE(bad.error.find(b.why), std::string::npos) << b.text << " -> " << bad.error;
    EXPECT_TRUE(bad.events.empty());
  }
}

TEST(InputScriptPlay, EventsArriveInTheirFrameAndKeysLiftNextFrame) {
  // The text lists frame 2 before frame 1, so delivery must not depend on line order. A key line
  // is a press in its frame and a release in the next, which makes last_frame 3 here.
  InputScript s(parse_input_script("2 key back\n1 press 3 5 6\n").events);
  Input in;
  s.feed(in, 1);
  in.begin_frame();
  EXPECT_TRUE(in.pressed(3));
  s.feed(in, 2);
  in.begin_frame();
  EXPECT_TRUE(in.key_pressed(kKeyBack));
  s.feed(in, 3);
  in.begin_frame();
  EXPECT_TRUE(in.key_released(kKeyBack));
  EXPECT_EQ(s.last_frame(), 3u);
}

}  // namespace
