#pragma once
// The sounds of sound group 0 that several shorts play, named once for all of them.
namespace game {

inline constexpr const char* snd_right_answer = "snd_right_answer";  // a right answer
inline constexpr const char* snd_wrong_answer = "snd_wrong_answer";  // a wrong answer
inline constexpr const char* snd_short_tap = "snd_short_tap";        // a tap on a choice
// A dragged object gliding back to where it was picked up.
inline constexpr const char* snd_short_return = "snd_short_return";

}  // namespace game
