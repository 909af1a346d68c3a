// Browser pane ("WebBrowserUI"; skin tags ActiveX, WebBrowser, Browser): the
// host of an embedded web page. Navigating records the address and journals
// it ("navigate: <pane name> <address>"); the page itself comes from the
// pane-content factory a page renderer registers (none: the pane stays blank).
//
// - has_browser(): whether the pane answers with a browser; a skin can say
//   browser="false" (a pane whose component is missing). Code must handle
//   both a missing pane and a pane without a browser.
// - navigate() runs on the window's thread only; another thread posts it with
//   post_navigate(). Addresses are http:// or https:// pages or local files
//   (a path, or file://path; "\" is taken as "/"). Anything else, and any
//   address holding a control character, is refused and journaled as
//   "navigate-refused: <pane name> <address>" (platform/text/link_check.h).
// - A local page inside a folder named "info" holds pages generated from
//   downloaded feeds: it is flagged as remote content (remote_content()),
//   like an http(s) page, so a drawing backend gives it no local rights.
// - The page: each navigation drops the previous content (a fetch still
//   running is abandoned) and asks the factory for the new one. Content that
//   changes later (a page that finished loading) calls invalidate().
// - Scrolling: a page taller than the pane scrolls with the wheel and with a
//   scroll bar at the pane's right edge (press above or below the thumb to
//   move by a page, drag the thumb).
// - Links: a click on the page asks the content what the point links to and
//   carries it out: a web link opens in the user's browser (shell open), a
//   local page navigates the pane, a refused link is journaled like a
//   refused navigation.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/message.h"
#include "platform/kit/control.h"
#include "platform/kit/scroll_bar.h"

namespace platform::kit {

class BrowserPane;

// What a click on a page asks for.
struct PaneLink {
  enum class Kind { none, open_in_browser, navigate, refuse };
  Kind kind = Kind::none;
  std::string target;
};

// How a page lies in its pane.
struct PaneLayout {
  int page_height = 0;
  bool scroll_bar = false;  // taller than the pane: laid out the bar's width narrower
};

// A page shown in a pane, made by the registered factory. UI thread only.
class PaneContent {
 public:
  virtual ~PaneContent() = default;
  // Lays the page out for a pane of width x height (again only when the size
  // or the page changed); a page taller than the pane is laid out
  // BrowserPane::kScrollBarWidth narrower, beside the bar. Content laid out
  // off the UI thread answers its last finished layout meanwhile and calls
  // the pane's invalidate() when the new one is ready.
  virtual PaneLayout layout(int width, int height) = 0;
  // Counts changes of the page (a page, its resources or a layout arriving).
  virtual int revision() const = 0;
  // Whether nothing of the page is still on its way (page, resources,
  // layout).
  virtual bool settled() const { return true; }
  // Paints the page into `box`, its top `scroll_y` pixels scrolled away.
  virtual void paint(cairo_t* cr, const Rect& box, int scroll_y) = 0;
  // A click at a point of the page (page coordinates).
  virtual PaneLink click(Point page) = 0;
};

using PaneContentFactory = std::function<std::unique_ptr<PaneContent>(BrowserPane& pane)>;
// Registers the factory (UI threads use it from then on).
void set_pane_content_factory(PaneContentFactory factory);

class BrowserPane : public Control {
 public:
  static constexpr int kScrollBarWidth = ScrollBar::kWidth;
  static constexpr int kWheelStep = ScrollBar::kWheelStep;  // pixels per wheel notch

  std::string_view class_name() const override { return "WebBrowserUI"; }
  bool has_browser() const { return has_browser_; }
  void set_has_browser(bool on) { has_browser_ = on; }

  // False when refused: no browser, wrong thread, or an address that is
  // neither http(s) nor a local file.
  bool navigate(std::string_view address);
  // Posts the navigation to the window's thread (any thread). False when the
  // window is gone.
  static bool post_navigate(platform::desktop::Hwnd window, std::string pane_name, std::string address);

  const std::string& address() const { return address_; }
  bool remote_content() const { return remote_; }
  PaneContent* content() const { return content_.get(); }
  void set_attribute(std::string_view name, std::string_view value) override;

  // Scrolling and its bar (laid out for the pane's rectangle now).
  int scroll_y() const { return bar_.offset(); }
  void scroll_to(int y);
  void scroll_by(int dy) { scroll_to(scroll_y() + dy); }
  int page_height();
  // The part of the pane the page shows in (without the bar).
  Rect page_box();
  // The bar and its thumb; empty when the page fits.
  Rect scroll_bar();
  Rect scroll_thumb();
  // Paints the page and the bar.
  void paint_page(cairo_t* cr);

  void on_mouse_down(Point p) override;
  void on_mouse_move(Point p) override;
  void on_mouse_up(Point p, bool inside) override;
  bool on_mouse_wheel(Point p, int delta) override;

 private:
  void update_page_layout();
  void follow(const PaneLink& link);
  bool refuse(std::string_view address);

  bool has_browser_ = true;
  std::string address_;
  bool remote_ = false;
  std::unique_ptr<PaneContent> content_;
  // The last layout: the rectangle's size, the content's revision and the
  // page height; the bar keeps the offset.
  int laid_width_ = -1, laid_height_ = -1, laid_revision_ = -1, page_height_ = 0;
  ScrollBar bar_;
  bool page_pressed_ = false;  // pressed on the page (a click may follow a link)
};

}  // namespace platform::kit
