// Plain geometry values of the desktop runtime (pixels, screen or client
// coordinates as each function says). No logic that needs a window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::desktop {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Half-open rectangle: left/top inside, right/bottom outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Point center() const { return {left + width() / 2, top + height() / 2}; }
  Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  static Rect from_size(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.empty()) return {};
  return r;
}

inline bool overlaps_or_touches(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
inline Rect bounding(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Adds `r` to the parts of a window still to paint: merged into a part it
// overlaps or touches, else kept apart; past `most` parts, one bounding part.
inline void add_dirty_rect(std::vector<Rect>& dirty, const Rect& r, std::size_t most) {
  if (r.empty()) return;
  for (Rect& d : dirty) {
    if (overlaps_or_touches(d, r)) {
      d = bounding(d, r);
      return;
    }
  }
  dirty.push_back(r);
  if (dirty.size() > most) {
    Rect all = dirty.front();
    for (const Rect& d : dirty) all = bounding(all, d);
    dirty.assign(1, all);
  }
}

}  // namespace platform::desktop
