#include "platform/html/pane_pages.h"

#include <filesystem>
#include <map>
#include <memory>

#include "platform/html/page_source.h"
#include "platform/html/page_view.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint/control_painter.h"
#include "platform/text/link_check.h"

namespace platform::html {
namespace fs = std::filesystem;

namespace {

struct ShownPage {
  std::string address;
  int navigation = -1;
  std::unique_ptr<PageView> view;
};

// The folder named "info" the page lies in, or the page's own folder.
fs::path resource_root(const fs::path& page, bool remote) {
  fs::path folder = page.parent_path();
  if (remote)
    for (fs::path p = folder; !p.empty() && p != p.root_path(); p = p.parent_path())
      if (p.filename() == "info") return p;
  return folder;
}

std::unique_ptr<PageView> open_page(const platform::kit::BrowserPane& pane) {
  if (platform::text::is_web_link(pane.address())) return nullptr;
  fs::path file = fs::absolute(pane.address());
  auto text = read_local_page(file);
  if (!text) return nullptr;
  return std::make_unique<PageView>(*text, file.parent_path(), resource_root(file, pane.remote_content()));
}

void paint_pane(cairo_t* cr, platform::kit::BrowserPane& pane, const platform::kit::Rect& box) {
  static std::map<const platform::kit::BrowserPane*, ShownPage> shown;
  ShownPage& page = shown[&pane];
  if (page.navigation != pane.navigation_count() || page.address != pane.address()) {
    page.address = pane.address();
    page.navigation = pane.navigation_count();
    page.view = pane.address().empty() ? nullptr : open_page(pane);
  }
  if (!page.view || box.width() <= 0 || box.height() <= 0) return;
  page.view->layout(box.width(), box.height());
  page.view->paint(cr, box.left, box.top, box.width(), box.height());
}

}  // namespace

void install_pane_pages() {
  static bool installed = [] {
    platform::kit::set_pane_content_painter(paint_pane);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::html
