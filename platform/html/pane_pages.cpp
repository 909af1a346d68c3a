#include "platform/html/pane_pages.h"

#include <memory>

#include "platform/html/page_links.h"
#include "platform/html/page_source.h"
#include "platform/html/page_view.h"
#include "platform/html/web_page.h"
#include "platform/kit/browser_pane.h"
#include "platform/text/link_check.h"

namespace platform::html {
namespace fs = std::filesystem;

namespace {

fs::path& program_folder() {
  static auto* folder = new fs::path;
  return *folder;
}

// The folder named "info" the page lies in, or the page's own folder.
fs::path resource_root(const fs::path& page, bool remote) {
  fs::path folder = page.parent_path();
  if (remote)
    for (fs::path p = folder; !p.empty() && p != p.root_path(); p = p.parent_path())
      if (p.filename() == "info") return p;
  return folder;
}

// A local page, read once when the pane navigates to it.
class LocalPage : public platform::kit::PaneContent {
 public:
  LocalPage(const fs::path& file, bool remote_content) {
    origin_.folder = file.parent_path();
    const fs::path root = resource_root(file, remote_content);
    origin_.link_root = remote_content || program_folder().empty() ? root : program_folder();
    if (auto text = read_local_page(file)) view_ = std::make_unique<PageView>(*text, origin_.folder, root);
  }
  int layout(int width, int height) override {
    if (!view_) return 0;
    view_->layout(width, height);
    return view_->content_height();
  }
  int revision() const override { return 0; }
  void paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) override {
    if (view_) view_->paint(cr, box.left, box.top, box.width(), box.height(), scroll_y);
  }
  platform::kit::PaneLink click(platform::kit::Point page) override {
    auto href = view_ ? view_->click(page.x, page.y) : std::nullopt;
    return href ? link_from_page(origin_, *href) : platform::kit::PaneLink{};
  }

 private:
  PageOrigin origin_;
  std::unique_ptr<PageView> view_;
};

std::unique_ptr<platform::kit::PaneContent> make_content(platform::kit::BrowserPane& pane) {
  if (pane.address().empty()) return nullptr;
  if (platform::text::is_web_link(pane.address())) return std::make_unique<WebPage>(pane, pane.address());
  return std::make_unique<LocalPage>(fs::absolute(pane.address()), pane.remote_content());
}

}  // namespace

void install_pane_pages(const fs::path& folder) {
  std::error_code ec;
  program_folder() = folder.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(folder), ec);
  platform::kit::set_pane_content_factory(make_content);
}

}  // namespace platform::html
