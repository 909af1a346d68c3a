// A vertical scroll bar: where it lies, its thumb, and what the pointer and
// the wheel do to the offset it keeps (pixels of content scrolled away).
// Controls that scroll (browser panes, lists, layouts with vscrollbar) lay it
// out with their content and view heights and paint it with paint().
//
// - The bar shows only when the content is taller than the view.
// - A press above or below the thumb moves by a page (the view's height); a
//   press on the thumb starts a drag that follows the pointer until release.
// - A wheel notch (delta 120) moves kWheelStep pixels.
#pragma once

#include <cairo.h>

#include "platform/kit/attribute_value.h"

namespace platform::kit {

class ScrollBar {
 public:
  static constexpr int kWidth = 12;
  static constexpr int kWheelStep = 48;

  // Lays the bar out in `bar` (empty: no bar) for the content and view
  // heights; the offset is clamped to the new range.
  void set(const Rect& bar, int content, int view);
  bool shown() const { return bar_.height() > 0; }
  int offset() const { return offset_; }
  int range() const;
  // Sets the offset (clamped); answers whether it changed.
  bool scroll_to(int y);
  bool scroll_by(int dy) { return scroll_to(offset_ + dy); }
  // A wheel turn; answers whether the offset changed.
  bool wheel(int delta) { return scroll_by(-delta * kWheelStep / 120); }

  Rect bar() const { return bar_; }
  Rect thumb() const;

  // A press at p: pages or starts a drag. False when p is off the bar.
  bool press(Point p);
  // The pointer moving while pressed; answers whether the offset changed.
  bool drag(Point p);
  // Answers whether a press on the bar was in progress, and ends it.
  bool release();
  bool pressed() const { return press_; }

  void paint(cairo_t* cr) const;

 private:
  Rect bar_{};
  int content_ = 0, view_ = 0, offset_ = 0;
  bool press_ = false, dragging_ = false;
  int drag_from_ = 0, drag_offset_ = 0;
};

}  // namespace platform::kit
