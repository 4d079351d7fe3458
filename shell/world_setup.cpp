/*
 * Supplies the world's default instance drawing through a renderer and ties the renderer's frame
 * calls to the world's draw phases. The drawing object and the phase hooks all hold a plain
 * reference to the renderer, so it has to stay alive for as long as the world can still draw.
 */
#include "shell/world_setup.h"

#include <memory>

#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sprites.h"

namespace game {
namespace {

class RendererDrawing final : public tc::WorldDrawing {
 public:
  explicit RendererDrawing(tc::Renderer& r) : r_(r) {}
  void draw_instance(tc::Instance& i) override {
    // A true result means the skeleton path took the instance, so the sprite draw below is only
    // for the rest.
    if (tc::draw_skeleton_instance(r_, i)) return;
    r_.draw_sprite(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale,
                   i.image_angle, static_cast<tc::Colour>(i.image_blend), i.image_alpha);
  }
  // Skeleton ids are no pictures of the renderer: they animate in their own phase.
  int picture_frames(int picture) override {
    const tc::PictureInfo* p = r_.picture_info(picture);
    return p ? p->frames : 0;
  }

 private:
  tc::Renderer& r_;
};

}  // namespace

void attach_drawing(tc::World& w, tc::Renderer& r) {
  w.set_drawing(std::make_unique<RendererDrawing>(r));
  tc::set_skeleton_resolver([](int sprite) { return skeleton_of(sprite); });
  w.add_phase_hook(tc::Phase::DrawBegin, [&r] { r.begin_frame(r.window_colour()); });
  w.add_phase_hook(tc::Phase::GuiBegin, [&r] { r.begin_gui(); });
  w.add_phase_hook(tc::Phase::PostDrawBegin, [&r] { r.begin_post_draw(); });
  w.add_phase_hook(tc::Phase::Present, [&r] { r.present(); });
}

}  // namespace game
