// A page laid out for a width and painted into a cairo context: the page's
// text cut to the pane's limits (bounded_markup.h), parsed by litehtml with
// the default style sheet, then rendered through a PageContainer. A parse or
// layout past its time limit leaves the page empty; cut() says which limit
// the page reached first.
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
  // The first limit a local page reaches, learned by parsing it alone: no
  // layout, and no font loaded.
  static std::string cut_of(const std::string& utf8, const std::filesystem::path& base,
                            const std::filesystem::path& resource_root);
  // A web page at `web_address`, its resources taken from `resources`.
  PageView(const std::string& utf8, const std::string& web_address, WebResources& resources);

  // Lays the page out for the width (again only when the width changed).
  void layout(int width, int height);
  // Paints the page into the w x h box at (x, y), its top `scroll_y` pixels
  // scrolled away.
  void paint(cairo_t* cr, int x, int y, int w, int h, int scroll_y = 0);
  int content_height() const;
  // The link address (as the page writes it) a click at the page point
  // follows; nullopt when the point holds no link.
  std::optional<std::string> click(int x, int y);
  PageContainer& container() { return container_; }
  // The first limit the page reached (markup, style sheets, time); empty
  // when none.
  const std::string& cut() const { return cut_; }

 private:
  struct ParseOnly {};
  PageView(ParseOnly, const std::string& utf8, const std::filesystem::path& base,
           const std::filesystem::path& resource_root);
  void build(const std::string& utf8);

  PageContainer container_;
  std::shared_ptr<litehtml::document> doc_;
  int width_ = -1;
  std::string cut_;
};

}  // namespace platform::html
