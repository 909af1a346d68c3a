// A page laid out for a width and painted into a cairo context: the page's
// text parsed by litehtml with the default style sheet, then rendered
// through a PageContainer. The text is parsed when the page is first laid
// out, painted or clicked, so a page never shown (a headless run) loads no
// fonts and asks for no style sheets or images.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/html/page_container.h"

namespace platform::html {

class PageView {
 public:
  // A local page: `utf8` is its text; resources resolve against `base` and
  // must lie inside `resource_root`.
  PageView(const std::string& utf8, const std::filesystem::path& base,
           const std::filesystem::path& resource_root);
  // A web page at `web_address`, its resources taken from `resources`.
  PageView(const std::string& utf8, const std::string& web_address, WebResources& resources);

  // Lays the page out for the width (again only when the width changed).
  void layout(int width, int height);
  // Paints the page into the w x h box at (x, y), its top `scroll_y` pixels
  // scrolled away.
  void paint(cairo_t* cr, int x, int y, int w, int h, int scroll_y = 0);
  int content_height() const;  // 0 until laid out
  // The link address (as the page writes it) a click at the page point
  // follows; nullopt when the point holds no link.
  std::optional<std::string> click(int x, int y);
  PageContainer& container() { return container_; }

 private:
  // The document, parsed on first use; nullptr when the text holds none.
  litehtml::document* document();

  PageContainer container_;
  std::string text_;  // until parsed
  bool parsed_ = false;
  std::shared_ptr<litehtml::document> doc_;
  int width_ = -1;
};

}  // namespace platform::html
