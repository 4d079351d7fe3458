#pragma once
// A frame's drawing as the backend would receive it, kept so that a frame can be compared
// with the one before and sent to the backend only when its pixels are needed.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gfx/types.h"
#include "platform/gfx/view.h"

namespace tc {

// Where drawing goes and which drawing-space rectangle maps onto it.
struct TargetSpec {
  SurfaceId id = kNoSurface;  // kNoSurface is the window
  double left = 0, top = 0, right = 0, bottom = 0;
  // The rendered frame drawn straight into the window, its top-left at these window
  // pixels (counted from the top).
  bool direct = false;
  int window_x = 0, window_y = 0;
  bool operator==(const TargetSpec&) const = default;
};

// What a drawing call resolves to after handles and state are looked up.
struct SpriteQuad {
  PictureId picture = kNoPictureId;
  int frame = 0;
  int frame_width = 0;  // one frame of the picture's strip, pixels
  // Source rectangle in frame pixels.
  double src_x = 0, src_y = 0, src_w = 0, src_h = 0;
  // Corners in drawing space: top-left, top-right, bottom-right, bottom-left.
  Point corner[4];
  Colour colour = kWhite;
  double alpha = 1;
  bool operator==(const SpriteQuad&) const = default;
};

namespace draw_cmd {
struct Target {
  TargetSpec spec;
  bool operator==(const Target&) const = default;
};
struct State {
  Blend blend;
  Shader shader;
  bool operator==(const State&) const = default;
};
struct Uniform {
  Shader shader;
  // The name's number in uniform_names(): with no string inside, commands copy as plain
  // bytes, and frames are recorded at the cost of a copy.
  uint32_t name;
  float v[4];
  bool operator==(const Uniform&) const = default;
};
struct Clear {
  Colour colour;
  double alpha;
  bool operator==(const Clear&) const = default;
};
struct Quad {
  SpriteQuad quad;
  bool operator==(const Quad&) const = default;
};
struct SurfaceQuad {
  SurfaceId surface;
  // How often the surface had been drawn into when this was recorded: the same call on a
  // surface drawn into since shows other pixels.
  uint64_t version;
  SpriteQuad quad;
  // Reads the rendered frame between frames, so the last frame's pixels.
  bool last_frame = false;
  bool operator==(const SurfaceQuad&) const = default;
};
struct Triangles {
  Primitive kind;
  size_t first, count;  // range of the list's vertices
  PictureId texture;
  int frame, frame_width;
  bool operator==(const Triangles&) const = default;
};
// The frame drawn into the window is copied into its surface.
struct SyncFrame {
  bool operator==(const SyncFrame&) const = default;
};
}  // namespace draw_cmd

// Uniform names seen so far, each under one number for the life of the process.
uint32_t uniform_name_id(std::string_view name);
const std::string& uniform_name(uint32_t id);

using DrawCommand = std::variant<draw_cmd::Target, draw_cmd::State, draw_cmd::Uniform,
                                 draw_cmd::Clear, draw_cmd::Quad, draw_cmd::SurfaceQuad,
                                 draw_cmd::Triangles, draw_cmd::SyncFrame>;

static_assert(std::is_trivially_copyable_v<DrawCommand>);

struct DrawEntry {
  DrawCommand command;
  SurfaceId target = kNoSurface;  // where it draws
  // Aimed at the rendered frame or the window, rather than at a surface of the game's.
  bool frame_part = false;
  bool operator==(const DrawEntry&) const = default;
  // Sets where or how later calls draw (target, blend and shader, uniforms).
  bool sets_state() const;
};

// Drawing in the order it was asked for, and what was freed meanwhile: freed pictures and
// surfaces stay with the backend while a list that may use them is kept.
struct DrawList {
  std::vector<DrawEntry> entries;
  std::vector<uint8_t> sent;  // per entry: a drawing call that went to the backend
  std::vector<Vertex> vertices;
  std::vector<PictureId> freed_pictures;
  std::vector<SurfaceId> freed_surfaces;

  void add(DrawCommand c, SurfaceId target, bool frame_part);
  // Same drawing (what was freed and what was sent do not count).
  bool same_drawing(const DrawList& o) const;
  // Empties the list, keeping its storage for the next frame.
  void clear();
};

// Copies drawing calls from lists into one, each preceded by the state it was asked for
// in (target, blend and shader, uniforms), which is written only where it changes.
class DrawListCopier {
 public:
  explicit DrawListCopier(DrawList& into) : into_(into) {}
  // Walks `from` in order, following its state, and copies the entries keep() accepts.
  template <class Keep>
  void copy(const DrawList& from, Keep keep) {
    for (size_t k = 0; k < from.entries.size(); ++k) {
      const DrawEntry& e = from.entries[k];
      if (e.sets_state())
        follow(e);
      else if (keep(e, from.sent[k] != 0))
        append(e, from);
    }
  }

 private:
  void follow(const DrawEntry& e);
  void append(const DrawEntry& e, const DrawList& from);
  DrawList& into_;
  std::optional<DrawEntry> target_, state_, written_target_, written_state_;
  std::vector<DrawEntry> uniforms_, written_uniforms_;
};

}  // namespace tc
