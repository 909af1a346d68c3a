// The layouts of one page in a pane: the page is built and laid out on a
// page worker for the pane's size, and the UI thread keeps the last finished
// layout (laid_page.h), which it shows until the next one arrives. A page
// that changes (a rewritten file, arrived resources) is built again. Late
// layouts of a page that is gone are dropped. UI thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/desktop/message.h"
#include "platform/html/laid_page.h"
#include "platform/kit/browser_pane.h"

namespace platform::html {

class PageLayouts {
 public:
  // Builds the page on a worker; nullptr when there is no page (a missing
  // file).
  using Build = std::function<std::unique_ptr<LaidPage>(int width, int height)>;

  explicit PageLayouts(platform::kit::BrowserPane& pane);
  ~PageLayouts();
  PageLayouts(const PageLayouts&) = delete;
  PageLayouts& operator=(const PageLayouts&) = delete;

  // The page changed: later layouts are built with `build`.
  void set_page(Build build);
  // The finished layout to show, asking for one of this size and page when
  // the shown one is not.
  platform::kit::PaneLayout layout(int width, int height);
  LaidPage* shown() const { return shown_.get(); }
  int revision() const { return revision_; }
  // Whether the shown layout is of the page as it is now and none is under
  // way.
  bool settled() const { return !pending_ && (shown_generation_ == generation_ || !build_); }
  // Called on the UI thread with each layout that arrives.
  void on_arrival(std::function<void(LaidPage&)> arrived) { arrived_ = std::move(arrived); }

 private:
  struct Link;
  void arrived(std::shared_ptr<LaidPage> laid, int generation, int width, int height);

  platform::kit::BrowserPane& pane_;
  std::shared_ptr<Link> link_;
  Build build_;
  int generation_ = 0, shown_generation_ = -1, revision_ = 0;
  std::shared_ptr<LaidPage> shown_;
  // The layout asked for last, while it is under way.
  bool pending_ = false;
  int pending_generation_ = -1, pending_width_ = -1, pending_height_ = -1;
  int shown_width_ = -1, shown_height_ = -1;
  std::function<void(LaidPage&)> arrived_;
};

}  // namespace platform::html
