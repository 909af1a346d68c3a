#include "platform/html/pane_pages.h"

#include <memory>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/html/laid_page.h"
#include "platform/html/page_file_watch.h"
#include "platform/html/page_layouts.h"
#include "platform/html/page_links.h"
#include "platform/html/page_source.h"
#include "platform/html/page_view.h"
#include "platform/html/page_workers.h"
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

// A local page: read, parsed and laid out on a page worker when the pane
// shows it, and again each time the file is rewritten (the client writes its
// news pages after the panes were navigated to them).
class LocalPage : public platform::kit::PaneContent {
 public:
  LocalPage(platform::kit::BrowserPane& pane, const fs::path& file, bool remote_content)
      : pane_(pane), file_(file), layouts_(pane), watch_(file, [this] { reload(); }) {
    origin_.folder = file.parent_path();
    root_ = resource_root(file, remote_content);
    origin_.link_root = remote_content || program_folder().empty() ? root_ : program_folder();
    layouts_.on_arrival([this](LaidPage& laid) { report(laid.view().cut()); });
    link_->page = this;
    read();
  }
  ~LocalPage() override { link_->page = nullptr; }
  platform::kit::PaneLayout layout(int width, int height) override { return layouts_.layout(width, height); }
  int revision() const override { return layouts_.revision(); }
  bool settled() const override { return layouts_.settled(); }
  void paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) override {
    if (LaidPage* laid = layouts_.shown()) laid->paint(cr, box, scroll_y);
  }
  platform::kit::PaneLink click(platform::kit::Point page) override {
    LaidPage* laid = layouts_.shown();
    auto href = laid ? laid->view().click(page.x, page.y) : std::nullopt;
    return href ? link_from_page(origin_, *href) : platform::kit::PaneLink{};
  }

 private:
  void read() {
    stamp_ = stamp_of(file_);
    reported_.clear();
    // Parsed now, also in a pane that is not shown (its layout waits for a
    // paint), to say which limits the page reached; that parse loads no font.
    run_page_job([link = link_, file = file_, folder = origin_.folder, root = root_] {
      auto text = read_local_page(file);
      if (!text) return;
      platform::desktop::run_on_thread(link->ui, [link, cut = PageView::cut_of(*text, folder, root)] {
        if (link->page != nullptr) link->page->report(cut);
      });
    });
    layouts_.set_page([file = file_, folder = origin_.folder, root = root_](
                          int width, int height) -> std::unique_ptr<LaidPage> {
      auto text = read_local_page(file);
      if (!text) return nullptr;
      return std::make_unique<LaidPage>(std::make_unique<PageView>(*text, folder, root), width, height,
                                        platform::kit::BrowserPane::kScrollBarWidth);
    });
  }
  void reload() {
    if (stamp_of(file_) == stamp_) return;  // read already (the pane navigated after the write)
    read();
  }
  // Journals the first limit the page reached, once.
  void report(const std::string& cut) {
    if (cut.empty() || cut == reported_) return;
    reported_ = cut;
    platform::desktop::journal("error", "page " + pane_.name() + ": " + cut);
  }

  // What a parse job shares with the page: the UI thread and the page while
  // it lives.
  struct Link {
    platform::desktop::ThreadId ui = platform::desktop::current_thread_id();
    LocalPage* page = nullptr;
  };

  platform::kit::BrowserPane& pane_;
  const fs::path file_;
  std::shared_ptr<Link> link_ = std::make_shared<Link>();
  fs::path root_;
  PageOrigin origin_;
  FileStamp stamp_;
  std::string reported_;
  PageLayouts layouts_;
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
  start_page_workers();
}

}  // namespace platform::html
