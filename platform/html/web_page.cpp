#include "platform/html/web_page.h"

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/html/page_fetcher.h"
#include "platform/html/page_source.h"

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
    : pane_(pane), load_(std::make_shared<Load>()) {
  origin_.web_address = std::move(address);
  load_->page = this;
  Load::fetch(load_, origin_.web_address,
              [](WebPage& page, Fetched fetched) { page.page_arrived(std::move(fetched)); });
}

WebPage::~WebPage() {
  load_->page = nullptr;
  *load_->cancel = true;
}

void WebPage::page_arrived(Fetched fetched) {
  if (!fetched.body) {
    error_ = fetched.error;
    platform::desktop::journal("error", "page " + pane_.name() + ": " + fetched.error);
    return;
  }
  text_ = page_to_utf8(*fetched.body);
  rebuild();
}

void WebPage::resource_arrived(const std::string& url, Fetched fetched) {
  resources_.put(url, fetched.body);
  if (--pending_ == 0) rebuild();
}

void WebPage::rebuild() {
  view_ = std::make_unique<PageView>(text_, origin_.web_address, resources_);
  report(view_->cut());
  ++revision_;
  pane_.invalidate();
  fetch_wanted();
}

void WebPage::report(const std::string& cut) {
  if (cut.empty() || !reported_.insert(cut).second) return;
  platform::desktop::journal("error", "page " + pane_.name() + ": " + cut);
}

void WebPage::fetch_wanted() {
  std::vector<std::string> wanted = resources_.take_wanted(kMaxResources - started_);
  report(resources_.cut());
  started_ += wanted.size();
  for (std::string& url : wanted) {
    ++pending_;
    Load::fetch(load_, url,
                [url](WebPage& page, Fetched fetched) { page.resource_arrived(url, std::move(fetched)); });
  }
}

int WebPage::layout(int width, int height) {
  if (!view_) return 0;
  view_->layout(width, height);
  report(view_->cut());
  return view_->content_height();
}

void WebPage::paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) {
  if (!view_) return;
  view_->paint(cr, box.left, box.top, box.width(), box.height(), scroll_y);
  // Backgrounds are asked for while painting.
  if (pending_ == 0) fetch_wanted();
}

platform::kit::PaneLink WebPage::click(platform::kit::Point page) {
  auto href = view_ ? view_->click(page.x, page.y) : std::nullopt;
  return href ? link_from_page(origin_, *href) : platform::kit::PaneLink{};
}

}  // namespace platform::html
