#pragma once
// The numbered text pictures `spr_text`: every label the game shows in the player's language,
// rendered from the text table. The services object's user event 2 rebuilds them.
#include <string>
#include <vector>

namespace game {

class obj_services;

inline constexpr int kTextSlotCount = 79;  // slots 0 to 78

enum class TextRenderer { plain, fitting };

struct TextSlot {
  int slot;
  const char* key;
  bool upper;
  TextRenderer renderer;
  int size;
  int style;         // a style code of the text-picture kit
  double width;      // maximum width, or box width
  double height;     // box height (fitting only)
};

// The listed slots, in slot order.
const std::vector<TextSlot>& text_slots();

// The text a slot shows with the table as last built: its key's text, upper-cased when asked.
std::string slot_text(const TextSlot& s);

// Builds the table for `current_mod` and renders every listed slot into `spr_text`, deleting
// whatever pictures the slots still held.
void render_text_pictures();

// Makes the services object's user event 2 render through render_text_pictures.
void install_text_pictures();

// User event 2 of the services object, when there is one.
void rebuild_text_pictures();

}  // namespace game
