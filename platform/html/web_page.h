// A web page in a browser pane: the page is fetched off the UI thread
// (page_fetcher.h), then its style sheets and images; each arrival lays the
// page out again and repaints the pane. A resource that fails is left out
// (the page still shows its text). The page gets no local rights: its
// resources come from the web only. Dropping the page (the pane navigating
// elsewhere) cancels its fetches; late answers are ignored. Pages declaring
// gb2312/gbk are read as GBK, others as UTF-8. UI thread only.
#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "platform/desktop/message.h"
#include "platform/html/page_fetcher.h"
#include "platform/html/page_links.h"
#include "platform/html/page_view.h"
#include "platform/html/web_resources.h"
#include "platform/kit/browser_pane.h"

namespace platform::html {

class WebPage : public platform::kit::PaneContent {
 public:
  // Style sheets and images taken per page at most.
  static constexpr std::size_t kMaxResources = 64;

  WebPage(platform::kit::BrowserPane& pane, std::string address);
  ~WebPage() override;

  int layout(int width, int height) override;
  int revision() const override { return revision_; }
  void paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) override;
  platform::kit::PaneLink click(platform::kit::Point page) override;
  // Whether the page's text has arrived and no resource is still on its way.
  bool settled() const { return view_ != nullptr && pending_ == 0; }
  const std::string& error() const { return error_; }

 private:
  struct Load;
  void page_arrived(Fetched fetched);
  void resource_arrived(const std::string& url, Fetched fetched);
  void fetch_wanted();
  void rebuild();
  // Journals a limit the page reached, once per limit.
  void report(const std::string& cut);

  platform::kit::BrowserPane& pane_;
  PageOrigin origin_;
  std::shared_ptr<Load> load_;
  std::string text_, error_;
  std::set<std::string> reported_;
  WebResources resources_;
  std::unique_ptr<PageView> view_;
  int revision_ = 0;
  std::size_t pending_ = 0, started_ = 0;
};

}  // namespace platform::html
