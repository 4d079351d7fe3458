#pragma once
// The room-to-window transform: a camera rectangle in room units shown in a viewport of
// whole pixels, which sits centred in the window with bars on the spare sides. Pure math,
// so touch mapping and the view fit use it without a GL context.
#include <cmath>

namespace tc {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct View {
  double x = 0, y = 0;                       // camera top-left, room units
  double width = 575, height = 1024;         // camera size, room units
  int port_width = 575, port_height = 1024;  // viewport (rendered frame) size, pixels
};

class ViewTransform {
 public:
  ViewTransform() = default;
  ViewTransform(const View& v, int window_width, int window_height)
      : view_(v), window_w_(window_width), window_h_(window_height) {}

  const View& view() const { return view_; }
  int window_width() const { return window_w_; }
  int window_height() const { return window_h_; }
  // Left and top bars: where the rendered frame's top-left corner lands in the window.
  double offset_x() const { return (window_w_ - view_.port_width) / 2.0; }
  double offset_y() const { return (window_h_ - view_.port_height) / 2.0; }
  // Room units per viewport pixel.
  double units_per_pixel_x() const {
    return view_.port_width > 0 ? view_.width / view_.port_width : 1;
  }
  double units_per_pixel_y() const {
    return view_.port_height > 0 ? view_.height / view_.port_height : 1;
  }

  Point room_to_port(double x, double y) const {
    return {(x - view_.x) / units_per_pixel_x(), (y - view_.y) / units_per_pixel_y()};
  }
  Point room_to_window(double x, double y) const {
    Point p = room_to_port(x, y);
    return {p.x + offset_x(), p.y + offset_y()};
  }
  Point window_to_room(double px, double py) const {
    return {(px - offset_x()) * units_per_pixel_x() + view_.x,
            (py - offset_y()) * units_per_pixel_y() + view_.y};
  }
  // True when a window pixel falls on the rendered frame rather than a bar.
  bool in_port(double px, double py) const {
    double lx = px - offset_x(), ly = py - offset_y();
    return lx >= 0 && ly >= 0 && lx < view_.port_width && ly < view_.port_height;
  }

 private:
  View view_;
  int window_w_ = 575;
  int window_h_ = 1024;
};

}  // namespace tc
