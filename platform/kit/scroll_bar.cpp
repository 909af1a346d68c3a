/*
 * The bar keeps content, view and offset heights; set() lays it out and clamps the offset, and
 * thumb(), press() and drag() derive their results from those three. A press either pages or
 * records where a drag began, drag() maps pointer movement to an offset, and release() ends both.
 */
#include "platform/kit/scroll_bar.h"

#include <algorithm>

namespace platform::kit {
namespace {

constexpr int kMinThumb = 16;
constexpr Color kTrack = 0xFFF0F0F0, kThumb = 0xFFC1C1C1;

void fill(cairo_t* cr, const Rect& r, Color c) {
  // Colours are read as 0xAARRGGBB, with alpha in the top byte.
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
  cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
  cairo_fill(cr);
}

}  // namespace

void ScrollBar::set(const Rect& bar, int content, int view) {
  bar_ = bar;
  content_ = std::max(0, content);
  view_ = std::max(0, view);
  offset_ = std::clamp(offset_, 0, range());
  // A bar that is no longer shown cancels any press or drag in progress.
  if (!shown()) press_ = dragging_ = false;
}

int ScrollBar::range() const { return std::max(0, content_ - view_); }

bool ScrollBar::scroll_to(int y) {
  y = std::clamp(y, 0, range());
  if (y == offset_) return false;
  offset_ = y;
  return true;
}

Rect ScrollBar::thumb() const {
  if (!shown() || content_ <= 0) return {};
  const int track = bar_.height();
  // The thumb is view/content of the track, at least kMinThumb and at most the track: track 200,
  // view 100, content 1000 give 20, and offset 450 of range 900 puts its top 90 pixels down.
  const int size = std::clamp(static_cast<int>(static_cast<long long>(track) * view_ / content_),
                              std::min(kMinThumb, track), track);
  const int top =
      bar_.top + static_cast<int>(static_cast<long long>(track - size) * offset_ / std::max(1, range()));
  return {bar_.left + 2, top, bar_.right - 2, top + size};
}

bool ScrollBar::press(Point p) {
  press_ = dragging_ = false;
  if (!shown() || !bar_.contains(p)) return false;
  press_ = true;
  const Rect t = thumb();
  if (p.y < t.top) {
    scroll_by(-view_);
  } else if (p.y >= t.bottom) {
    scroll_by(view_);
  } else {
    dragging_ = true;
    drag_from_ = p.y;
    drag_offset_ = offset_;
  }
  return true;
}

bool ScrollBar::drag(Point p) {
  if (!dragging_) return false;
  // Pointer pixels scale by range/room from the offset at the press: room 180 and range 900 make
  // each pixel 5 offset pixels.
  const int room = bar_.height() - thumb().height();
  if (room <= 0) return false;
  return scroll_to(drag_offset_ +
                   static_cast<int>(static_cast<long long>(p.y - drag_from_) * range() / room));
}

bool ScrollBar::release() {
  const bool was = press_;
  press_ = dragging_ = false;
  return was;
}

void ScrollBar::paint(cairo_t* cr) const {
  if (!shown()) return;
  fill(cr, bar_, kTrack);
  fill(cr, thumb(), kThumb);
}

}  // namespace platform::kit
