/*
 * Records drawing commands in order, and copies chosen ones from list to list together with the
 * state they need. A copier holds two sets of state: what the source lists have set so far, and
 * what has been written to the destination. State commands update the first; when a drawing
 * command is kept, whatever differs is written ahead of it. Uniform names are turned into numbers
 * by a process-wide table, so a command holds no string.
 */
#include "platform/gfx/draw_list.h"

namespace tc {

bool DrawEntry::sets_state() const {
  return std::holds_alternative<draw_cmd::Target>(command) ||
         std::holds_alternative<draw_cmd::State>(command) ||
         std::holds_alternative<draw_cmd::Uniform>(command);
}

// entries and sent grow together, since DrawListCopier::copy reads sent by the entry's index.
void DrawList::add(DrawCommand c, SurfaceId target, bool frame_part) {
  entries.emplace_back(std::move(c), target, frame_part);
  sent.push_back(0);
}

bool DrawList::same_drawing(const DrawList& o) const {
  return entries == o.entries && vertices == o.vertices;
}

void DrawList::clear() {
  entries.clear();
  sent.clear();
  vertices.clear();
  freed_pictures.clear();
  freed_surfaces.clear();
}

namespace {
// A handful of names, all the shaders' uniforms; never shrinks. Drawing is single-threaded.
std::vector<std::string>& uniform_names() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

uint32_t uniform_name_id(std::string_view name) {
  std::vector<std::string>& names = uniform_names();
  for (uint32_t k = 0; k < names.size(); ++k)
    if (names[k] == name) return k;
  names.emplace_back(name);
  return static_cast<uint32_t>(names.size() - 1);
}

// Throws std::out_of_range for a number not handed out. The reference holds until a new name is
// added, which may move the strings.
const std::string& uniform_name(uint32_t id) { return uniform_names().at(id); }

namespace {
// The entry of the same shader's uniform of the same name, if any.
DrawEntry* uniform_slot(std::vector<DrawEntry>& v, const DrawEntry& e) {
  const auto& u = std::get<draw_cmd::Uniform>(e.command);
  for (DrawEntry& o : v) {
    const auto& w = std::get<draw_cmd::Uniform>(o.command);
    if (w.shader == u.shader && w.name == u.name) return &o;
  }
  return nullptr;
}
void put_uniform(std::vector<DrawEntry>& v, const DrawEntry& e) {
  if (DrawEntry* o = uniform_slot(v, e))
    *o = e;
  else
    v.push_back(e);
}
}  // namespace

void DrawListCopier::follow(const DrawEntry& e) {
  if (std::holds_alternative<draw_cmd::Target>(e.command))
    target_ = e;
  else if (std::holds_alternative<draw_cmd::State>(e.command))
    state_ = e;
  else
    put_uniform(uniforms_, e);
}

void DrawListCopier::append(const DrawEntry& e, const DrawList& from) {
  // State is written only once a kept entry needs it: of two targets in a row with nothing kept
  // between them, the second alone is written.
  if (target_ && target_ != written_target_) {
    into_.add(target_->command, target_->target, target_->frame_part);
    written_target_ = target_;
  }
  if (state_ && state_ != written_state_) {
    into_.add(state_->command, state_->target, state_->frame_part);
    written_state_ = state_;
  }
  for (const DrawEntry& u : uniforms_) {
    const DrawEntry* w = uniform_slot(written_uniforms_, u);
    if (w && *w == u) continue;
    into_.add(u.command, u.target, u.frame_part);
    put_uniform(written_uniforms_, u);
  }
  DrawCommand c = e.command;
  if (auto* t = std::get_if<draw_cmd::Triangles>(&c)) {
    // The range is shifted to where the vertices land: triangles at first 6 in `from`, copied into
    // a list already holding 30 vertices, get first 30.
    const size_t first = into_.vertices.size();
    into_.vertices.insert(into_.vertices.end(), from.vertices.begin() + t->first,
                          from.vertices.begin() + t->first + t->count);
    t->first = first;
  }
  into_.add(std::move(c), e.target, e.frame_part);
}

}  // namespace tc
