#pragma once
// The alarm and user-event slots of the mini-game framework, named once: those through which
// the framework's objects and a short's own objects drive the controller, and those of the
// framework's objects themselves.
namespace game {

// ---- the controller's alarms ----
inline constexpr int kAlarmTaskStart = 8;  // the hand: the intro line and its gesture loop ended
inline constexpr int kAlarmIntro = 9;      // the canvas (short 8: the dog), after the opening
inline constexpr int kAlarmIdleHint = 10;  // the idle-hint timer
inline constexpr int kAlarmCloseNow = 11;  // the automatic end mode: close the canvas at once

// ---- the controller's user events ----
inline constexpr int kUserAnswerYes = 0;      // an answer button with `correct` 1
inline constexpr int kUserAnswerNo = 1;       // an answer button with `correct` 0
inline constexpr int kUserGameOver = 2;       // the short's objects: the game is decided
inline constexpr int kUserTaskLineEnded = 3;  // the task line's voice callback

// ---- the framework's objects ----
inline constexpr int kHandUserGlide = 0;      // the hint hand starts its drag gesture's path
inline constexpr int kHandUserLineEnded = 1;  // the hint hand's line has ended (voice callback)
inline constexpr int kBearUserComeIn = 0;     // the bear takes its side and starts talking
inline constexpr int kBearAlarmWave = 10;     // the talking bear's next sound wave
inline constexpr int kCanvasAlarmOpen = 0;    // the canvas (or shutters) begins to open
inline constexpr int kCanvasUserClosed = 1;   // the canvas has closed: on to the next room
inline constexpr int kWinEndUserLeave = 1;    // the colours animation plays out and goes

}  // namespace game
