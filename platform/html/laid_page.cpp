#include "platform/html/laid_page.h"

#include <algorithm>

namespace platform::html {

namespace {
constexpr int kMaxRecordedHeight = 1 << 20;  // pixels of a page's drawing kept
}

LaidPage::LaidPage(std::unique_ptr<PageView> view, int width, int height, int bar_width)
    : view_(std::move(view)), pane_width_(width), pane_height_(height) {
  int laid_width = width;
  view_->layout(width, height);
  if (view_->content_height() > height && width > bar_width) {
    laid_width = width - bar_width;
    view_->layout(laid_width, height);
    scroll_bar_ = true;
  }
  page_height_ = view_->content_height();
  // The page's backgrounds fill the pane also below a short page.
  const cairo_rectangle_t extents{
      0, 0, static_cast<double>(laid_width),
      static_cast<double>(std::clamp(std::max(page_height_, height), 1, kMaxRecordedHeight))};
  recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* cr = cairo_create(recording_);
  view_->container().set_recording(true);
  view_->paint(cr, 0, 0, laid_width, static_cast<int>(extents.height));
  cairo_destroy(cr);
}

LaidPage::~LaidPage() {
  // The recording first: it refers to the page's images.
  cairo_surface_destroy(recording_);
}

void LaidPage::paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) const {
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  cairo_set_source_surface(cr, recording_, box.left, box.top - scroll_y);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace platform::html
