#pragma once
// The drawing interface the whole game draws through. Picture and surface bookkeeping
// (sizes, frames, origins, touch boxes, existence) lives here, so it behaves the same
// with or without a GL context; backends only turn calls into pixels.
//
// A frame, as the world's draw phases drive it:
//   begin_frame()       target: the rendered frame, room coordinates of the view
//   begin_gui()         target: the rendered frame, screen-overlay coordinates
//   begin_post_draw()   target: the window, window pixels; the rendered frame is shown
//                       centred first unless automatic display is off
//   present()
//
// Under the on_change and on_demand policies the calls of a frame are recorded, and sent
// to the backend when the frame is presented and wanted, or earlier when something reads
// pixels that depend on them (a cut from a surface, the window, a copy of the frame).
// Drawing into the game's own surfaces always reaches the backend, since later frames
// may show or read it. Every answer the game can see (ids, sizes, existence, what a copy
// of the frame returns) is the same under every policy; only unread pixels are left out.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/draw_list.h"
#include "platform/gfx/types.h"
#include "platform/gfx/view.h"

namespace tc {

struct PictureInfo {
  int width = 0, height = 0;  // one frame, pixels
  int frames = 1;
  int xorigin = 0, yorigin = 0;
  Box touch_box;  // pixels from the frame's top-left corner; the whole frame by default
  Slice slice;
  // Unique in the process, across renderers: what is read from a picture's pixels may be kept
  // under it, since no other picture ever carries it.
  uint64_t serial = 0;
};

// How a frame's drawing reaches the backend.
enum class FramePolicy {
  every_frame,  // every call goes to the backend at once
  on_change,    // a window: a frame that draws what the last one drew is neither drawn nor
                // presented again, so the window keeps its picture
  on_demand,    // headless: a frame is drawn only when its pixels are read or asked for
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // ---- pictures ----
  // The folder that relative picture paths are joined to.
  void set_files_root(std::string root) { files_root_ = std::move(root); }
  const std::string& files_root() const { return files_root_; }
  // Loads a PNG under the files root as a horizontal strip of `frames` equal frames.
  // Fails (one debug line, kNoPictureId) on a missing or corrupt file and on paths that
  // are absolute or climb out with "..".
  PictureId load_picture(std::string_view file, int frames = 1);
  // A picture file's pixels, read and decoded as load_picture reads them, with no picture made;
  // false (after the same debug line) when the file cannot be used.
  bool decode_picture(std::string_view file, Image& out) const;
  // A picture file's size as load_picture checks the file, without decoding its pixels; false
  // (after the same debug line) when the file cannot be used.
  bool picture_file_size(std::string_view file, int& width, int& height) const;
  // load_picture, but the fallback picture on failure.
  PictureId load_picture_or_fallback(std::string_view file, int frames = 1);
  // A picture of a known size (a strip of `frames` frames) whose pixels `make` fills in. Under
  // the recording policies they are made when the picture is first drawn or read (a headless
  // run decodes only what it shows; a window decodes a frame's new pictures side by side),
  // under every_frame at once. Pixels that cannot be made, or come in another size, are the
  // fallback checker's, with one debug line. Loaded files take this path under those policies.
  using PixelMaker = std::function<bool(Image&)>;
  PictureId create_picture_later(int width, int height, int frames, PixelMaker make);
  // Pictures whose pixels are still to be made.
  int unmade_picture_count() const { return static_cast<int>(unmade_.size()); }
  // A picture from pixels (a strip of `frames` frames); kNoPictureId for an empty image.
  PictureId create_picture(const Image& image, int frames = 1, int xorigin = 0, int yorigin = 0);
  // The built-in 32 x 32 magenta and white checker. It always exists and is never freed.
  PictureId fallback_picture() const { return fallback_; }
  bool picture_exists(PictureId id) const { return pictures_.count(id) != 0; }
  // Frees a picture; ignored for the fallback and for absent ids.
  void free_picture(PictureId id);
  // Live pictures, the fallback and draw_text's own not counted.
  int picture_count() const;
  // Pictures draw_text keeps of the strings it drew (at most a few hundred).
  int text_picture_count() const { return static_cast<int>(text_cache_.size()); }
  // Live surfaces, the rendered frame's not counted.
  int surface_count() const;
  int font_count() const { return static_cast<int>(fonts_.size()); }
  // Null for an absent picture.
  const PictureInfo* picture_info(PictureId id) const;
  int picture_width(PictureId id) const;
  int picture_height(PictureId id) const;
  // 1 for an absent picture, so animation never divides by zero.
  int picture_frames(PictureId id) const;
  void set_picture_origin(PictureId id, int xorigin, int yorigin);
  // Sets the touch box by hand, in pixels relative to the origin.
  void set_touch_box(PictureId id, double left, double top, double right, double bottom);
  // The touch box relative to the origin (what collision tests scale and rotate).
  Box touch_box(PictureId id) const;
  void set_nine_slice(PictureId id, Slice slice);
  // Counts changes of any picture's origin or touch box and frees, so that what was
  // worked out from pictures (touch boxes in room units) can be kept until it changes.
  uint64_t picture_changes() const { return picture_changes_; }
  // One frame's pixels (read back from the GPU where needed); empty for an absent id.
  Image read_picture(PictureId id, int frame = 0);

  // ---- surfaces ----
  // Sizes below 1 pixel fail with one debug line and give kNoSurface.
  SurfaceId create_surface(int width, int height);
  // False once freed or lost (a lost surface must be created again).
  bool surface_exists(SurfaceId id) const;
  void free_surface(SurfaceId id);
  int surface_width(SurfaceId id) const;
  int surface_height(SurfaceId id) const;
  // Pushes a surface as the drawing target (its pixels, top-left origin); false when absent.
  bool set_target(SurfaceId id);
  // Pops back to the previous target.
  void reset_target();
  // Marks every surface lost, as a device reset would; the rendered frame is rebuilt.
  void lose_surfaces();
  // A picture cut from a surface rectangle, with the given origin (clipped to the surface).
  PictureId picture_from_surface(SurfaceId id, int x, int y, int width, int height, int xorigin = 0,
                                 int yorigin = 0);

  // ---- the rendered frame and the window ----
  virtual int window_width() const = 0;
  virtual int window_height() const = 0;
  // Sets the camera and the viewport; the rendered frame takes the viewport's size.
  void set_view(const View& v);
  const View& view() const { return view_; }
  ViewTransform view_transform() const {
    return ViewTransform(view_, window_width(), window_height());
  }
  // Screen-overlay coordinates span this size (the viewport's by default).
  void set_gui_size(double width, double height);
  // The surface the room is rendered into, window bars excluded. Reading it (drawing it,
  // cutting from it) is valid within the frame and, as frame_to_picture says, after it.
  SurfaceId frame_surface() const { return frame_surface_; }
  // With automatic display off, begin_post_draw leaves the window black and the game
  // shows the rendered frame itself.
  void set_auto_present(bool on) { auto_present_ = on; }
  bool auto_present() const { return auto_present_; }
  // A copy of the rendered frame on an opaque background; kNoPictureId before any frame.
  // From the post-draw pass it is this frame. Between frames it is the last one only while
  // keep_frame is on or automatic display is off (the GL backend draws a displayed room
  // straight into the window, and keeping it costs a copy each frame); otherwise it is
  // kNoPictureId with one debug line.
  PictureId frame_to_picture(Colour background = kWhite, int xorigin = 0, int yorigin = 0);
  void set_keep_frame(bool on) { keep_frame_ = on; }
  bool keep_frame() const { return keep_frame_; }
  bool frame_rendered() const { return frames_rendered_ > 0; }

  void begin_frame(Colour clear_colour = kBlack);
  // What the program clears the whole window to before each frame (the bars included).
  void set_window_colour(Colour c) { window_colour_ = c; }
  Colour window_colour() const { return window_colour_; }
  void begin_gui();
  void begin_post_draw();
  void present();
  // The window as composed so far this frame (or as last presented when kept).
  Image read_window();
  // Keeps a copy of every presented frame for last_presented (used by screenshots).
  void set_keep_presented(bool on) { keep_presented_ = on; }
  const Image& last_presented() const { return last_presented_; }
  // Writes the last frame as PNG: the kept copy, else the frame drawn now from its record
  // (or, when every call went straight to the backend, the window as it is).
  bool write_screenshot(const std::string& path);

  // ---- how frames reach the backend ----
  // Changing it sends whatever is recorded first.
  void set_frame_policy(FramePolicy p);
  FramePolicy frame_policy() const { return policy_; }
  // The frame being made is to be drawn whatever the policy (its pixels will be read).
  void want_frame() { frame_wanted_ = true; }
  // The next frame is drawn even if it equals the last (the window lost its picture).
  void redraw() { redraw_ = true; }
  // Sends everything recorded so far to the backend, the frame included.
  void draw_pending() { send(true); }
  // Presented frames that were drawn, and those that were not.
  uint64_t frames_drawn() const { return frames_drawn_; }
  uint64_t frames_skipped() const { return frames_skipped_; }

  // ---- state ----
  void set_blend(Blend b);
  Blend blend() const { return blend_; }
  void set_shader(Shader s);
  void reset_shader() { set_shader(Shader::none); }
  Shader shader() const { return shader_; }
  // Sets a uniform of the current shader by its name; unknown names are ignored.
  void set_uniform(std::string_view name, float a, float b = 0, float c = 0, float d = 0);
  // Clears the current target.
  void clear(Colour c, double alpha = 1);

  // ---- drawing, in the current drawing space ----
  // Frame is taken modulo the frame count; negative scales mirror; angle in degrees,
  // counter-clockwise. An absent picture draws nothing.
  void draw_sprite(PictureId id, double frame, double x, double y, double xscale = 1,
                   double yscale = 1, double angle = 0, Colour colour = kWhite, double alpha = 1);
  // Part of a frame (left, top, width, height in frame pixels), its top-left at (x, y).
  void draw_sprite_part(PictureId id, double frame, double left, double top, double width,
                        double height, double x, double y, double xscale = 1, double yscale = 1,
                        Colour colour = kWhite, double alpha = 1);
  // Fills the rectangle (x, y, width, height) with the frame, honouring nine-slice borders.
  void draw_sprite_stretched(PictureId id, double frame, double x, double y, double width,
                             double height, Colour colour = kWhite, double alpha = 1);
  // A surface's pixels, top-left at (x, y).
  void draw_surface(SurfaceId id, double x, double y, double xscale = 1, double yscale = 1,
                    Colour colour = kWhite, double alpha = 1);
  void fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha = 1);
  // Corner colours: top-left, top-right, bottom-right, bottom-left.
  void fill_rect(double x1, double y1, double x2, double y2, Colour c1, Colour c2, Colour c3,
                 Colour c4, double alpha = 1);
  void outline_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha = 1,
                    double width = 1);
  void fill_circle(double x, double y, double r, Colour colour, double alpha = 1,
                   int segments = 64);
  void outline_circle(double x, double y, double r, Colour colour, double alpha = 1,
                      double width = 1, int segments = 64);
  void draw_line(double x1, double y1, double x2, double y2, double width, Colour colour,
                 double alpha = 1);
  // Triangles with per-vertex colour, alpha and (with a picture) texture coordinates.
  void draw_triangles(Primitive kind, std::span<const Vertex> vertices,
                      PictureId texture = kNoPictureId, int frame = 0);

  // ---- text ----
  // The font of the given pixel size, bold for headings; asking again for the same size and
  // weight gives the same font.
  FontId create_font(int size, bool bold = false);
  void set_font(FontId f);
  FontId font() const { return font_; }
  void set_text_align(HAlign h, VAlign v) {
    halign_ = h;
    valign_ = v;
  }
  // "#" and "\n" break lines.
  void draw_text(double x, double y, std::string_view text, double xscale = 1, double yscale = 1,
                 double angle = 0, Colour colour = kWhite, double alpha = 1);
  double text_width(std::string_view text);
  double text_height(std::string_view text);

 protected:
  // ---- what a backend implements ----
  virtual void backend_create_picture(PictureId id, const Image& image) = 0;
  virtual void backend_free_picture(PictureId id) = 0;
  // Pixels of a whole strip; empty when the backend keeps none.
  virtual Image backend_read_picture(PictureId id) = 0;
  virtual bool backend_create_surface(SurfaceId id, int width, int height) = 0;
  virtual void backend_free_surface(SurfaceId id) = 0;
  // Copies a surface rectangle (already clipped) into a new picture.
  virtual void backend_picture_from_surface(PictureId id, SurfaceId s, int x, int y, int w,
                                            int h) = 0;
  // Current target: kNoSurface is the window. Space: drawing coordinates mapped to it.
  virtual void backend_target(const TargetSpec& target) = 0;
  virtual void backend_state(Blend b, Shader s) = 0;
  virtual void backend_uniform(Shader s, std::string_view name, const float v[4]) = 0;
  virtual void backend_clear(Colour c, double alpha) = 0;
  virtual void backend_quad(const SpriteQuad& q) = 0;
  // A surface drawn as a quad (corners as in SpriteQuad).
  virtual void backend_surface_quad(SurfaceId s, const SpriteQuad& q) = 0;
  virtual void backend_triangles(Primitive kind, std::span<const Vertex> v, PictureId tex,
                                 int frame, int frame_width) = 0;
  virtual void backend_present() = 0;
  virtual Image backend_read_window() = 0;
  // A backend that can draw the room straight into the window's viewport (saving a copy of
  // the whole frame each frame) says so; it then copies the frame into frame_surface() only
  // when something reads it, and on backend_sync_frame.
  virtual bool backend_direct_frame() const { return false; }
  virtual void backend_sync_frame() {}

  // Called by a backend's constructor once it can take pictures.
  void init_common();
  int frame_width_px() const { return view_.port_width; }
  int frame_height_px() const { return view_.port_height; }

 private:
  struct SurfaceEntry {
    int width = 0, height = 0;
    bool lost = false;
    uint64_t version = 0;  // drawing calls aimed at it so far
  };
  enum class Part { all, frame };
  struct TextKey;
  struct Target {
    SurfaceId id;
    double left, top, right, bottom;
  };
  void apply_target();
  void ensure_frame_surface();
  PictureId add_picture(int width, int height, int frames, int xorigin, int yorigin);
  // Joins a picture file's path to the files root and reads it with `read(path, why)`; the
  // debug line of a refused path or a failed read.
  template <class Read>
  bool read_picture_file(std::string_view file, Read read) const;
  // Makes a picture's pixels now if they are still to be made.
  void make_pixels(PictureId id);
  // ... of several, decoded side by side: a frame drawn headless after a room change may need
  // dozens at once.
  void make_pixels(std::vector<PictureId> ids);
  void make_all_pixels();
  // Makes the pixels of the pictures that the entries `sends(k)` accepts will draw.
  template <class Sends>
  void make_pixels_for(const DrawList& list, Sends sends);
  PictureId text_picture(std::string_view text);
  // Aims the bookkeeping of a drawing call at the current target: true for the frame's
  // part; a drawing call on a surface of the game's counts towards its version.
  bool note_drawing(bool drawing);
  void emit(DrawCommand c);
  void emit_triangles(Primitive kind, std::span<const Vertex> v, PictureId tex, int frame);
  void execute(const DrawEntry& e, const DrawList& list);
  // Sends a list's state and its drawing of that part (sent or not).
  void replay(const DrawList& list, Part part);
  // The recorded drawing not sent yet that the frame (with_frame, or when wanted) and the
  // surfaces `need` show, with whatever they read in turn.
  struct Needed {
    bool frame;
    std::vector<SurfaceId> surfaces;
    bool operator()(const DrawEntry& e) const;
  };
  Needed needed_for(bool with_frame, std::vector<SurfaceId> need) const;
  // Sends that drawing.
  void send(bool with_frame, std::vector<SurfaceId> need = {});
  // Sends every recorded drawing call not sent yet.
  void send_all();
  // A clear of a surface hides its earlier drawing, which then never needs drawing.
  void forget_drawing_on(SurfaceId s);
  // Keeps what was drawn into surfaces and not sent for later lists.
  void carry_over();
  // The surfaces that a list's frame part reads.
  std::vector<SurfaceId> surfaces_read_by_frame(const DrawList& list) const;
  // Draws the last presented frame again from its record.
  void redraw_last_frame();
  // ... when it was not drawn.
  void draw_last_frame();
  void release(DrawList& list);
  void push_quad(PictureId id, int frame, int frame_width, double sx, double sy, double sw, double sh, double x,
                 double y, double ox, double oy, double w, double h, double xscale, double yscale,
                 double angle, Colour c, double a);

  std::string files_root_;
  std::unordered_map<PictureId, PictureInfo> pictures_;
  struct Unmade {
    int width, height;  // the whole strip's
    PixelMaker make;
  };
  std::unordered_map<PictureId, Unmade> unmade_;
  // Headless, a picture cut from a surface waits for its pixels together with the drawing
  // they show, taken out of the record, until anything next reaches the backend: nothing
  // else is drawn in between, so the surfaces hold what they held at the cut. Most cuts
  // (a short's snapshot for its opening and closing) are freed unseen, and their frames
  // are then never drawn. What the drawing uses stays with the backend until then.
  struct PendingCut {
    PictureId picture;
    SurfaceId source;
    int x, y, width, height;
    DrawList drawing;
    std::vector<PictureId> pictures;  // what the drawing shows, sorted
    std::vector<SurfaceId> surfaces;  // what it draws into or reads, sorted
    std::unordered_map<PictureId, Unmade> unmade;  // freed by the game before being made
    // Freed, and no kept record draws it: only its drawing may still be needed.
    bool released = false;
    bool uses_picture(PictureId id) const;
    bool uses_surface(SurfaceId id) const;  // the source counts too
  };
  std::vector<PendingCut> cuts_;
  // Takes the drawing a cut from `s` needs out of the record and keeps it with the cut;
  // false where the cut must be made now.
  bool defer_cut(PictureId id, SurfaceId s, int x, int y, int width, int height);
  // Draws the waiting cuts' drawing in order and makes their pictures.
  void make_cuts();
  // Forgets released cuts whose drawing nothing can still show.
  void forget_released_cuts();
  PendingCut* cut_using_picture(PictureId id);
  PendingCut* cut_making(PictureId id);
  PendingCut* cut_using_surface(SurfaceId id);
  std::unordered_map<SurfaceId, SurfaceEntry> surfaces_;
  int next_id_ = 1;
  PictureId fallback_ = kNoPictureId;
  uint64_t picture_changes_ = 0;

  View view_;
  bool view_set_ = false;
  double gui_w_ = 0, gui_h_ = 0;
  SurfaceId frame_surface_ = kNoSurface;
  bool auto_present_ = true;
  Colour window_colour_ = kBlack;
  int frames_rendered_ = 0;
  bool frame_direct_ = false;
  bool keep_frame_ = false;
  bool in_frame_ = false;
  // False when the last presented frame went straight to the window and was not kept.
  bool frame_kept_ = true;
  std::vector<Target> targets_;
  bool keep_presented_ = false;
  Image last_presented_;

  Blend blend_ = Blend::Normal;
  Shader shader_ = Shader::none;

  FramePolicy policy_ = FramePolicy::every_frame;
  // Where recorded drawing goes now (kNoSurface: the window).
  SurfaceId target_id_ = kNoSurface;
  // This frame's drawing, the last frame's, and drawing into surfaces from earlier lists
  // that nothing has shown yet.
  DrawList current_, previous_, backlog_, spare_;
  std::vector<Vertex> scratch_;  // a circle's vertices while it is made
  bool previous_drawn_ = true;
  bool frame_wanted_ = false;
  bool redraw_ = false;
  uint64_t frames_drawn_ = 0, frames_skipped_ = 0;

  struct Font {
    int size;
    bool bold;
  };
  std::vector<Font> fonts_;
  FontId font_ = kDefaultFont;
  HAlign halign_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;
  // Text drawn with draw_text is rendered once per font and string, then reused.
  std::unordered_map<std::string, PictureId> text_cache_;
};

// The process-wide renderer. Until one is installed this is a NullRenderer, so code that
// draws never needs a context to run.
Renderer& renderer();
// Installs a renderer (not owned); null restores the built-in NullRenderer.
void set_renderer(Renderer* r);

// Installs a renderer for a scope, restoring the previous one after.
class ScopedRenderer {
 public:
  explicit ScopedRenderer(Renderer& r);
  ~ScopedRenderer();
  ScopedRenderer(const ScopedRenderer&) = delete;
  ScopedRenderer& operator=(const ScopedRenderer&) = delete;

 private:
  Renderer* previous_;
};

}  // namespace tc
