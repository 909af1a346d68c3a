// A page laid out for a width and painted into a cairo context: the page's
// text parsed by litehtml with the default style sheet, then rendered
// through a PageContainer.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/html/page_container.h"

namespace platform::html {

class PageView {
 public:
  // `utf8` is the page's text; resources resolve against `base` and must
  // lie inside `resource_root`.
  PageView(const std::string& utf8, const std::filesystem::path& base,
           const std::filesystem::path& resource_root);

  // Lays the page out for the width (again only when the width changed).
  void layout(int width, int height);
  // Paints the page with its top-left corner at (x, y), clipped to w x h.
  void paint(cairo_t* cr, int x, int y, int w, int h);
  int content_height() const;
  PageContainer& container() { return container_; }

 private:
  PageContainer container_;
  std::shared_ptr<litehtml::document> doc_;
  int width_ = -1;
};

}  // namespace platform::html
