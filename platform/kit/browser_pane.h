// Browser pane ("WebBrowserUI"; skin tags ActiveX, WebBrowser, Browser): the
// host of an embedded web page. Headless: navigating records the address and
// journals it ("navigate: <pane name> <address>"); nothing is fetched.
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
// - Painting: a navigation paints the pane again; whoever draws its page
//   (the pane-content painter) calls invalidate() when the page's pixels
//   change later (a page that finished loading).
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/message.h"
#include "platform/kit/control.h"

namespace platform::kit {

class BrowserPane : public Control {
 public:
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
  int navigation_count() const { return navigations_; }
  void set_attribute(std::string_view name, std::string_view value) override;

 private:
  bool has_browser_ = true;
  std::string address_;
  bool remote_ = false;
  int navigations_ = 0;
};

}  // namespace platform::kit
