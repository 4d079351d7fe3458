#pragma once
// Drawing particle systems through the renderer. Shapes are pictures the renderer is
// given on first use (64 units across, origin at the centre), made again if freed.
#include "platform/gfx/renderer.h"
#include "platform/motion/particles.h"

namespace tc {

// Draws every particle, oldest first, in the current drawing space.
void draw_particles(Renderer& r, const ParticleSystem& system);
// The picture that stands for a shape on this renderer.
PictureId particle_shape_picture(Renderer& r, ParticleShape shape);

}  // namespace tc
