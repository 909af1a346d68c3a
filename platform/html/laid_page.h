// A page laid out off the UI thread and handed to it finished: the page
// (its document, for link clicks) and a recording of its whole drawing,
// which painting and scrolling only replay. Made on a page worker
// (page_workers.h), then used on the UI thread only.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/html/page_view.h"
#include "platform/kit/browser_pane.h"

namespace platform::html {

class LaidPage {
 public:
  // Lays the page out for a pane of width x height; a page taller than the
  // pane is laid out `bar_width` narrower (the pane's scroll bar), then its
  // drawing is recorded.
  LaidPage(std::unique_ptr<PageView> view, int width, int height, int bar_width);
  ~LaidPage();
  LaidPage(const LaidPage&) = delete;
  LaidPage& operator=(const LaidPage&) = delete;

  bool fits(int width, int height) const { return width == pane_width_ && height == pane_height_; }
  platform::kit::PaneLayout pane_layout() const { return {page_height_, scroll_bar_}; }
  // Replays the page into the box, its top `scroll_y` pixels scrolled away.
  void paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) const;
  PageView& view() { return *view_; }
  // What the page's resources need to outlive it (a web page's resources).
  void keep(std::shared_ptr<const void> owner) { owner_ = std::move(owner); }

 private:
  std::shared_ptr<const void> owner_;  // declared first: it outlives the page
  std::unique_ptr<PageView> view_;
  int pane_width_, pane_height_, page_height_ = 0;
  bool scroll_bar_ = false;
  cairo_surface_t* recording_ = nullptr;
};

}  // namespace platform::html
