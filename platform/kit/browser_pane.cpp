#include "platform/kit/browser_pane.h"

#include <filesystem>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"
#include "platform/text/link_check.h"

namespace platform::kit {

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
  const auto refuse = [&] {
    platform::desktop::journal("navigate-refused",
                               name() + " " + platform::text::escape_control_characters(address));
    return false;
  };
  if (platform::text::has_control_character(address)) return refuse();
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
      return refuse();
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
  invalidate();
  platform::desktop::journal("navigate", name() + " " + target);
  return true;
}

bool BrowserPane::post_navigate(platform::desktop::Hwnd window, std::string pane_name, std::string address) {
  return platform::desktop::run_on_ui(window, [window, pane_name = std::move(pane_name),
                                               address = std::move(address)]() {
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

}  // namespace platform::kit
