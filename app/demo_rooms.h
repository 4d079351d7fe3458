#pragma once
// Two small rooms that prove the loop end to end until the game's own rooms exist.
namespace tc {
class World;
void add_demo_rooms(World& w);
inline constexpr int kDemoFirstRoom = 0;
}  // namespace tc
