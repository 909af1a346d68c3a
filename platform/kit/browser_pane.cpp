/*
 * Hosts a page in a control. navigate() checks and normalises the address, drops the old content
 * and asks the installed factory for new content. The pane then lays out, paints, scrolls and
 * follows clicks through that content. update_page_layout() caches the layout by size and content
 * revision, and every geometry accessor calls it first, so the page height and scroll bar stay
 * current. Navigation must run on the window's thread, and post_navigate() gets it there.
 */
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
  // Empty until set_pane_content_factory(); with no factory, navigate() leaves the pane without
  // content.
  static auto* f = new PaneContentFactory;
  return *f;
}

}  // namespace

void set_pane_content_factory(PaneContentFactory factory) { content_factory() = std::move(factory); }

bool BrowserPane::refuse(std::string_view address) {
  platform::desktop::journal("navigate-refused",
                             name() + " " + platform::text::escape_control_characters(address));
  // Always false, so callers can simply return refuse(...).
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
    // Backslashes become slashes before normalising, so "a\\..\\b" becomes "a/../b" and then "b".
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    if (path.empty()) return false;
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    target = p.generic_string();
    // A local path with a folder named exactly "info" counts as remote, as in "docs/info/a.html";
    // the file name itself does not count.
    for (const auto& part : p.parent_path()) {
      if (part == "info") remote = true;
    }
  }
  address_ = target;
  remote_ = remote;
  // The old page goes first: its fetches stop before the new ones start.
  content_.reset();
  if (content_factory()) content_ = content_factory()(*this);
  bar_.scroll_to(0);
  bar_.release();
  // -1 forces the next update_page_layout() to lay out again even when the size and revision
  // match.
  laid_width_ = -1;
  page_pressed_ = false;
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
  // Lays out again only when the width, height or content revision changed.
  if (laid_width_ == r.width() && laid_height_ == r.height() && laid_revision_ == revision) return;
  laid_width_ = r.width();
  laid_height_ = r.height();
  laid_revision_ = revision;
  int page = 0;
  Rect bar{};
  if (content_ && r.width() > 0 && r.height() > 0) {
    const PaneLayout laid = content_->layout(r.width(), r.height());
    page = laid.page_height;
    // The bar is given a rectangle only when the layout asks for it and the pane is wider than the
    // bar.
    if (laid.scroll_bar && r.width() > kScrollBarWidth) bar = {r.right - kScrollBarWidth, r.top, r.right, r.bottom};
  }
  page_height_ = page;
  bar_.set(bar, page, r.height());
}

int BrowserPane::page_height() {
  update_page_layout();
  return page_height_;
}

Rect BrowserPane::page_box() {
  update_page_layout();
  Rect r = rect();
  if (bar_.shown()) r.right -= kScrollBarWidth;
  return r;
}

Rect BrowserPane::scroll_bar() {
  update_page_layout();
  return bar_.bar();
}

Rect BrowserPane::scroll_thumb() {
  update_page_layout();
  return bar_.thumb();
}

void BrowserPane::scroll_to(int y) {
  update_page_layout();
  if (bar_.scroll_to(y)) invalidate();
}

void BrowserPane::paint_page(cairo_t* cr) {
  if (!content_) return;
  const Rect box = page_box();
  if (box.width() <= 0 || box.height() <= 0) return;
  content_->paint(cr, box, bar_.offset());
  bar_.paint(cr);
}

void BrowserPane::on_mouse_down(Point p) {
  page_pressed_ = false;
  if (!content_) return;
  update_page_layout();
  const int before = bar_.offset();
  // A press on the scroll bar is taken by it. Otherwise, remembering a press inside the page lets
  // the release count as a click.
  if (bar_.press(p)) {
    if (bar_.offset() != before) invalidate();
  } else {
    page_pressed_ = page_box().contains(p);
  }
}

void BrowserPane::on_mouse_move(Point p) {
  update_page_layout();
  if (bar_.drag(p)) invalidate();
}

void BrowserPane::on_mouse_up(Point p, bool inside) {
  bar_.release();
  // A click is followed only when both the press and the release were on the page. The exchange
  // clears the flag in every case.
  if (!std::exchange(page_pressed_, false) || !inside || !content_) return;
  const Rect box = page_box();
  if (!box.contains(p)) return;
  // Page coordinates add the scroll offset: a pointer 10 below the box's top, scrolled by 200,
  // gives y 210.
  follow(content_->click({p.x - box.left, p.y - box.top + bar_.offset()}));
}

bool BrowserPane::on_mouse_wheel(Point, int delta) {
  // Answers false, leaving the wheel unhandled, when the page fits the pane.
  if (!content_ || page_height() <= rect().height()) return false;
  if (bar_.wheel(delta)) invalidate();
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
