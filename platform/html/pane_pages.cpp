#include "platform/html/pane_pages.h"

#include <memory>

#include "platform/desktop/journal.h"
#include "platform/html/page_file_watch.h"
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

// What a file was when it was read; a rewrite changes it.
struct FileStamp {
  fs::file_time_type time{};
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const fs::path& file) {
  std::error_code ec;
  FileStamp s;
  s.time = fs::last_write_time(file, ec);
  s.size = ec ? 0 : fs::file_size(file, ec);
  return s;
}

// A local page: read when the pane navigates to it, and again each time the
// file is rewritten (the client writes its news pages after the panes were
// navigated to them).
class LocalPage : public platform::kit::PaneContent {
 public:
  LocalPage(platform::kit::BrowserPane& pane, const fs::path& file, bool remote_content)
      : pane_(pane), file_(file), watch_(file, [this] { reload(); }) {
    origin_.folder = file.parent_path();
    root_ = resource_root(file, remote_content);
    origin_.link_root = remote_content || program_folder().empty() ? root_ : program_folder();
    read();
  }
  int layout(int width, int height) override {
    if (!view_) return 0;
    view_->layout(width, height);
    report();
    return view_->content_height();
  }
  int revision() const override { return revision_; }
  void paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) override {
    if (view_) view_->paint(cr, box.left, box.top, box.width(), box.height(), scroll_y);
  }
  platform::kit::PaneLink click(platform::kit::Point page) override {
    auto href = view_ ? view_->click(page.x, page.y) : std::nullopt;
    return href ? link_from_page(origin_, *href) : platform::kit::PaneLink{};
  }

 private:
  void read() {
    stamp_ = stamp_of(file_);
    reported_.clear();
    view_.reset();
    if (auto text = read_local_page(file_)) view_ = std::make_unique<PageView>(*text, origin_.folder, root_);
    if (view_) report();
  }
  void reload() {
    if (stamp_of(file_) == stamp_) return;  // read already (the pane navigated after the write)
    read();
    ++revision_;
    pane_.invalidate();
  }
  // Journals the first limit the page reached, once.
  void report() {
    if (view_->cut().empty() || view_->cut() == reported_) return;
    reported_ = view_->cut();
    platform::desktop::journal("error", "page " + pane_.name() + ": " + reported_);
  }

  platform::kit::BrowserPane& pane_;
  const fs::path file_;
  fs::path root_;
  PageOrigin origin_;
  FileStamp stamp_;
  std::unique_ptr<PageView> view_;
  int revision_ = 0;
  std::string reported_;
  PageFileWatch watch_;
};

std::unique_ptr<platform::kit::PaneContent> make_content(platform::kit::BrowserPane& pane) {
  if (pane.address().empty()) return nullptr;
  if (platform::text::is_web_link(pane.address())) return std::make_unique<WebPage>(pane, pane.address());
  return std::make_unique<LocalPage>(pane, fs::absolute(pane.address()), pane.remote_content());
}

}  // namespace

void install_pane_pages(const fs::path& folder) {
  std::error_code ec;
  program_folder() = folder.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(folder), ec);
  platform::kit::set_pane_content_factory(make_content);
}

}  // namespace platform::html
