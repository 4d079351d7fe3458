// The renderer's frame: the view, the draw phases, presenting, copies of the frame, and
// the record that decides which drawing reaches the backend.
#include <algorithm>
#include <cmath>

#include "platform/gfx/png.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"

namespace tc {
namespace {
// Gathers the call operators of several lambdas into one object, so that std::visit in execute()
// picks the lambda by command type. A command type without a lambda there does not compile.
template <class... F>
struct Visit : F... {
  using F::operator()...;
};
template <class... F>
Visit(F...) -> Visit<F...>;

// Target, State and Uniform only change how later drawing lands; whatever else there is counts as
// drawing, Clear included. note_drawing() raises a surface's version on this answer.
bool draws(const DrawCommand& c) {
  return !std::holds_alternative<draw_cmd::Target>(c) &&
         !std::holds_alternative<draw_cmd::State>(c) &&
         !std::holds_alternative<draw_cmd::Uniform>(c);
}
}  // namespace

void Renderer::set_view(const View& v) {
  view_ = v;
  view_.port_width = std::max(v.port_width, 1);
  view_.port_height = std::max(v.port_height, 1);
  // Written as !(x > 0) rather than x <= 0 so that a NaN size is replaced by 1 as well.
  if (!(view_.width > 0)) view_.width = 1;
  if (!(view_.height > 0)) view_.height = 1;
  view_set_ = true;
}

void Renderer::set_gui_size(double width, double height) {
  gui_w_ = width;
  gui_h_ = height;
}

// Until set_view() has been called, the view is taken afresh from the window at each call, so it
// follows a resize. A surface whose size still matches the port is kept; otherwise it is freed and
// created anew.
void Renderer::ensure_frame_surface() {
  if (!view_set_) {
    int w = std::max(window_width(), 1), h = std::max(window_height(), 1);
    view_ = View{0, 0, static_cast<double>(w), static_cast<double>(h), w, h};
  }
  if (surface_exists(frame_surface_) && surface_width(frame_surface_) == view_.port_width &&
      surface_height(frame_surface_) == view_.port_height) {
    return;
  }
  SurfaceId old = frame_surface_;
  frame_surface_ = kNoSurface;
  if (old != kNoSurface) free_surface(old);
  frame_surface_ = create_surface(view_.port_width, view_.port_height);
}

void Renderer::begin_frame(Colour clear_colour) {
  // Set before anything is emitted, because emit() reads it to tell whether the rendered frame
  // holds this frame's pixels or the last one's.
  in_frame_ = true;
  frame_kept_ = true;
  ensure_frame_surface();
  targets_.clear();
  set_shader(Shader::none);
  set_blend(Blend::Normal);
  frame_direct_ = auto_present_ && backend_direct_frame() && surface_exists(frame_surface_);
  // A 1280x720 port in a 1280x800 window gives bars. When drawing goes straight to the window,
  // they must be cleared here, while targets_ is still empty, since the final clear in
  // begin_post_draw() is passed over for such a frame.
  bool bars = view_.port_width != window_width() || view_.port_height != window_height();
  if (frame_direct_ && bars) {
    apply_target();
    clear(kBlack, 1);  // the bars
  }
  if (surface_exists(frame_surface_)) {
    // The target covers the view's rectangle as left, top, right, bottom: a 320x240 view at (100,
    // 50) gives 100, 50, 420, 290.
    targets_.push_back(
        {frame_surface_, view_.x, view_.y, view_.x + view_.width, view_.y + view_.height});
  }
  apply_target();
  clear(clear_colour, 1);
}

// Draws on into the same frame surface without clearing it, but with coordinates from 0, 0 up to
// the GUI size. Width and height fall back to the port size separately when not positive.
void Renderer::begin_gui() {
  targets_.clear();
  if (surface_exists(frame_surface_)) {
    double w = gui_w_ > 0 ? gui_w_ : view_.port_width;
    double h = gui_h_ > 0 ? gui_h_ : view_.port_height;
    targets_.push_back({frame_surface_, 0, 0, w, h});
  }
  apply_target();
  set_shader(Shader::none);
  set_blend(Blend::Normal);
}

void Renderer::begin_post_draw() {
  targets_.clear();
  set_shader(Shader::none);
  bool frame = surface_exists(frame_surface_);
  if (frame) ++frames_rendered_;
  // frame_direct_ was settled in begin_frame(), but auto_present_ may have changed since, so both
  // are tested again.
  if (frame_direct_ && auto_present_) {
    // Already on the window.
    apply_target();
    set_blend(Blend::Normal);
    return;
  }
  if (frame_direct_) {
    // Display was switched off during the frame: keep the frame for the game to draw.
    emit(draw_cmd::SyncFrame{});
    frame_direct_ = false;
  }
  apply_target();
  clear(kBlack, 1);
  if (frame && auto_present_) {
    ViewTransform t = view_transform();
    // The frame goes down with Blend::Copy over the black just cleared, and floor puts it on whole
    // pixels: an offset of 10.5 becomes 10.
    set_blend(Blend::Copy);
    draw_surface(frame_surface_, std::floor(t.offset_x()), std::floor(t.offset_y()));
  }
  set_blend(Blend::Normal);
}

void Renderer::present() {
  // A frame drawn straight to the window remains available afterwards only if keep_frame_ asked
  // for it; frame_to_picture() checks this between frames.
  frame_kept_ = !frame_direct_ || keep_frame_;
  in_frame_ = false;
  if (policy_ == FramePolicy::every_frame) {
    // The window is read before backend_present(), as its back buffer is undefined afterwards.
    if (keep_presented_) last_presented_ = backend_read_window();
    backend_present();
    ++frames_drawn_;
    return;
  }
  // frame_wanted_ means that send() has already let part of this frame through, so the rest has to
  // follow. Under on_change the frame is otherwise drawn only if its record differs from the
  // previous one.
  const bool draw = frame_wanted_ || keep_presented_ || redraw_ ||
                    (policy_ == FramePolicy::on_change && !current_.same_drawing(previous_));
  if (draw) {
    send(true);
    if (keep_presented_) last_presented_ = backend_read_window();
    backend_present();
    ++frames_drawn_;
  } else {
    ++frames_skipped_;
  }
  // A frame left out under on_change is the one the window shows already.
  previous_drawn_ = draw || policy_ == FramePolicy::on_change;
  // Must come before the swap and clear below: it saves the unsent drawing into surfaces, which
  // the next frames may still read.
  carry_over();
  // Ids in the previous list's freed lists are let go only now, because redraw_last_frame() could
  // replay that list until this point.
  release(previous_);
  // What a forgotten cut kept goes with this frame's record.
  forget_released_cuts();
  std::swap(previous_, current_);
  current_.clear();
  frame_wanted_ = redraw_ = false;
  // The next list starts from the state this one ended in.
  apply_target();
  emit(draw_cmd::State{blend_, shader_});
}

Image Renderer::read_window() {
  if (policy_ != FramePolicy::every_frame) {
    if (in_frame_) {
      send(true);
    } else {
      // Between frames the window's pixels are the last frame's, drawn again from its
      // record: after presenting, a window's back buffer holds nothing defined.
      redraw_last_frame();
    }
  }
  return backend_read_window();
}

bool Renderer::write_screenshot(const std::string& path) {
  const bool kept = !last_presented_.empty() &&
                    (keep_presented_ || policy_ == FramePolicy::every_frame);
  Image img = kept ? last_presented_ : read_window();
  if (!write_png(path, img)) {
    debug_log("screenshot: cannot write \"" + path + "\"");
    return false;
  }
  return true;
}

// Copies the frame over a background in a temporary surface and cuts the picture from that.
// Returns kNoPictureId if no frame was rendered or kept, or if the surface cannot be created. The
// blend and shader in force are put back at the end.
PictureId Renderer::frame_to_picture(Colour background, int xorigin, int yorigin) {
  if (!frame_rendered() || !surface_exists(frame_surface_)) return kNoPictureId;
  if (!in_frame_ && !frame_kept_) {
    debug_log("frame: the last frame was shown and not kept; nothing to copy");
    return kNoPictureId;
  }
  int w = surface_width(frame_surface_), h = surface_height(frame_surface_);
  SurfaceId tmp = create_surface(w, h);
  if (tmp == kNoSurface) return kNoPictureId;
  Blend saved_blend = blend_;
  Shader saved_shader = shader_;
  set_target(tmp);
  clear(background, 1);
  set_shader(Shader::none);
  set_blend(Blend::CopyKeepAlpha);
  draw_surface(frame_surface_, 0, 0);
  reset_target();
  PictureId pic = picture_from_surface(tmp, 0, 0, w, h, xorigin, yorigin);
  // The surface may be freed while the cut is still waiting: release() hands a surface that a
  // waiting cut uses to that cut instead of the backend.
  free_surface(tmp);
  set_blend(saved_blend);
  set_shader(saved_shader);
  return pic;
}

// ---- the record ----

namespace {
// Unshown drawing into surfaces beyond this many calls is sent, so memory stays bounded
// for a surface drawn into every frame and never shown or cleared.
constexpr size_t kBacklogLimit = 1 << 16;

bool has(const std::vector<SurfaceId>& v, SurfaceId s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

// Sends all waiting drawing before switching, while the pictures and surfaces it uses still exist.
// Going to every_frame then drops the records, and previous_drawn_ is set so that
// draw_last_frame() does not try to replay an empty list.
void Renderer::set_frame_policy(FramePolicy p) {
  if (p == policy_) return;
  send_all();
  if (p == FramePolicy::every_frame) {
    make_all_pixels();
    release(previous_);
    previous_.clear();
    release(current_);
    current_.clear();
    backlog_.clear();
    previous_drawn_ = true;
  }
  policy_ = p;
  // Every list starts from the state it is sent in, as present() starts the next one.
  if (p != FramePolicy::every_frame) {
    // Runs after policy_ has changed, so that emit() records these commands rather than executing
    // them.
    apply_target();
    emit(draw_cmd::State{blend_, shader_});
  }
}

// Returns whether the current target is the window or the rendered frame. Drawing on another
// surface raises that surface's version instead.
bool Renderer::note_drawing(bool drawing) {
  const bool frame_part = target_id_ == kNoSurface || target_id_ == frame_surface_;
  if (drawing && !frame_part) {
    auto it = surfaces_.find(target_id_);
    if (it != surfaces_.end()) ++it->second.version;
  }
  return frame_part;
}

// Single entry for commands: executes them at once under every_frame, otherwise adds them to
// current_. The target id is updated first, so a Target command is filed under the target it sets.
void Renderer::emit(DrawCommand c) {
  if (const auto* t = std::get_if<draw_cmd::Target>(&c)) target_id_ = t->spec.id;
  const bool frame_part =
      std::holds_alternative<draw_cmd::SyncFrame>(c) || note_drawing(draws(c));
  if (auto* q = std::get_if<draw_cmd::SurfaceQuad>(&c); q && q->surface == frame_surface_) {
    // Between frames the rendered frame holds the last frame's pixels.
    q->last_frame = !in_frame_;
    // Drawing the old frame into another surface needs its pixels now, and a skipped frame never
    // produced them. needed_for() relies on this when it passes over quads marked last_frame.
    if (q->last_frame && !frame_part && policy_ != FramePolicy::every_frame) draw_last_frame();
  }
  if (policy_ == FramePolicy::every_frame) {
    execute(DrawEntry{std::move(c), target_id_, frame_part}, current_);
    return;
  }
  // A clear makes earlier unsent drawing on the surface pointless. This comes before add(), or the
  // clear itself would be marked as done.
  if (!frame_part && std::holds_alternative<draw_cmd::Clear>(c)) forget_drawing_on(target_id_);
  current_.add(std::move(c), target_id_, frame_part);
}

// Recorded vertices share one array per list, and the command keeps a position and a count: with 6
// vertices stored, a batch of 4 gets first 6 and count 4. Under every_frame the span goes straight
// to the backend, so note_drawing() has to be called here.
void Renderer::emit_triangles(Primitive kind, std::span<const Vertex> v, PictureId tex,
                              int frame) {
  const int frame_width = tex != kNoPictureId ? picture_width(tex) : 0;
  if (policy_ == FramePolicy::every_frame) {
    note_drawing(true);
    backend_triangles(kind, v, tex, frame, frame_width);
    return;
  }
  const size_t first = current_.vertices.size();
  current_.vertices.insert(current_.vertices.end(), v.begin(), v.end());
  emit(draw_cmd::Triangles{kind, first, v.size(), tex, frame, frame_width});
}

// Runs one command on the backend. The list must be the one the entry belongs to, since triangles
// index its vertices. Pictures whose pixels are still unmade are made just before they are drawn.
void Renderer::execute(const DrawEntry& e, const DrawList& list) {
  std::visit(Visit{
                 [&](const draw_cmd::Target& t) { backend_target(t.spec); },
                 [&](const draw_cmd::State& s) { backend_state(s.blend, s.shader); },
                 [&](const draw_cmd::Uniform& u) { backend_uniform(u.shader, uniform_name(u.name), u.v); },
                 [&](const draw_cmd::Clear& c) { backend_clear(c.colour, c.alpha); },
                 [&](const draw_cmd::Quad& q) {
                   make_pixels(q.quad.picture);
                   backend_quad(q.quad);
                 },
                 [&](const draw_cmd::SurfaceQuad& q) { backend_surface_quad(q.surface, q.quad); },
                 [&](const draw_cmd::Triangles& t) {
                   make_pixels(t.texture);
                   backend_triangles(
                       t.kind, std::span<const Vertex>(list.vertices).subspan(t.first, t.count),
                       t.texture, t.frame, t.frame_width);
                 },
                 [&](const draw_cmd::SyncFrame&) { backend_sync_frame(); },
             },
             e.command);
}

// Ignores the sent marks, unlike send(), so a list can be drawn again. State entries run even for
// Part::frame, so that each drawing meets its own target and blend.
void Renderer::replay(const DrawList& list, Part part) {
  make_pixels_for(list, [&](size_t k) { return part == Part::all || list.entries[k].frame_part; });
  for (const DrawEntry& e : list.entries)
    if (part == Part::all || e.sets_state() || e.frame_part) execute(e, list);
}

// Collects the unmade pictures that the chosen entries show and makes them in one call, ahead of
// the drawing. sends(k) tells whether entry k is going to be executed.
template <class Sends>
void Renderer::make_pixels_for(const DrawList& list, Sends sends) {
  if (unmade_.empty()) return;
  std::vector<PictureId> ids;
  for (size_t k = 0; k < list.entries.size(); ++k) {
    const DrawCommand& c = list.entries[k].command;
    PictureId id = kNoPictureId;
    if (const auto* q = std::get_if<draw_cmd::Quad>(&c))
      id = q->quad.picture;
    else if (const auto* t = std::get_if<draw_cmd::Triangles>(&c))
      id = t->texture;
    if (id != kNoPictureId && unmade_.count(id) && sends(k)) ids.push_back(id);
  }
  make_pixels(ids);
}

bool Renderer::Needed::operator()(const DrawEntry& e) const {
  return e.frame_part ? frame : has(surfaces, e.target);
}

// Works out which targets must be brought up to date, repeating until nothing is added. Say A is
// needed and the list holds "C into B", then "B into A": the first pass skips the former and adds
// B, the second adds C, the third adds nothing and ends the loop.
Renderer::Needed Renderer::needed_for(bool with_frame, std::vector<SurfaceId> need) const {
  Needed n{with_frame || frame_wanted_, std::move(need)};
  // Whatever the needed drawing reads is needed too.
  for (bool grew = true; grew;) {
    grew = false;
    for (const DrawList* l : {&backlog_, &current_}) {
      for (size_t k = 0; k < l->entries.size(); ++k) {
        const DrawEntry& e = l->entries[k];
        if (l->sent[k] || e.sets_state() || !n(e)) continue;
        const auto* q = std::get_if<draw_cmd::SurfaceQuad>(&e.command);
        if (!q) continue;
        if (q->surface == frame_surface_) {
          if (!q->last_frame && !n.frame) n.frame = grew = true;
        } else if (!has(n.surfaces, q->surface)) {
          n.surfaces.push_back(q->surface);
          grew = true;
        }
      }
    }
  }
  return n;
}

// Executes the unsent drawing that the frame or the given surfaces depend on, and marks it sent.
// Waiting cuts go first, because they took older drawing out of these lists; then the backlog,
// which is older than current_.
void Renderer::send(bool with_frame, std::vector<SurfaceId> need) {
  if (policy_ == FramePolicy::every_frame) return;
  make_cuts();
  const Needed needed = needed_for(with_frame, std::move(need));
  // Stays set until present(), which then has to draw the whole frame.
  if (needed.frame) frame_wanted_ = true;
  for (const DrawList* l : {&backlog_, &current_})
    make_pixels_for(*l, [&](size_t k) { return !l->sent[k] && needed(l->entries[k]); });
  for (DrawList* l : {&backlog_, &current_}) {
    for (size_t k = 0; k < l->entries.size(); ++k) {
      const DrawEntry& e = l->entries[k];
      // State is executed again on each pass, sent or not, because an earlier send has left the
      // backend in a later state than this point of the list.
      if (e.sets_state()) {
        execute(e, *l);
      } else if (!l->sent[k] && needed(e)) {
        execute(e, *l);
        l->sent[k] = 1;
      }
    }
  }
}

void Renderer::send_all() {
  make_cuts();
  for (const DrawList* l : {&backlog_, &current_})
    make_pixels_for(*l, [&](size_t k) { return !l->sent[k]; });
  for (DrawList* l : {&backlog_, &current_}) {
    for (size_t k = 0; k < l->entries.size(); ++k) {
      if (l->entries[k].sets_state() || !l->sent[k]) execute(l->entries[k], *l);
      l->sent[k] = 1;
    }
  }
}

// Marks drawing on the surface as sent without executing it. If it was drawn, shown by a quad
// still unsent and then cleared, nothing is dropped, as that quad needs the old pixels.
void Renderer::forget_drawing_on(SurfaceId s) {
  // Only while nothing waiting to be sent reads the surface's present pixels.
  for (const DrawList* l : {&backlog_, &current_}) {
    for (size_t k = 0; k < l->entries.size(); ++k) {
      const auto* q = std::get_if<draw_cmd::SurfaceQuad>(&l->entries[k].command);
      if (q && q->surface == s && !l->sent[k]) return;
    }
  }
  for (DrawList* l : {&backlog_, &current_})
    for (size_t k = 0; k < l->entries.size(); ++k)
      if (l->entries[k].target == s && !l->entries[k].sets_state()) l->sent[k] = 1;
}

// Rebuilds the backlog from unsent drawing whose surface still exists. Drawing that is part of the
// frame stays behind in the frame's own record. Above 65536 entries everything is sent and the
// backlog starts empty.
void Renderer::carry_over() {
  spare_.clear();
  DrawListCopier copier(spare_);
  auto keep = [this](const DrawEntry& e, bool sent) {
    return !sent && !e.frame_part && surfaces_.count(e.target) != 0;
  };
  copier.copy(backlog_, keep);
  copier.copy(current_, keep);
  std::swap(backlog_, spare_);
  if (backlog_.entries.size() > kBacklogLimit) {
    send_all();
    backlog_.clear();
  }
}

// Lists only what the frame reads directly; needed_for() follows the surfaces those read in turn.
std::vector<SurfaceId> Renderer::surfaces_read_by_frame(const DrawList& list) const {
  std::vector<SurfaceId> read;
  for (const DrawEntry& e : list.entries) {
    const auto* q = std::get_if<draw_cmd::SurfaceQuad>(&e.command);
    if (q && e.frame_part && q->surface != frame_surface_ && !has(read, q->surface))
      read.push_back(q->surface);
  }
  return read;
}

// Surfaces the frame shows are brought up to date first, then its own drawing is replayed from the
// record.
void Renderer::redraw_last_frame() {
  send(false, surfaces_read_by_frame(previous_));
  replay(previous_, Part::frame);
  previous_drawn_ = true;
}

void Renderer::draw_last_frame() {
  if (previous_drawn_) return;
  redraw_last_frame();
  // A frame drawn straight into the window reaches its surface through this copy.
  backend_sync_frame();
}

// Frees on the backend what no waiting cut needs. If two cuts use picture 7, it is handed to the
// later one and freed once that cut has been made. A picture still waiting to be cut has nothing
// on the backend to free.
void Renderer::release(DrawList& list) {
  for (PictureId id : list.freed_pictures) {
    if (PendingCut* c = cut_using_picture(id)) {
      c->drawing.freed_pictures.push_back(id);
    } else if (PendingCut* own = cut_making(id)) {
      own->released = true;  // nothing can show it any more: it need never be made
    } else {
      backend_free_picture(id);
    }
  }
  for (SurfaceId id : list.freed_surfaces) {
    if (PendingCut* c = cut_using_surface(id))
      c->drawing.freed_surfaces.push_back(id);
    else
      backend_free_surface(id);
  }
  list.freed_pictures.clear();
  list.freed_surfaces.clear();
}

// ---- cuts waiting for their pixels ----

bool Renderer::PendingCut::uses_picture(PictureId id) const {
  // Relies on defer_cut() having sorted the ids.
  return std::binary_search(pictures.begin(), pictures.end(), id);
}
bool Renderer::PendingCut::uses_surface(SurfaceId id) const {
  // The source counts even when the cut holds no drawing for it, since its pixels are read when
  // the picture is made.
  return id == source || std::binary_search(surfaces.begin(), surfaces.end(), id);
}

Renderer::PendingCut* Renderer::cut_using_picture(PictureId id) {
  // The last cut to use it is the last to need it.
  for (auto it = cuts_.rbegin(); it != cuts_.rend(); ++it)
    if (it->uses_picture(id)) return &*it;
  return nullptr;
}

Renderer::PendingCut* Renderer::cut_making(PictureId id) {
  for (PendingCut& c : cuts_)
    if (c.picture == id) return &c;
  return nullptr;
}

Renderer::PendingCut* Renderer::cut_using_surface(SurfaceId id) {
  for (auto it = cuts_.rbegin(); it != cuts_.rend(); ++it)
    if (it->uses_surface(id)) return &*it;
  return nullptr;
}

// Puts off making a picture from a surface by moving the unsent drawing it depends on into a
// PendingCut. Returns false, with nothing changed, when the cut cannot wait.
bool Renderer::defer_cut(PictureId id, SurfaceId s, int x, int y, int width, int height) {
  // A frame that will be drawn anyway draws the cut's drawing with it; the last frame's
  // record goes with the next frame.
  if (policy_ != FramePolicy::on_demand || frame_wanted_ || keep_presented_) return false;
  if (s == frame_surface_ && !in_frame_) return false;
  const bool frame = s == frame_surface_;
  const Needed needed = needed_for(frame, frame ? std::vector<SurfaceId>{} : std::vector{s});
  PendingCut cut{id, s, x, y, width, height, {}, {}, {}, {}};
  DrawListCopier copier(cut.drawing);
  for (DrawList* l : {&backlog_, &current_}) {
    copier.copy(*l, [&](const DrawEntry& e, bool sent) { return !sent && needed(e); });
    // The cut now owns this drawing; marking it sent keeps send() from executing it a second time.
    for (size_t k = 0; k < l->entries.size(); ++k)
      if (!l->entries[k].sets_state() && needed(l->entries[k])) l->sent[k] = 1;
  }
  for (const DrawEntry& e : cut.drawing.entries) {
    if (e.sets_state()) continue;
    cut.surfaces.push_back(e.target);
    if (const auto* q = std::get_if<draw_cmd::Quad>(&e.command))
      cut.pictures.push_back(q->quad.picture);
    else if (const auto* t = std::get_if<draw_cmd::Triangles>(&e.command))
      cut.pictures.push_back(t->texture);
    else if (const auto* q = std::get_if<draw_cmd::SurfaceQuad>(&e.command))
      cut.surfaces.push_back(q->surface);
  }
  // Sorted for the binary searches in uses_picture() and uses_surface(), with duplicates removed.
  for (auto* v : {&cut.pictures, &cut.surfaces}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  cuts_.push_back(std::move(cut));
  return true;
}

// Makes the cuts oldest first, since a later one may show a picture or surface that an earlier one
// fills.
void Renderer::make_cuts() {
  if (cuts_.empty()) return;
  // Pictures the game freed unmade are made for whichever cut first shows them.
  std::vector<PictureId> freed_unmade;
  for (PendingCut& c : cuts_) {
    for (auto& [pid, u] : c.unmade) {
      freed_unmade.push_back(pid);
      unmade_.emplace(pid, std::move(u));
    }
    c.unmade.clear();
  }
  while (!cuts_.empty()) {
    // Taken out of cuts_ before release() below, which would otherwise find this cut as a user and
    // hand its freed ids back to it.
    PendingCut cut = std::move(cuts_.front());
    cuts_.erase(cuts_.begin());
    make_pixels_for(cut.drawing, [](size_t) { return true; });
    for (const DrawEntry& e : cut.drawing.entries) execute(e, cut.drawing);
    // A released cut still executes its drawing, as its surfaces may be read later, but no picture
    // is made.
    if (!cut.released)
      backend_picture_from_surface(cut.picture, cut.source, cut.x, cut.y, cut.width, cut.height);
    release(cut.drawing);
  }
  // The game has already freed these pictures, so any that were not shown must not linger in
  // unmade_.
  for (PictureId pid : freed_unmade) unmade_.erase(pid);
}

void Renderer::forget_released_cuts() {
  for (size_t i = 0; i < cuts_.size();) {
    const PendingCut& c = cuts_[i];
    // Once freed and out of every kept record, its drawing must still come only where a
    // surface it draws into lives on (the rendered frame is drawn again from its record),
    // or where a later cut shows that surface.
    bool forget = c.released;
    for (SurfaceId s : c.surfaces) {
      if (!forget) break;
      // A living surface other than the rendered frame still needs this drawing, so the cut has to
      // stay.
      if (s != frame_surface_ && surfaces_.count(s) != 0) forget = false;
      for (size_t j = i + 1; j < cuts_.size() && forget; ++j)
        if (cuts_[j].uses_surface(s)) forget = false;
    }
    if (!forget) {
      ++i;
      continue;
    }
    // What it kept for the backend goes as everything freed goes.
    PendingCut gone = std::move(cuts_[i]);
    // The next cut slides into position i, so i is not advanced. Erasing first also keeps
    // cut_using_picture() below from finding the cut being dropped.
    cuts_.erase(cuts_.begin() + static_cast<std::ptrdiff_t>(i));
    // Added to the list in progress, so present() releases them one frame later.
    for (PictureId p : gone.drawing.freed_pictures) current_.freed_pictures.push_back(p);
    for (SurfaceId s : gone.drawing.freed_surfaces) current_.freed_surfaces.push_back(s);
    // Unmade pixels pass to the last remaining cut that shows the picture; with none left they are
    // dropped.
    for (auto& [pid, u] : gone.unmade)
      if (PendingCut* other = cut_using_picture(pid)) other->unmade.emplace(pid, std::move(u));
  }
}

}  // namespace tc
