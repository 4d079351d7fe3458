#include "platform/skeleton/skeleton_draw.h"

#include <array>
#include <vector>

#include "platform/skeleton/skeleton_instance.h"

namespace tc {

namespace {

Colour multiply(Colour a, Colour b) {
  return rgb(colour_red(a) * colour_red(b) / 255, colour_green(a) * colour_green(b) / 255,
             colour_blue(a) * colour_blue(b) / 255);
}

}  // namespace

void draw_skeleton(Renderer& r, Skeleton& s, const Placement& at, Colour colour, double alpha) {
  // Kept from call to call: a frame draws dozens of skeletons, each of dozens of pieces.
  static thread_local std::vector<SkeletonPiece> pieces;
  pieces.clear();
  s.pieces(at, pieces);
  std::array<Vertex, 6> v;
  // Texture corners in the order of the piece's corners, as two triangles: left or right
  // and top or bottom of the part of the picture the piece shows.
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  static constexpr bool kRight[4] = {false, true, true, false};
  static constexpr bool kBottom[4] = {false, false, true, true};
  for (const SkeletonPiece& p : pieces) {
    if (!r.picture_exists(p.picture)) continue;
    double a = p.alpha * alpha;
    if (a <= 0) continue;
    Colour c = multiply(p.colour, colour);
    for (int i = 0; i < 6; ++i) {
      int k = kOrder[i];
      v[i] = Vertex{static_cast<float>(p.corners[k].x),
                    static_cast<float>(p.corners[k].y),
                    c,
                    static_cast<float>(a),
                    kRight[k] ? p.u1 : p.u0,
                    kBottom[k] ? p.v1 : p.v0};
    }
    r.draw_triangles(Primitive::TriangleList, v, p.picture, 0);
  }
}

bool draw_skeleton_instance(Renderer& r, Instance& inst) {
  Skeleton* s = skeleton_of(inst);
  if (!s) return false;
  draw_skeleton(r, *s, placement_of(inst), inst.image_blend, inst.image_alpha);
  return true;
}

}  // namespace tc
