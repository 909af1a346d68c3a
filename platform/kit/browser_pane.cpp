#include "platform/kit/browser_pane.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/shell_open.h"
#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"
#include "platform/text/link_check.h"

namespace platform::kit {

namespace {

PaneContentFactory& content_factory() {
  static auto* f = new PaneContentFactory;
  return *f;
}

constexpr int kMinThumb = 16;
constexpr Color kTrack = 0xFFF0F0F0, kThumb = 0xFFC1C1C1;

void fill(cairo_t* cr, const Rect& r, Color c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
  cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
  cairo_fill(cr);
}

}  // namespace

void set_pane_content_factory(PaneContentFactory factory) { content_factory() = std::move(factory); }

bool BrowserPane::refuse(std::string_view address) {
  platform::desktop::journal("navigate-refused",
                             name() + " " + platform::text::escape_control_characters(address));
  return false;
}

bool BrowserPane::navigate(std::string_view address) {
  if (!has_browser_) return false;
  PaintManager* pm = manager();
  if (pm != nullptr && pm->hwnd() != 0 &&
      platform::desktop::window_thread(pm->hwnd()) != platform::desktop::current_thread_id()) {
    platform::desktop::journal("navigate-refused", name() + " (not the window's thread)");
    return false;
  }
  // The same check as the shell's open: control characters are refused
  // everywhere, web pages must be http(s) links, and anything else with a
  // scheme is refused; the rest is a local path.
  if (platform::text::has_control_character(address)) return refuse(address);
  std::string target;
  bool remote = false;
  if (platform::text::is_web_link(address)) {
    target = std::string(address);
    remote = true;
  } else {
    std::string path(address);
    if (platform::text::starts_with_nocase(path, "file://")) {
      path.erase(0, 7);
    } else if (platform::text::has_url_scheme(path)) {
      return refuse(address);
    }
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    if (path.empty()) return false;
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    target = p.generic_string();
    for (const auto& part : p.parent_path()) {
      if (part == "info") remote = true;
    }
  }
  address_ = target;
  remote_ = remote;
  ++navigations_;
  // The old page goes first: its fetches stop before the new ones start.
  content_.reset();
  if (content_factory()) content_ = content_factory()(*this);
  scroll_y_ = 0;
  laid_width_ = -1;
  press_ = Press::none;
  invalidate();
  platform::desktop::journal("navigate", name() + " " + target);
  return true;
}

bool BrowserPane::post_navigate(platform::desktop::Hwnd window, std::string pane_name, std::string address) {
  return platform::desktop::run_on_ui(
      window, [window, pane_name = std::move(pane_name), address = std::move(address)]() {
        auto* pm = find_paint_manager(window);
        if (pm == nullptr) return;
        if (auto* pane = pm->find<BrowserPane>(pane_name)) pane->navigate(address);
      });
}

void BrowserPane::set_attribute(std::string_view name, std::string_view value) {
  if (name == "browser") {
    if (auto b = parse_bool_value(value)) has_browser_ = *b;
  } else {
    Control::set_attribute(name, value);
  }
}

void BrowserPane::update_page_layout() {
  const Rect r = rect();
  const int revision = content_ ? content_->revision() : 0;
  if (laid_width_ == r.width() && laid_height_ == r.height() && laid_revision_ == revision) return;
  laid_width_ = r.width();
  laid_height_ = r.height();
  laid_revision_ = revision;
  page_height_ = 0;
  bar_ = false;
  if (content_ && r.width() > 0 && r.height() > 0) {
    page_height_ = content_->layout(r.width(), r.height());
    if (page_height_ > r.height() && r.width() > kScrollBarWidth) {
      bar_ = true;
      page_height_ = content_->layout(r.width() - kScrollBarWidth, r.height());
    }
  }
  scroll_y_ = std::clamp(scroll_y_, 0, std::max(0, page_height_ - r.height()));
}

int BrowserPane::page_height() {
  update_page_layout();
  return page_height_;
}

Rect BrowserPane::page_box() {
  update_page_layout();
  Rect r = rect();
  if (bar_) r.right -= kScrollBarWidth;
  return r;
}

Rect BrowserPane::scroll_bar() {
  update_page_layout();
  if (!bar_) return {};
  Rect r = rect();
  return {r.right - kScrollBarWidth, r.top, r.right, r.bottom};
}

Rect BrowserPane::scroll_thumb() {
  Rect bar = scroll_bar();
  if (bar.height() <= 0 || page_height_ <= 0) return {};
  const int track = bar.height();
  const int thumb =
      std::clamp(static_cast<int>(static_cast<long long>(track) * track / page_height_), kMinThumb, track);
  const int range = std::max(1, page_height_ - track);
  const int top = bar.top + static_cast<int>(static_cast<long long>(track - thumb) * scroll_y_ / range);
  return {bar.left + 2, top, bar.right - 2, top + thumb};
}

void BrowserPane::scroll_to(int y) {
  update_page_layout();
  const int limit = std::max(0, page_height_ - rect().height());
  y = std::clamp(y, 0, limit);
  if (y == scroll_y_) return;
  scroll_y_ = y;
  invalidate();
}

void BrowserPane::paint_page(cairo_t* cr) {
  if (!content_) return;
  const Rect box = page_box();
  if (box.width() <= 0 || box.height() <= 0) return;
  content_->paint(cr, box, scroll_y_);
  if (bar_) {
    fill(cr, scroll_bar(), kTrack);
    fill(cr, scroll_thumb(), kThumb);
  }
}

void BrowserPane::on_mouse_down(Point p) {
  press_ = Press::none;
  if (!content_) return;
  const Rect bar = scroll_bar();
  if (bar.contains(p)) {
    const Rect thumb = scroll_thumb();
    if (p.y < thumb.top) {
      scroll_by(-bar.height());
    } else if (p.y >= thumb.bottom) {
      scroll_by(bar.height());
    } else {
      press_ = Press::thumb;
      drag_from_ = p.y;
      drag_scroll_ = scroll_y_;
      return;
    }
    press_ = Press::track;
  } else if (page_box().contains(p)) {
    press_ = Press::page;
  }
}

void BrowserPane::on_mouse_move(Point p) {
  if (press_ != Press::thumb) return;
  const Rect bar = scroll_bar(), thumb = scroll_thumb();
  const int room = bar.height() - thumb.height();
  if (room <= 0) return;
  const int range = page_height_ - rect().height();
  scroll_to(drag_scroll_ + static_cast<int>(static_cast<long long>(p.y - drag_from_) * range / room));
}

void BrowserPane::on_mouse_up(Point p, bool inside) {
  const Press press = std::exchange(press_, Press::none);
  if (press != Press::page || !inside || !content_) return;
  const Rect box = page_box();
  if (!box.contains(p)) return;
  follow(content_->click({p.x - box.left, p.y - box.top + scroll_y_}));
}

bool BrowserPane::on_mouse_wheel(Point, int delta) {
  if (!content_ || page_height() <= rect().height()) return false;
  scroll_by(-delta * kWheelStep / 120);
  return true;
}

void BrowserPane::follow(const PaneLink& link) {
  switch (link.kind) {
    case PaneLink::Kind::none:
      return;
    case PaneLink::Kind::open_in_browser:
      platform::desktop::shell_open(link.target);
      return;
    case PaneLink::Kind::navigate:
      navigate(link.target);
      return;
    case PaneLink::Kind::refuse:
      refuse(link.target);
      return;
  }
}

}  // namespace platform::kit
