#include "platform/kit/browser_pane.h"

#include <filesystem>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"

namespace platform::kit {

namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool has_scheme(std::string_view s) {
  auto colon = s.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;  // "C:" style drive letters are paths
  for (std::size_t i = 0; i < colon; ++i) {
    char c = s[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                               c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool BrowserPane::navigate(std::string_view address) {
  if (!has_browser_) return false;
  PaintManager* pm = manager();
  if (pm != nullptr && pm->hwnd() != 0 &&
      platform::desktop::window_thread(pm->hwnd()) != platform::desktop::current_thread_id()) {
    platform::desktop::journal("navigate-refused", name() + " (not the window's thread)");
    return false;
  }
  std::string target;
  bool remote = false;
  if (starts_with_nocase(address, "http://") || starts_with_nocase(address, "https://")) {
    target = std::string(address);
    remote = true;
  } else {
    std::string path(address);
    if (starts_with_nocase(path, "file://")) path.erase(0, 7);
    else if (has_scheme(path)) {
      platform::desktop::journal("navigate-refused", name() + " " + std::string(address));
      return false;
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
