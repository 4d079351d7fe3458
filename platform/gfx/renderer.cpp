/*
 * Keeps the tables of pictures, surfaces, fonts and targets that do not depend on a backend, and
 * turns drawing calls into commands passed to emit. Sprites and text end as quads, shapes as
 * triangles. A picture gets its id and size first and its pixels from the backend; under the
 * every_frame policy both happen at once, otherwise files are decoded later by make_pixels and
 * frees are queued in the current record. Text is rendered once into a cached picture. The end of
 * the file holds the process-wide current renderer, which is borrowed and not owned.
 */
#include "platform/gfx/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/gfx/null_renderer.h"
#include "platform/gfx/png.h"
#include "platform/gfx/text_raster.h"
#include "platform/runtime/log.h"

namespace tc {
namespace {
constexpr double kPi = 3.14159265358979323846;
// draw_text keeps at most this many rendered strings before starting afresh.
constexpr size_t kTextCacheLimit = 256;

Renderer* g_current = nullptr;

// One counter for the whole process, so serials differ even between renderers; the first one given
// out is 1.
uint64_t next_picture_serial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

// Cosine and sine at 2 pi i / segments for i = 0..segments; circles of the same segment
// count (most are) share one table, so a circle costs no trigonometry.
const std::vector<Point>& unit_circle(int segments) {
  // One table is kept, for the last count asked for. The returned reference shows other points
  // once a call with a different count refills it.
  static std::vector<Point> table;
  static int made_for = 0;
  if (made_for != segments) {
    // The extra entry repeats the starting angle, so callers can read point i + 1 of the last
    // segment without wrapping.
    table.resize(segments + 1);
    for (int i = 0; i <= segments; ++i) {
      const double t = 2 * kPi * i / segments;
      table[i] = {std::cos(t), std::sin(t)};
    }
    made_for = segments;
  }
  return table;
}

// Rounds down and wraps both ways: with 4 frames, 5.7 becomes 5 and then 1, and -1 becomes 3. NaN
// and infinity give frame 0.
int wrap_frame(double frame, int frames) {
  if (frames <= 1) return 0;
  double f = std::floor(frame);
  if (!std::isfinite(f)) return 0;
  // fmod comes before the cast so that a huge frame number is already small when it becomes an
  // integer.
  long long i = static_cast<long long>(std::fmod(f, frames));
  if (i < 0) i += frames;
  return static_cast<int>(i);
}
}  // namespace

// Font 0 exists from the start, so font_ has something to index before any create_font; asking for
// size 16 without bold returns this entry.
Renderer::Renderer() { fonts_.push_back({16, false}); }

Renderer::~Renderer() {
  // Another renderer may be current by now, and that one must stay.
  if (g_current == this) g_current = nullptr;
}

// The functions that free or change a picture refuse this id, so the checker remains usable for
// the renderer's whole life.
void Renderer::init_common() { fallback_ = create_picture(fallback_image()); }

// ---- pictures ----

template <class Read>
bool Renderer::read_picture_file(std::string_view file, Read read) const {
  // The path check and the logging are shared by decoding and size reading; the read callback does
  // the actual work and puts its reason in why when it fails.
  std::string path;
  if (!join_files_path(files_root_, file, path)) {
    debug_log("picture: refused path \"" + std::string(file) + "\"");
    return false;
  }
  std::string why;
  if (!read(path, why)) {
    debug_log("picture: cannot load \"" + std::string(file) + "\": " + why);
    return false;
  }
  return true;
}

bool Renderer::decode_picture(std::string_view file, Image& out) const {
  return read_picture_file(file, [&](const std::string& path, std::string& why) {
    return decode_image_file(path, out, why);
  });
}

bool Renderer::picture_file_size(std::string_view file, int& width, int& height) const {
  return read_picture_file(file, [&](const std::string& path, std::string& why) {
    return read_image_size(path, width, height, why);
  });
}

PictureId Renderer::load_picture(std::string_view file, int frames) {
  // Guards the divisions by frames below against zero and negative counts.
  frames = std::max(frames, 1);
  auto narrow = [&] {
    debug_log("picture: \"" + std::string(file) + "\" is narrower than its frame count");
    return kNoPictureId;
  };
  // Unless every frame is drawn, only the size is read now and decoding waits for make_pixels. The
  // maker owns a copy of the name, since the caller's view may be gone by the time it runs.
  if (policy_ != FramePolicy::every_frame) {
    int w = 0, h = 0;
    if (!picture_file_size(file, w, h)) return kNoPictureId;
    // Integer division: a strip 100 wide with 3 frames gives frames of 33 and leaves one column
    // over, while a strip 2 wide with 3 frames gives 0 and is refused.
    if (w / frames < 1) return narrow();
    return create_picture_later(w, h, frames, [this, name = std::string(file)](Image& out) {
      return decode_picture(name, out);
    });
  }
  Image img;
  if (!decode_picture(file, img)) return kNoPictureId;
  if (img.width / frames < 1) return narrow();
  return create_picture(img, frames);
}

PictureId Renderer::load_picture_or_fallback(std::string_view file, int frames) {
  PictureId id = load_picture(file, frames);
  return id == kNoPictureId ? fallback_ : id;
}

// Takes the size of the whole strip but stores that of one frame: 128 wide with 4 frames is kept
// as 32. The callers have already made sure that frames is at least 1.
PictureId Renderer::add_picture(int width, int height, int frames, int xorigin, int yorigin) {
  // Surfaces draw from the same counter, so no id names both a picture and a surface.
  PictureId id = next_id_++;
  PictureInfo info;
  info.width = width / frames;
  info.height = height;
  info.frames = frames;
  info.xorigin = xorigin;
  info.yorigin = yorigin;
  info.touch_box = {0, 0, static_cast<double>(info.width), static_cast<double>(info.height)};
  info.serial = next_picture_serial();
  pictures_.emplace(id, info);
  return id;
}

PictureId Renderer::create_picture(const Image& image, int frames, int xorigin, int yorigin) {
  frames = std::max(frames, 1);
  // The cast makes the byte count a size_t product, so width * height * 4 does not overflow an int
  // before it is compared.
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4 ||
      image.width / frames < 1) {
    debug_log("picture: refused an empty or malformed image");
    return kNoPictureId;
  }
  PictureId id = add_picture(image.width, image.height, frames, xorigin, yorigin);
  backend_create_picture(id, image);
  return id;
}

// The picture can be measured and drawn as soon as this returns, because its entry is complete;
// the maker waits in unmade_ until make_pixels takes it. The size given here is binding for the
// image made later.
PictureId Renderer::create_picture_later(int width, int height, int frames, PixelMaker make) {
  frames = std::max(frames, 1);
  if (width < 1 || height < 1 || width / frames < 1 || !make) {
    debug_log("picture: refused an empty or malformed image");
    return kNoPictureId;
  }
  PictureId id = add_picture(width, height, frames, 0, 0);
  unmade_.emplace(id, Unmade{width, height, std::move(make)});
  if (policy_ == FramePolicy::every_frame) make_pixels(id);
  return id;
}

void Renderer::make_pixels(PictureId id) {
  // Asked for every picture a frame draws: most have their pixels long since.
  if (unmade_.empty() || unmade_.count(id) == 0) return;
  make_pixels(std::vector<PictureId>{id});
}

// Works in three steps: take the waiting makers out of unmade_, run them on several threads, then
// hand the images to the backend from the calling thread. A maker can therefore run beside others
// and must not change shared data without protection.
void Renderer::make_pixels(std::vector<PictureId> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<Unmade> makers;
  // The predicate also collects: each id that stays pushes its maker, so makers[k] belongs to
  // ids[k]. Ids with nothing waiting are dropped.
  std::erase_if(ids, [&](PictureId id) {
    auto it = unmade_.find(id);
    if (it == unmade_.end()) return true;
    makers.push_back(std::move(it->second));
    unmade_.erase(it);
    return false;
  });
  if (ids.empty()) return;
  std::vector<Image> images(ids.size());
  // Chars and not a vector<bool>, whose packed bits would make neighbouring results share memory
  // between threads.
  std::vector<char> made(ids.size(), 0);
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add hands each index to exactly one thread, so the slots of images and made need no
    // lock.
    for (size_t k; (k = next.fetch_add(1)) < ids.size();)
      made[k] = makers[k].make(images[k]) ? 1 : 0;
  };
  // The calling thread works too, hence one helper fewer than pictures and than cores: 3 pictures
  // on 8 cores start 2. An unknown core count is reported as 0 and starts none. The loop below
  // caps helpers at 7.
  const size_t helpers =
      std::min<size_t>(ids.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < std::min<size_t>(helpers, 7); ++t) threads.emplace_back(work);
  work();
  // Until every helper has ended, images and made may still be written, so nothing below may run
  // earlier.
  for (std::thread& t : threads) t.join();
  for (size_t k = 0; k < ids.size(); ++k) {
    const int width = makers[k].width, height = makers[k].height;
    Image& img = images[k];
    // The size was promised when the picture was registered, and an image of any other size would
    // contradict its entry. The checker is tiled to the promised size instead.
    if (!made[k] || img.width != width || img.height != height ||
        img.rgba.size() != static_cast<size_t>(width) * height * 4) {
      debug_log("picture: the pixels of a " + std::to_string(width) + " x " +
                std::to_string(height) + " picture could not be made; it shows the checker");
      const Image checker = fallback_image();
      img = Image(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          std::copy_n(checker.at(x % checker.width, y % checker.height), 4, img.at(x, y));
    }
    backend_create_picture(ids[k], img);
  }
}

void Renderer::make_all_pixels() {
  // The ids are copied first because make_pixels erases from unmade_ as it goes.
  std::vector<PictureId> ids;
  for (const auto& [id, make] : unmade_) ids.push_back(id);
  make_pixels(std::move(ids));
}

void Renderer::free_picture(PictureId id) {
  // An unknown id is ignored, so freeing a picture twice does nothing the second time.
  if (id == fallback_ || !picture_exists(id)) return;
  ++picture_changes_;
  if (cut_making(id)) {
    // Kept records may still show it, and the drawing it waits for may still be needed:
    // it is made, or forgotten, when the records let go of it.
    current_.freed_pictures.push_back(id);
    pictures_.erase(id);
    return;
  }
  if (auto it = unmade_.find(id); it != unmade_.end()) {
    // The backend never had it, unless a waiting cut shows it.
    if (PendingCut* c = cut_using_picture(id)) {
      // The maker moves into the cut because the erase below would destroy it while the cut's
      // drawing still needs the pixels.
      c->unmade.emplace(id, std::move(it->second));
      c->drawing.freed_pictures.push_back(id);
    }
    unmade_.erase(it);
    pictures_.erase(id);
    return;
  }
  // With any other policy, commands already recorded may still show the picture, so the backend's
  // copy has to outlast them.
  if (policy_ == FramePolicy::every_frame)
    backend_free_picture(id);
  else
    current_.freed_pictures.push_back(id);
  pictures_.erase(id);
  // A cached text must not lead to a dead id. Each rendered text has a picture of its own, so the
  // first match is the only one.
  for (auto it = text_cache_.begin(); it != text_cache_.end(); ++it) {
    if (it->second == id) {
      text_cache_.erase(it);
      break;
    }
  }
}

int Renderer::picture_count() const {
  // The cached texts and the checker are the renderer's own and are left out: 10 entries with 3
  // texts and the checker count as 6. Texts that rendered to nothing have no entry to subtract.
  int own = 0;
  for (auto& [key, id] : text_cache_) own += picture_exists(id) ? 1 : 0;
  return static_cast<int>(pictures_.size()) - (fallback_ != kNoPictureId ? 1 : 0) - own;
}

int Renderer::surface_count() const {
  // Lost surfaces still count until they are freed, as their entries stay in the table.
  return static_cast<int>(surfaces_.size()) - (surfaces_.count(frame_surface_) ? 1 : 0);
}

const PictureInfo* Renderer::picture_info(PictureId id) const {
  auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : &it->second;
}

int Renderer::picture_width(PictureId id) const {
  const PictureInfo* p = picture_info(id);
  return p ? p->width : 0;
}

int Renderer::picture_height(PictureId id) const {
  const PictureInfo* p = picture_info(id);
  return p ? p->height : 0;
}

int Renderer::picture_frames(PictureId id) const {
  const PictureInfo* p = picture_info(id);
  // An unknown picture has one frame, not zero; draw_triangles relies on this when it has no
  // texture.
  return p ? p->frames : 1;
}

void Renderer::set_picture_origin(PictureId id, int xorigin, int yorigin) {
  auto it = pictures_.find(id);
  if (it == pictures_.end() || id == fallback_) return;
  ++picture_changes_;
  it->second.xorigin = xorigin;
  it->second.yorigin = yorigin;
}

void Renderer::set_touch_box(PictureId id, double left, double top, double right, double bottom) {
  auto it = pictures_.find(id);
  if (it == pictures_.end() || id == fallback_) return;
  ++picture_changes_;
  PictureInfo& p = it->second;
  // The box arrives relative to the origin and is stored relative to the picture's top left: with
  // the origin at 16, a left edge of -16 is stored as 0. touch_box subtracts the origin again, so
  // moving the origin later leaves the box on the same pixels.
  p.touch_box = {std::min(left, right) + p.xorigin, std::min(top, bottom) + p.yorigin,
                 std::max(left, right) + p.xorigin, std::max(top, bottom) + p.yorigin};
}

Box Renderer::touch_box(PictureId id) const {
  const PictureInfo* p = picture_info(id);
  if (!p) return {};
  return {p->touch_box.left - p->xorigin, p->touch_box.top - p->yorigin,
          p->touch_box.right - p->xorigin, p->touch_box.bottom - p->yorigin};
}

void Renderer::set_nine_slice(PictureId id, Slice slice) {
  auto it = pictures_.find(id);
  if (it == pictures_.end() || id == fallback_) return;
  it->second.slice = slice;
}

Image Renderer::read_picture(PictureId id, int frame) {
  const PictureInfo* p = picture_info(id);
  if (!p) return {};
  // The backend has nothing to read until a waiting cut or a waiting maker has delivered its
  // pixels.
  if (cut_making(id)) make_cuts();
  make_pixels(id);
  Image strip = backend_read_picture(id);
  if (strip.empty()) return {};
  frame = wrap_frame(frame, p->frames);
  Image out(p->width, p->height);
  for (int y = 0; y < p->height; ++y) {
    // Copies one frame out of the strip row by row; frame 2 of a picture 32 wide starts at column
    // 64.
    std::copy_n(strip.at(frame * p->width, y), p->width * 4, out.at(0, y));
  }
  return out;
}

// ---- surfaces ----

SurfaceId Renderer::create_surface(int width, int height) {
  if (width < 1 || height < 1) {
    debug_log("surface: refused size " + std::to_string(width) + "x" + std::to_string(height));
    return kNoSurface;
  }
  SurfaceId id = next_id_++;
  // The entry is added after the backend succeeds, so a failure leaves no half-made surface, just
  // an unused id.
  if (!backend_create_surface(id, width, height)) {
    debug_log("surface: cannot create " + std::to_string(width) + "x" + std::to_string(height));
    return kNoSurface;
  }
  surfaces_.emplace(id, SurfaceEntry{width, height, false});
  return id;
}

bool Renderer::surface_exists(SurfaceId id) const {
  auto it = surfaces_.find(id);
  // A lost surface keeps its entry but counts as missing everywhere this is asked.
  return it != surfaces_.end() && !it->second.lost;
}

void Renderer::free_surface(SurfaceId id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || id == frame_surface_) return;
  // lose_surfaces has already freed the backend's side of a lost surface, so it must not be freed
  // again.
  if (!it->second.lost) {
    if (policy_ == FramePolicy::every_frame)
      backend_free_surface(id);
    else
      current_.freed_surfaces.push_back(id);
  }
  surfaces_.erase(it);
  // Must be read before the targets are erased. Only when the surface on top goes does the active
  // target change.
  bool was_target = !targets_.empty() && targets_.back().id == id;
  // The same surface may have been pushed more than once, so every entry for it is removed.
  std::erase_if(targets_, [&](const Target& t) { return t.id == id; });
  if (was_target) apply_target();
}

int Renderer::surface_width(SurfaceId id) const {
  return surface_exists(id) ? surfaces_.at(id).width : 0;
}

int Renderer::surface_height(SurfaceId id) const {
  return surface_exists(id) ? surfaces_.at(id).height : 0;
}

bool Renderer::set_target(SurfaceId id) {
  if (!surface_exists(id)) return false;
  const SurfaceEntry& s = surfaces_.at(id);
  // Drawing coordinates on a surface run from 0 to its size. Each successful call adds an entry
  // that reset_target takes off again.
  targets_.push_back({id, 0, 0, static_cast<double>(s.width), static_cast<double>(s.height)});
  apply_target();
  return true;
}

void Renderer::reset_target() {
  // The phase's own target stays at the bottom of the stack.
  if (targets_.size() > 1) targets_.pop_back();
  apply_target();
}

void Renderer::apply_target() {
  TargetSpec spec;
  // With no target on the stack, drawing goes to the whole window in window pixels.
  if (targets_.empty()) {
    spec.right = window_width();
    spec.bottom = window_height();
  } else {
    const Target& t = targets_.back();
    spec = {t.id, t.left, t.top, t.right, t.bottom};
    // In this mode the frame goes straight into the window, so its offset is rounded down to whole
    // pixels: 12.5 becomes 12.
    if (t.id == frame_surface_ && frame_direct_) {
      ViewTransform v = view_transform();
      spec.direct = true;
      spec.window_x = static_cast<int>(std::floor(v.offset_x()));
      spec.window_y = static_cast<int>(std::floor(v.offset_y()));
    }
  }
  emit(draw_cmd::Target{spec});
}

void Renderer::lose_surfaces() {
  // What is recorded draws into the surfaces about to go; the kept frame can no longer be
  // drawn again from its record.
  send(true);
  release(previous_);
  previous_.clear();
  previous_drawn_ = true;
  release(current_);
  current_.clear();
  backlog_.clear();
  for (auto& [id, s] : surfaces_) {
    // The entries stay, marked as lost, so that old ids answer as missing and a later free_surface
    // skips the backend.
    if (!s.lost) backend_free_surface(id);
    s.lost = true;
  }
  std::erase_if(targets_, [](const Target& t) { return t.id != kNoSurface; });
  apply_target();
}

PictureId Renderer::picture_from_surface(SurfaceId id, int x, int y, int width, int height,
                                         int xorigin, int yorigin) {
  if (!surface_exists(id)) return kNoPictureId;
  const SurfaceEntry& s = surfaces_.at(id);
  // Both corners are clamped, not the size, so a cut over the edge keeps just the part inside: x =
  // -10 with width 30 becomes 0 to 20, a picture 20 wide.
  int x1 = std::clamp(x, 0, s.width), y1 = std::clamp(y, 0, s.height);
  int x2 = std::clamp(x + width, 0, s.width), y2 = std::clamp(y + height, 0, s.height);
  if (x2 <= x1 || y2 <= y1) {
    debug_log("picture: empty rectangle cut from a surface");
    return kNoPictureId;
  }
  const int w = x2 - x1, h = y2 - y1;
  const PictureId pid = add_picture(w, h, 1, xorigin, yorigin);
  // When the cut is deferred, the id is returned with its size known and its pixels still to come.
  if (defer_cut(pid, id, x1, y1, w, h)) return pid;
  // Drawing is recorded before it is run, so whatever fills the surface has to be carried out
  // before its pixels are copied.
  if (id == frame_surface_ && !in_frame_)
    draw_last_frame();
  else
    send(id == frame_surface_, {id});
  backend_picture_from_surface(pid, id, x1, y1, w, h);
  return pid;
}

// ---- state ----

void Renderer::set_blend(Blend b) {
  blend_ = b;
  // The command carries blend and shader together, so each setter sends the other's current value
  // along.
  emit(draw_cmd::State{blend_, shader_});
}

void Renderer::set_shader(Shader s) {
  shader_ = s;
  emit(draw_cmd::State{blend_, shader_});
}

void Renderer::set_uniform(std::string_view name, float a, float b, float c, float d) {
  // A uniform belongs to the shader set at this moment, so set_shader has to come first; with no
  // shader the value is dropped.
  if (shader_ == Shader::none) return;
  emit(draw_cmd::Uniform{shader_, uniform_name_id(name), {a, b, c, d}});
}

void Renderer::clear(Colour c, double alpha) { emit(draw_cmd::Clear{c, alpha}); }

// ---- drawing ----

void Renderer::push_quad(PictureId id, int frame, int frame_width, double sx, double sy,
                         double sw, double sh, double x, double y, double ox, double oy, double w,
                         double h, double xscale, double yscale, double angle, Colour c,
                         double a) {
  SpriteQuad q;
  q.picture = id;
  q.frame = frame;
  q.frame_width = frame_width;
  q.src_x = sx;
  q.src_y = sy;
  q.src_w = sw;
  q.src_h = sh;
  q.colour = c;
  q.alpha = a;
  // Corner offsets from the origin point, clockwise from the top left. The origin itself lies at
  // (0, 0), so scaling and turning leave it at x, y.
  const double lx[4] = {-ox, w - ox, w - ox, -ox};
  const double ly[4] = {-oy, -oy, h - oy, h - oy};
  double cs = 1, sn = 0;
  // Unturned quads skip the trigonometry and keep their exact coordinates.
  if (angle != 0) {
    double rad = angle * kPi / 180.0;
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  for (int i = 0; i < 4; ++i) {
    // Scaling comes before turning, so the scales follow the picture's own axes. At 90 degrees the
    // offset (10, 0) ends at (0, -10), from right to up; a negative scale mirrors about the
    // origin.
    double px = lx[i] * xscale, py = ly[i] * yscale;
    // Counter-clockwise on screen with y growing down.
    q.corner[i] = {x + px * cs + py * sn, y - px * sn + py * cs};
  }
  emit(draw_cmd::Quad{q});
}

void Renderer::draw_sprite(PictureId id, double frame, double x, double y, double xscale,
                           double yscale, double angle, Colour colour, double alpha) {
  const PictureInfo* p = picture_info(id);
  if (!p) return;
  push_quad(id, wrap_frame(frame, p->frames), p->width, 0, 0, p->width, p->height, x, y, p->xorigin,
            p->yorigin, p->width, p->height, xscale, yscale, angle, colour, alpha);
}

void Renderer::draw_sprite_part(PictureId id, double frame, double left, double top, double width,
                                double height, double x, double y, double xscale, double yscale,
                                Colour colour, double alpha) {
  const PictureInfo* p = picture_info(id);
  if (!p) return;
  // The part is cut to the frame so that it cannot show pixels of a neighbouring frame in the
  // strip.
  double l = std::clamp(left, 0.0, static_cast<double>(p->width));
  double t = std::clamp(top, 0.0, static_cast<double>(p->height));
  double r = std::clamp(left + width, 0.0, static_cast<double>(p->width));
  double b = std::clamp(top + height, 0.0, static_cast<double>(p->height));
  if (r <= l || b <= t) return;
  // Moves the target by what was cut off: left = -4 with width 20 and xscale 2 keeps 0 to 16 and
  // shifts x by 8, so the visible pixels stay where they would have been. The picture's origin
  // plays no part here.
  x += (l - left) * xscale;
  y += (t - top) * yscale;
  push_quad(id, wrap_frame(frame, p->frames), p->width, l, t, r - l, b - t, x, y, 0, 0, r - l, b - t, xscale,
            yscale, 0, colour, alpha);
}

void Renderer::draw_sprite_stretched(PictureId id, double frame, double x, double y, double width,
                                     double height, Colour colour, double alpha) {
  const PictureInfo* p = picture_info(id);
  if (!p) return;
  int f = wrap_frame(frame, p->frames);
  const Slice& s = p->slice;
  if (!s.active()) {
    push_quad(id, f, p->width, 0, 0, p->width, p->height, x, y, 0, 0, width, height, 1, 1, 0, colour,
              alpha);
    return;
  }
  // Borders keep their pixel size unless the target is smaller than both together.
  double bl = s.left, br = s.right, bt = s.top, bb = s.bottom;
  // Borders too wide for the target shrink in proportion: 10 and 10 in a width of 10 become 5 and
  // 5, and the middle column vanishes.
  if (bl + br > width && bl + br > 0) {
    double k = width / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bt + bb > height && bt + bb > 0) {
    double k = height / (bt + bb);
    bt *= k;
    bb *= k;
  }
  // Source cuts use the unshrunk borders and target cuts the shrunk ones. A picture 32 wide with
  // borders of 8, drawn 100 wide at x = 0, has source cuts 0, 8, 24, 32 and target cuts 0, 8, 92,
  // 100, so only the middle stretches.
  const double sx[4] = {0, static_cast<double>(s.left), static_cast<double>(p->width - s.right),
                        static_cast<double>(p->width)};
  const double sy[4] = {0, static_cast<double>(s.top), static_cast<double>(p->height - s.bottom),
                        static_cast<double>(p->height)};
  const double dx[4] = {x, x + bl, x + width - br, x + width};
  const double dy[4] = {y, y + bt, y + height - bb, y + height};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
      double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      // Skips cells without area, such as those of a border of 0 or a middle squeezed out by
      // shrunken borders.
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      push_quad(id, f, p->width, sx[i], sy[j], sw, sh, dx[i], dy[j], 0, 0, dw, dh, 1, 1, 0, colour,
                alpha);
    }
  }
}

void Renderer::draw_surface(SurfaceId id, double x, double y, double xscale, double yscale,
                            Colour colour, double alpha) {
  if (!surface_exists(id)) return;
  const SurfaceEntry& s = surfaces_.at(id);
  SpriteQuad q;
  q.src_w = s.width;
  q.src_h = s.height;
  q.colour = colour;
  q.alpha = alpha;
  // A surface has no origin, frames or angle, so x, y is its top left corner; the corners run
  // clockwise as in push_quad.
  double w = s.width * xscale, h = s.height * yscale;
  q.corner[0] = {x, y};
  q.corner[1] = {x + w, y};
  q.corner[2] = {x + w, y + h};
  q.corner[3] = {x, y + h};
  emit(draw_cmd::SurfaceQuad{id, id == frame_surface_ ? 0 : s.version, q});
}

void Renderer::fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
  fill_rect(x1, y1, x2, y2, colour, colour, colour, colour, alpha);
}

void Renderer::fill_rect(double x1, double y1, double x2, double y2, Colour c1, Colour c2,
                         Colour c3, Colour c4, double alpha) {
  float a = static_cast<float>(alpha);
  // The points may come in any order. Colours follow the sorted corners, clockwise from the top
  // left, so swapping the two points does not move them.
  float l = static_cast<float>(std::min(x1, x2)), r = static_cast<float>(std::max(x1, x2));
  float t = static_cast<float>(std::min(y1, y2)), b = static_cast<float>(std::max(y1, y2));
  // Two triangles share the diagonal from top left to bottom right; with four different colours
  // the blend breaks along it.
  const Vertex v[6] = {{l, t, c1, a}, {r, t, c2, a}, {r, b, c3, a},
                       {l, t, c1, a}, {r, b, c3, a}, {l, b, c4, a}};
  emit_triangles(Primitive::TriangleList, v, kNoPictureId, 0);
}

void Renderer::outline_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha,
                            double width) {
  double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  double w = std::max(width, 0.0);
  // The border grows inwards, so once both sides meet there is no hole left: a width of 5 on a box
  // 10 wide fills it.
  if (2 * w >= r - l || 2 * w >= b - t) {
    fill_rect(l, t, r, b, colour, alpha);
    return;
  }
  fill_rect(l, t, r, t + w, colour, alpha);
  fill_rect(l, b - w, r, b, colour, alpha);
  // The side strips stop short of the top and bottom ones; overlapping corners would come out
  // darker or denser when alpha is below 1.
  fill_rect(l, t + w, l + w, b - w, colour, alpha);
  fill_rect(r - w, t + w, r, b - w, colour, alpha);
}

void Renderer::fill_circle(double x, double y, double r, Colour colour, double alpha,
                           int segments) {
  segments = std::clamp(segments, 3, 1024);
  const std::vector<Point>& u = unit_circle(segments);
  // Sized once and written in place: circles are the most vertices a frame draws.
  std::vector<Vertex>& v = scratch_;
  // Three vertices a segment, so 32 segments take 96. The next circle overwrites scratch_, so
  // emit_triangles has to be done with the span when it returns.
  v.resize(static_cast<size_t>(segments) * 3);
  float a = static_cast<float>(alpha);
  auto at = [&](int i) {
    return Vertex{static_cast<float>(x + r * u[i].x), static_cast<float>(y + r * u[i].y), colour,
                  a};
  };
  const Vertex centre{static_cast<float>(x), static_cast<float>(y), colour, a};
  Vertex* out = v.data();
  for (int i = 0; i < segments; ++i) {
    *out++ = centre;
    *out++ = at(i);
    *out++ = at(i + 1);
  }
  emit_triangles(Primitive::TriangleList, v, kNoPictureId, 0);
}

void Renderer::outline_circle(double x, double y, double r, Colour colour, double alpha,
                              double width, int segments) {
  segments = std::clamp(segments, 3, 1024);
  const std::vector<Point>& u = unit_circle(segments);
  // The stroke lies half inside and half outside r: radius 10 and width 4 cover 8 to 12. An inner
  // radius that would be negative becomes 0, which gives a full disc.
  double ri = std::max(r - width / 2, 0.0), ro = r + width / 2;
  std::vector<Vertex>& v = scratch_;
  v.resize(static_cast<size_t>(segments + 1) * 2);
  float a = static_cast<float>(alpha);
  Vertex* out = v.data();
  // Runs one step past the last segment to repeat the first pair of points, which closes the ring.
  for (int i = 0; i <= segments; ++i) {
    *out++ = {static_cast<float>(x + ro * u[i].x), static_cast<float>(y + ro * u[i].y), colour, a};
    *out++ = {static_cast<float>(x + ri * u[i].x), static_cast<float>(y + ri * u[i].y), colour, a};
  }
  emit_triangles(Primitive::TriangleStrip, v, kNoPictureId, 0);
}

void Renderer::draw_line(double x1, double y1, double x2, double y2, double width, Colour colour,
                         double alpha) {
  double dx = x2 - x1, dy = y2 - y1;
  double len = std::hypot(dx, dy);
  // A line without length would divide by zero below. The negated test also turns away a NaN
  // width.
  if (len <= 0 || !(width > 0)) return;
  // Half the width at right angles to the line: from (0, 0) to (10, 0) with width 4 this is (0,
  // 2), giving a band from y = -2 to 2 that ends flat at both points.
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  float a = static_cast<float>(alpha);
  auto V = [&](double px, double py) {
    return Vertex{static_cast<float>(px), static_cast<float>(py), colour, a};
  };
  const Vertex v[6] = {V(x1 + nx, y1 + ny), V(x2 + nx, y2 + ny), V(x2 - nx, y2 - ny),
                       V(x1 + nx, y1 + ny), V(x2 - nx, y2 - ny), V(x1 - nx, y1 - ny)};
  emit_triangles(Primitive::TriangleList, v, kNoPictureId, 0);
}

void Renderer::draw_triangles(Primitive kind, std::span<const Vertex> vertices, PictureId texture,
                              int frame) {
  if (texture != kNoPictureId && !picture_exists(texture)) return;
  size_t n = vertices.size();
  // A list drops its incomplete last triangle, so 8 vertices become 6; a strip can use any number
  // from 3 up.
  if (kind == Primitive::TriangleList) n -= n % 3;
  if (n < 3) return;
  frame = wrap_frame(frame, picture_frames(texture));
  emit_triangles(kind, vertices.first(n), texture, frame);
}

// ---- text ----

FontId Renderer::create_font(int size, bool bold) {
  size = std::clamp(size, 1, 512);
  // A FontId is an index into fonts_, so equal requests share one entry and, with entries added
  // just at the end, ids stay valid.
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].size == size && fonts_[i].bold == bold) return static_cast<FontId>(i);
  fonts_.push_back({size, bold});
  return static_cast<FontId>(fonts_.size() - 1);
}

void Renderer::set_font(FontId f) {
  font_ = (f >= 0 && f < static_cast<FontId>(fonts_.size())) ? f : kDefaultFont;
}

PictureId Renderer::text_picture(std::string_view text) {
  // Holds just what changes the rendered pixels; vertical alignment, scale, angle and colour are
  // applied when drawing. The text comes last, so colons in it cannot be mistaken for the
  // separators.
  std::string key = std::to_string(font_) + ":" + std::to_string(static_cast<int>(halign_)) + ":" +
                    std::string(text);
  auto it = text_cache_.find(key);
  if (it != text_cache_.end()) return it->second;
  if (text_cache_.size() >= kTextCacheLimit) {
    // The ids are copied and the cache emptied before anything is freed, because free_picture
    // itself searches and erases from text_cache_.
    std::vector<PictureId> ids;
    for (auto& [k, id] : text_cache_) ids.push_back(id);
    text_cache_.clear();
    for (PictureId id : ids) free_picture(id);
  }
  const Font& f = fonts_[font_];
  TextStyle style{f.size, f.bold, false};
  Image img = render_text(text, style, 0, halign_);
  // A text that renders to nothing is cached as kNoPictureId, so it is not rendered again and
  // draw_text skips it.
  PictureId id = img.empty() ? kNoPictureId : create_picture(img);
  text_cache_.emplace(std::move(key), id);
  return id;
}

void Renderer::draw_text(double x, double y, std::string_view text, double xscale, double yscale,
                         double angle, Colour colour, double alpha) {
  PictureId id = text_picture(text);
  const PictureInfo* p = picture_info(id);
  if (!p) return;
  // Alignment becomes the quad's origin: centred text 100 wide uses 50, so x, y stays the anchor
  // when the text is scaled or turned.
  double ox = halign_ == HAlign::Left ? 0 : halign_ == HAlign::Centre ? p->width / 2.0 : p->width;
  double oy = valign_ == VAlign::Top ? 0 : valign_ == VAlign::Middle ? p->height / 2.0 : p->height;
  push_quad(id, 0, p->width, 0, 0, p->width, p->height, x, y, ox, oy, p->width, p->height, xscale, yscale,
            angle, colour, alpha);
}

// Measures the unscaled picture in the current font, rendering and caching the text if needed, so
// a draw_text that follows with the same settings reuses it.
double Renderer::text_width(std::string_view text) { return picture_width(text_picture(text)); }

double Renderer::text_height(std::string_view text) { return picture_height(text_picture(text)); }

// ---- the process-wide renderer ----

Renderer& renderer() {
  if (g_current) return *g_current;
  static NullRenderer fallback;
  return fallback;
}

void set_renderer(Renderer* r) { g_current = r; }

// Remembers the renderer it replaces, null included, so scopes can be nested as long as they end
// in reverse order.
ScopedRenderer::ScopedRenderer(Renderer& r) : previous_(g_current) { g_current = &r; }

ScopedRenderer::~ScopedRenderer() { g_current = previous_; }

}  // namespace tc
