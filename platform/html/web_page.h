// A web page in a browser pane: the page is fetched off the UI thread
// (page_fetcher.h), then its style sheets and images; the page is parsed
// and laid out on a page worker (page_layouts.h) when it arrives and again
// as its resources arrive, and the pane repaints with each layout. A
// resource that fails is left out (the page still shows its text). The page
// gets no local rights: its resources come from the web only. Dropping the
// page (the pane navigating elsewhere) cancels its fetches; late answers are
// ignored. The page's charset as page_source.h reads it. UI thread only.
#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "platform/html/page_fetcher.h"
#include "platform/html/page_layouts.h"
#include "platform/html/page_links.h"
#include "platform/html/web_resources.h"
#include "platform/kit/browser_pane.h"

namespace platform::html {

class WebPage : public platform::kit::PaneContent {
 public:
  // Style sheets and images taken per page at most.
  static constexpr std::size_t kMaxResources = 64;

  WebPage(platform::kit::BrowserPane& pane, std::string address);
  ~WebPage() override;

  platform::kit::PaneLayout layout(int width, int height) override { return layouts_.layout(width, height); }
  int revision() const override { return layouts_.revision(); }
  // Whether the page's text has arrived, no resource is still on its way and
  // its layout is done.
  bool settled() const override { return arrived_ && pending_ == 0 && layouts_.settled(); }
  void paint(cairo_t* cr, const platform::kit::Rect& box, int scroll_y) override;
  platform::kit::PaneLink click(platform::kit::Point page) override;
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
  std::string error_;
  std::shared_ptr<const std::string> text_;
  bool arrived_ = false;
  std::set<std::string> reported_;
  std::shared_ptr<WebResources> resources_ = std::make_shared<WebResources>();
  std::size_t pending_ = 0, started_ = 0;
  PageLayouts layouts_;
};

}  // namespace platform::html
