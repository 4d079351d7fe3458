// Posing, tracks, loop ends, events and slot colours of one skeleton, without a world.
#include "platform/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "tests/platform/skeleton/skeleton_fixture.h"

namespace {
using namespace tc;

// Pictures are numbered from 1 in the order they are asked for. The loader refers to locals of
// this function, so it may be called only while the parse is running.
SkeletonAsset arm(std::vector<std::string>* pictures = nullptr) {
  int next = 1;
  return parse_skeleton(test::kArmSkeleton, "arm.json", "shorts/test", [&](const std::string& p) {
    if (pictures) pictures->push_back(p);
    return next++;
  });
}

// Steps one frame at a time rather than in one jump, and returns the notices of all steps in the
// order they came.
std::vector<SkeletonNotice> run(Skeleton& s, int frames, double speed = 1) {
  std::vector<SkeletonNotice> out;
  for (int i = 0; i < frames; ++i) s.advance(speed, out);
  return out;
}

// Notices of other kinds, tracks and names are left out, so one mixed run can be counted several
// ways.
int ends(const std::vector<SkeletonNotice>& v, int track, const std::string& name) {
  int n = 0;
  for (const auto& e : v)
    if (e.kind == SkeletonNotice::End && e.track == track && e.name == name) ++n;
  return n;
}

TEST(SkeletonPose, BonesFollowTheKeysAtFixedFrames) {
  Skeleton s(arm());
  s.set_animation(0, "wave");
  struct Case {
    int frames;
    double hand_x, hand_y, hand_angle;
  };
  // The hand sits 20 along an arm that turns counter-clockwise on a y-down screen.
  const double h = 20 * std::sqrt(0.5);
  for (const Case& c : {Case{0, 30, 0, 0}, Case{5, 10 + h, -h, 45}, Case{10, 10, -20, 90},
                        Case{15, 10 + h, -h, 45}}) {
    s.set_frame(0, c.frames);
    BoneState b = s.bone("hand", {});
    SCOPED_TRACE(c.frames);
    EXPECT_TRUE(b.found);
    EXPECT_TRUE(approx_eq(b.x, c.hand_x)) << b.x;
    EXPECT_TRUE(approx_eq(b.y, c.hand_y)) << b.y;
    EXPECT_TRUE(approx_eq(b.angle, c.hand_angle)) << b.angle;
  }
}

// The placement scales first, then turns, then moves. With scales 2 and 3 the hand at (10, -20)
// lands at 100 + 20 = 120 and 200 - 60 = 140. A quarter turn takes (10, -20) to (-20, -10), hence
// (80, 190).
TEST(SkeletonPose, BonesUnderScaleMirrorAndAngle) {
  Skeleton s(arm());
  s.set_animation(0, "wave");
  s.set_frame(0, 10);  // hand at (10, -20) in the skeleton's own units
  struct Case {
    Placement at;
    double x, y, angle;
  };
  for (const Case& c : {
           Case{{100, 200, 1, 1, 0}, 110, 180, 90}, Case{{100, 200, 2, 3, 0}, 120, 140, 90},
           Case{{100, 200, -1, 1, 0}, 90, 180, 90},  // mirrored: x flips, the bone still points up
           Case{{100, 200, 1, -1, 0}, 110, 220, -90},  // flipped upside down
           Case{{100, 200, 1, 1, 90}, 80, 190, 180},   // the whole skeleton turned a quarter
       }) {
    BoneState b = s.bone("hand", c.at);
    SCOPED_TRACE(testing::Message() << c.at.xscale << "," << c.at.yscale << "," << c.at.angle);
    EXPECT_TRUE(approx_eq(b.x, c.x)) << b.x;
    EXPECT_TRUE(approx_eq(b.y, c.y)) << b.y;
    // Angles are compared modulo a full turn, so 270 and -90 count as the same direction.
    EXPECT_TRUE(approx_eq(std::remainder(b.angle - c.angle, 360), 0)) << b.angle;
  }
  // The arm points up, so its own x axis takes the vertical scale.
  BoneState scaled = s.bone("hand", {0, 0, 2, 3, 0});
  EXPECT_TRUE(approx_eq(scaled.scale_x, 3));
}

TEST(SkeletonPose, UnknownBoneLogsOnceAndGivesTheOrigin) {
  Skeleton s(arm());
  LogCapture cap;
  BoneState b = s.bone("tail", {5, 6, 1, 1, 0});
  // The second request for the same missing name must stay silent, since a game may ask in every
  // frame.
  s.bone("tail", {5, 6, 1, 1, 0});
  EXPECT_FALSE(b.found);
  EXPECT_EQ(b.x, 5);
  EXPECT_EQ(b.y, 6);
  EXPECT_EQ(cap.count("tail"), 1);
}

// Track 1 lies over track 0 channel by channel. "lift" keys the arm's rotation but no position, so
// the root's shift from "walk" shows through: 5 + 10 = 15.
TEST(SkeletonPose, LaterTracksOverrideOnlyTheChannelsTheyKey) {
  Skeleton s(arm());
  s.set_animation(0, "walk");
  s.set_frame(0, 5);           // root at x 5
  s.set_animation(1, "lift");  // arm held at 45
  BoneState arm_bone = s.bone("arm", {});
  EXPECT_TRUE(approx_eq(arm_bone.x, 15));
  EXPECT_TRUE(approx_eq(arm_bone.angle, 45));
  // Nothing keys the arm once the upper track is gone, so it drops back to its setup angle of 0
  // and does not keep the last 45.
  s.clear_track(1);
  EXPECT_TRUE(approx_eq(s.bone("arm", {}).angle, 0));
  EXPECT_EQ(s.animation(1), "");
}

// In 45 steps the 20-frame loop ends at steps 20 and 40 and the 8-frame one at 8, 16, 24, 32 and
// 40. Tracks need not be neighbours: 0 and 3 run with nothing between them.
TEST(SkeletonTracks, LoopEndsComeOncePerLoopWithTrackAndName) {
  Skeleton s(arm());
  s.set_animation(0, "wave");  // 20 frames
  s.set_animation(3, "lift");  // 8 frames
  std::vector<SkeletonNotice> got;
  // Keyed by step number with a count as value, so a doubled notice within one step would show as
  // 2.
  std::map<int, int> end_frames;
  for (int f = 1; f <= 45; ++f) {
    std::vector<SkeletonNotice> out;
    s.advance(1, out);
    for (auto& n : out)
      if (n.kind == SkeletonNotice::End && n.track == 0) end_frames[f]++;
    got.insert(got.end(), out.begin(), out.end());
  }
  EXPECT_EQ(ends(got, 0, "wave"), 2);
  EXPECT_EQ(ends(got, 3, "lift"), 5);
  EXPECT_EQ(end_frames, (std::map<int, int>{{20, 1}, {40, 1}}));
  EXPECT_TRUE(approx_eq(s.frame(0), 5));
}

TEST(SkeletonTracks, SpeedScalesHoldsAndStepsSeveralLoops) {
  Skeleton s(arm());
  s.set_animation(0, "walk");  // 10 frames
  // A track held at speed 0 sits on frame 0 without reporting an end, however many steps go by.
  EXPECT_EQ(ends(run(s, 10, 0), 0, "walk"), 0);
  EXPECT_EQ(s.frame(0), 0);
  EXPECT_EQ(ends(run(s, 10, 0.5), 0, "walk"), 0);
  EXPECT_TRUE(approx_eq(s.frame(0), 5));
  EXPECT_EQ(ends(run(s, 1, 25), 0, "walk"), 3);  // 5 + 25 = three loop ends, frame 0
  EXPECT_TRUE(approx_eq(s.frame(0), 0));
}

// Playing backwards, the end is reported on leaving frame 0, not on arriving there: 19 steps from
// frame 19 give none, and the next one wraps to 19 and gives one.
TEST(SkeletonTracks, BackwardsPlayEndsAtFrameZeroAndWraps) {
  Skeleton s(arm());
  s.set_animation(0, "wave");
  s.set_frame(0, s.frame_count(0) - 1);  // frame 19
  auto before = run(s, 19, -1);
  EXPECT_EQ(ends(before, 0, "wave"), 0);
  EXPECT_TRUE(approx_eq(s.frame(0), 0));
  auto at_end = run(s, 1, -1);
  EXPECT_EQ(ends(at_end, 0, "wave"), 1);
  EXPECT_TRUE(approx_eq(s.frame(0), 19));

  // Without looping, the track runs from 3 down to 0, reports one end, and then stays on frame 0
  // with its name still set.
  s.set_animation(1, "walk", /*loop=*/false);
  s.set_frame(1, 3);
  EXPECT_EQ(ends(run(s, 10, -1), 1, "walk"), 1);
  EXPECT_EQ(s.frame(1), 0);
  EXPECT_EQ(s.animation(1), "walk");
}

// The held frame is the last one of the animation, 10 - 1 = 9, and the steps after it report
// nothing more.
TEST(SkeletonTracks, NonLoopingHoldsOnItsLastFrameAfterOneEnd) {
  Skeleton s(arm());
  s.set_animation(0, "walk", false);
  EXPECT_EQ(ends(run(s, 30), 0, "walk"), 1);
  EXPECT_TRUE(approx_eq(s.frame(0), 9));
  // Setting the same animation again starts it over, so a second end can come after another 10
  // steps.
  s.set_animation(0, "walk", false);
  EXPECT_EQ(ends(run(s, 10), 0, "walk"), 1);
}

TEST(SkeletonTracks, EventsFireOncePerLoopInEitherDirection) {
  Skeleton s(arm());
  s.set_animation(2, "wave");
  std::vector<int> at;
  for (int f = 1; f <= 40; ++f) {
    std::vector<SkeletonNotice> out;
    s.advance(1, out);
    for (auto& n : out)
      if (n.kind == SkeletonNotice::Event) {
        EXPECT_EQ(n.name, "paint");
        EXPECT_EQ(n.track, 2);
        at.push_back(f);
      }
  }
  // The step from frame 5 to 6 passes the key at 5.
  EXPECT_EQ(at, (std::vector<int>{6, 26}));
  // Twenty steps back from frame 10 cover one whole loop and pass the key at 5 a single time,
  // although the track wraps on the way.
  s.set_frame(2, 10);
  auto back = run(s, 20, -1);
  int events = 0;
  for (auto& n : back) events += n.kind == SkeletonNotice::Event;
  EXPECT_EQ(events, 1);
  // Within one advance, the next loop's events come after the end of this one.
  s.set_frame(2, 19);
  std::vector<SkeletonNotice> big;
  // From frame 19 a jump of 8 crosses the end at 20 and goes on to frame 7 of the next loop, past
  // the key at 5.
  s.advance(8, big);
  ASSERT_EQ(big.size(), 2u);
  EXPECT_EQ(big[0].kind, SkeletonNotice::End);
  EXPECT_EQ(big[1].kind, SkeletonNotice::Event);
}

TEST(SkeletonTracks, FrameQueriesAndBadTracks) {
  Skeleton s(arm());
  LogCapture cap;
  s.set_animation(0, "wave");
  EXPECT_EQ(s.frame_count(0), 20);
  // A track with nothing on it has length 0, and so has a name the skeleton does not know when it
  // is only asked about.
  EXPECT_EQ(s.frame_count(5), 0);
  EXPECT_EQ(s.animation_length("lift"), 8);
  EXPECT_EQ(s.animation_length("nothing"), 0);
  s.set_frame(0, 25);  // wraps as if played there
  EXPECT_TRUE(approx_eq(s.frame(0), 5));
  s.set_frame(0, -1);
  EXPECT_TRUE(approx_eq(s.frame(0), 19));
  // Track numbers outside the allowed range are refused with one line each, and nothing is stored
  // under them.
  s.set_animation(8, "wave");
  s.set_animation(-1, "wave");
  EXPECT_EQ(cap.count("track"), 2);
  EXPECT_EQ(s.animation(8), "");
}

// An unknown name is played as an empty animation of 30 frames, so 60 steps give two ends and code
// waiting for the end still goes on.
TEST(SkeletonTracks, UnknownAnimationLogsAndStillEndsAfterThirtyFrames) {
  Skeleton s(arm());
  LogCapture cap;
  s.set_animation(0, "dance");
  EXPECT_EQ(cap.count("dance"), 1);
  EXPECT_EQ(s.animation(0), "dance");
  EXPECT_EQ(s.frame_count(0), 30);
  auto out = run(s, 60);
  EXPECT_EQ(ends(out, 0, "dance"), 2);
  EXPECT_TRUE(approx_eq(s.bone("arm", {}).angle, 0));  // the setup pose stands
}

TEST(SkeletonSlots, NamesInOrderAndColoursByNameOrPrefix) {
  Skeleton s(arm());
  EXPECT_EQ(s.slot_names(), (std::vector<std::string>{"slot1_1", "slot1_2", "slot2", "slot10"}));
  // The prefix is compared as plain text, with no regard to where the number stops, which is why
  // slot10 is taken along with the slot1 group.
  EXPECT_EQ(s.set_slot_colour_prefix("slot1", 0x00FF00), 3);  // slot1_1, slot1_2, slot10
  EXPECT_TRUE(s.set_slot_colour("slot2", 0x0000FF, 1));
  EXPECT_FALSE(s.set_slot_colour("slot3", 0x0000FF));
  EXPECT_EQ(s.slot_colour("slot1_2"), 0x00FF00);
  EXPECT_EQ(s.slot_colour("slot2"), 0x0000FF);
  EXPECT_EQ(s.slot_colour("nope"), std::nullopt);

  std::vector<SkeletonPiece> pieces;
  s.pieces({}, pieces);
  ASSERT_EQ(pieces.size(), 2u);  // the slots with an attachment, in slot order
  EXPECT_EQ(pieces[0].slot, 0);
  // The dot has colour 255 in the file; the colour set by the prefix call replaces it.
  EXPECT_EQ(pieces[1].colour, 0x00FF00);
}

TEST(SkeletonSlots, AnimatedColourAlphaAndAttachment) {
  Skeleton s(arm());
  s.set_animation(0, "lift");
  s.set_frame(0, 2);
  std::vector<SkeletonPiece> pieces;
  s.pieces({}, pieces);
  EXPECT_EQ(pieces.size(), 2u);  // "slot2" has no picture before frame 6
  s.set_frame(0, 6);
  pieces.clear();
  s.pieces({}, pieces);
  // At frame 6 "slot2" receives the box. Its alpha is 0 there, yet the piece is still listed, so
  // whoever reads the list must expect fully transparent pieces.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2].colour, 16711680);  // past the last key, its value holds
  EXPECT_EQ(pieces[2].alpha, 0);
  s.set_frame(0, 2);
  s.set_slot_colour("slot2", 0x123456, 0.5);
  pieces.clear();
  // Moving to another frame after the colour was set shows that the keyed colours do not write
  // over it.
  s.set_frame(0, 7);
  s.pieces({}, pieces);
  EXPECT_EQ(pieces[2].colour, 0x123456);  // the game's colour wins over the keyed one
}

// Colour is blended per channel: halfway between 0 and 255 is 127.5, which rounds up to 128, or
// 0x80, in all three.
TEST(SkeletonSlots, ColourBlendsBetweenKeys) {
  const char* text = R"({"bones": [{"name": "root"}],
    "attachments": [{"name": "a", "picture": "a.png", "width": 2, "height": 2}],
    "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
    "animations": [{"name": "fade", "duration": 10,
      "slots": {"s": [{"frame": 0, "colour": 0, "alpha": 0},
                      {"frame": 10, "colour": 16777215, "alpha": 1}]}}]})";
  Skeleton s(parse_skeleton(text, "t", "", [](const std::string&) { return 7; }));
  s.set_animation(0, "fade");
  s.set_frame(0, 5);
  std::vector<SkeletonPiece> p;
  s.pieces({}, p);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].colour, 0x808080);
  EXPECT_TRUE(approx_eq(p[0].alpha, 0.5));
}

TEST(SkeletonBounds, BoxCoversAttachmentsUnderPlacement) {
  Skeleton s(arm());
  // Setup pose: box 20x10 centred on the arm at (10, 0); dot 4x4 at (32, 0).
  auto b = s.bounds({});
  ASSERT_TRUE(b);
  // The box spans 0 to 20 across and -5 to 5 down. The dot hangs 2 beyond the hand at 30, so it
  // spans 30 to 34 and sets the right edge alone.
  EXPECT_TRUE(approx_eq(b->left, 0));
  EXPECT_TRUE(approx_eq(b->right, 34));
  EXPECT_TRUE(approx_eq(b->top, -5));
  EXPECT_TRUE(approx_eq(b->bottom, 5));
  auto m = s.bounds({100, 50, -2, 1, 0});
  ASSERT_TRUE(m);
  // Mirroring swaps the sides: 34 * -2 = -68 becomes the left edge and 0 the right, so left stays
  // below right under a negative scale.
  EXPECT_TRUE(approx_eq(m->left, 100 - 68));
  EXPECT_TRUE(approx_eq(m->right, 100));
  // With no pictures there is no box at all, rather than an empty one at the origin.
  Skeleton empty(fallback_skeleton());
  EXPECT_FALSE(empty.bounds({}));
}

}  // namespace
