/*
 * Keeps a pane's page laid out off the UI thread: set_page installs a new builder and raises the
 * generation, layout() starts a worker job when the shown layout is not of this generation and
 * size and none is pending, and arrived() installs the result on the UI thread. The shared Link
 * lets jobs outlive the PageLayouts; its pointer is cleared on destruction so late results are
 * dropped.
 */
#include "platform/html/page_layouts.h"

#include "platform/desktop/message_loop.h"
#include "platform/html/page_workers.h"

namespace platform::html {

// What a job shares with the pane's page: the UI thread to answer on, and
// the layouts while they live (read and cleared on the UI thread only).
struct PageLayouts::Link {
  platform::desktop::ThreadId ui = platform::desktop::current_thread_id();
  PageLayouts* layouts = nullptr;
};

PageLayouts::PageLayouts(platform::kit::BrowserPane& pane) : pane_(pane), link_(std::make_shared<Link>()) {
  link_->layouts = this;
}

PageLayouts::~PageLayouts() { link_->layouts = nullptr; }

void PageLayouts::set_page(Build build) {
  build_ = std::move(build);
  ++generation_;
  ++revision_;  // the pane asks for a layout again
  pane_.invalidate();
}

platform::kit::PaneLayout PageLayouts::layout(int width, int height) {
  // Example: pending at width 800, the pane resizes to 900, so a 900 job starts; when the 800
  // layout arrives it is still shown and `pending_` stays true until the 900 one arrives.
  const bool current = shown_generation_ == generation_ && shown_width_ == width && shown_height_ == height;
  const bool asked =
      pending_ && pending_generation_ == generation_ && pending_width_ == width && pending_height_ == height;
  if (!current && !asked && build_) {
    pending_ = true;
    pending_generation_ = generation_;
    pending_width_ = width;
    pending_height_ = height;
    run_page_job([link = link_, build = build_, generation = generation_, width, height] {
      std::shared_ptr<LaidPage> laid = build(width, height);
      platform::desktop::run_on_thread(link->ui, [link, laid = std::move(laid), generation, width, height] {
        if (link->layouts != nullptr) link->layouts->arrived(laid, generation, width, height);
      });
    });
  }
  return shown_ ? shown_->pane_layout() : platform::kit::PaneLayout{};
}

void PageLayouts::arrived(std::shared_ptr<LaidPage> laid, int generation, int width, int height) {
  if (pending_ && generation == pending_generation_ && width == pending_width_ && height == pending_height_)
    pending_ = false;
  // Only a result of an older generation is dropped; one of the current generation for a stale
  // size still replaces the shown layout.
  if (generation < shown_generation_) return;
  shown_ = std::move(laid);
  shown_generation_ = generation;
  shown_width_ = width;
  shown_height_ = height;
  ++revision_;
  // A build that returned nullptr leaves nothing shown, and `arrived_` is not called.
  if (shown_ && arrived_) arrived_(*shown_);
  pane_.invalidate();
}

}  // namespace platform::html
