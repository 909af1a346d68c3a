#include "platform/html/web_page.h"

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/html/page_fetcher.h"
#include "platform/html/page_source.h"
#include "platform/html/page_workers.h"

namespace platform::html {

// What the page's fetches share with the workers: the cancel flag, the UI
// thread answers go to, and the page while it lives (UI thread only).
struct WebPage::Load {
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
  platform::desktop::ThreadId ui = platform::desktop::current_thread_id();
  WebPage* page = nullptr;

  // Fetches `url` and hands the answer to `arrived` on the UI thread while
  // the page lives.
  template <class Arrived>
  static void fetch(const std::shared_ptr<Load>& load, std::string url, Arrived arrived) {
    fetch_in_background(std::move(url), load->cancel, [load, arrived](Fetched fetched) mutable {
      platform::desktop::run_on_thread(load->ui, [load, arrived, fetched = std::move(fetched)]() mutable {
        if (load->page != nullptr) arrived(*load->page, std::move(fetched));
      });
    });
  }
};

WebPage::WebPage(platform::kit::BrowserPane& pane, std::string address)
    : pane_(pane), load_(std::make_shared<Load>()), layouts_(pane) {
  origin_.web_address = std::move(address);
  load_->page = this;
  // Each layout may have asked for resources (backgrounds while drawing).
  layouts_.on_arrival([this](LaidPage& laid) {
    report(laid.view().cut());
    if (pending_ == 0) fetch_wanted();
  });
  Load::fetch(load_, origin_.web_address,
              [](WebPage& page, Fetched fetched) { page.page_arrived(std::move(fetched)); });
}

WebPage::~WebPage() {
  load_->page = nullptr;
  *load_->cancel = true;
}

void WebPage::page_arrived(Fetched fetched) {
  arrived_ = true;
  if (!fetched.body) {
    error_ = fetched.error;
    platform::desktop::journal("error", "page " + pane_.name() + ": " + fetched.error);
    return;
  }
  text_ = std::make_shared<const std::string>(page_to_utf8(*fetched.body));
  rebuild();
}

void WebPage::resource_arrived(const std::string& url, Fetched fetched) {
  resources_->put(url, fetched.body);
  if (--pending_ == 0) rebuild();
}

void WebPage::rebuild() {
  // The page asks for its style sheets and images while it is parsed: that
  // runs now, also for a pane that is not shown (its layout waits for a
  // paint), and says which limits the page reached.
  run_page_job([load = load_, text = text_, address = origin_.web_address, resources = resources_] {
    PageView parsed(*text, address, *resources);
    platform::desktop::run_on_thread(load->ui, [load, cut = parsed.cut()] {
      if (load->page == nullptr) return;
      load->page->report(cut);
      if (load->page->pending_ == 0) load->page->fetch_wanted();
    });
  });
  layouts_.set_page(
      [text = text_, address = origin_.web_address, resources = resources_](int width, int height) {
        auto laid = std::make_unique<LaidPage>(std::make_unique<PageView>(*text, address, *resources), width,
                                               height, platform::kit::BrowserPane::kScrollBarWidth);
        laid->keep(resources);
        return laid;
      });
}

void WebPage::report(const std::string& cut) {
  if (cut.empty() || !reported_.insert(cut).second) return;
  platform::desktop::journal("error", "page " + pane_.name() + ": " + cut);
}

void WebPage::fetch_wanted() {
  std::vector<std::string> wanted = resources_->take_wanted(kMaxResources - started_);
  report(resources_->cut());
  started_ += wanted.size();
  for (std::string& url : wanted) {
    ++pending_;
    Load::fetch(load_, url,
                [url](WebPage& page, Fetched fetched) { page.resource_arrived(url, std::move(fetched)); });
  }
}

void WebPage::paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) {
  if (LaidPage* laid = layouts_.shown()) laid->paint(cr, box, scroll_y);
}

platform::kit::PaneLink WebPage::click(platform::kit::Point page) {
  LaidPage* laid = layouts_.shown();
  auto href = laid ? laid->view().click(page.x, page.y) : std::nullopt;
  return href ? link_from_page(origin_, *href) : platform::kit::PaneLink{};
}

}  // namespace platform::html
