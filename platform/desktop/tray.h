// Notification-area (tray) icon with balloons.
//
// Rules a caller must know:
// - One icon per (owner window, id). Events are posted to the owner as the
//   icon's callback message: wparam = icon id, lparam = WM_LBUTTONDOWN,
//   WM_RBUTTONDOWN, ... or NIN_BALLOONUSERCLICK for a click on the balloon.
// - A new balloon replaces the one shown. Balloons of an icon that is removed
//   disappear with it.
// - Journal: "tray-add: <tip>", "tray-remove: <tip>", "balloon: <title> | <text>".
// - Destroying the owner removes its icons (journaled as a removal).
// - On a display the icon sits in the desktop's notification area (or a
//   stand-in window) and a balloon is a desktop notification or, without a
//   notification server, the kit's pop-up above the icon (modal_presenter.h).
// - Any thread may call these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"

namespace platform::desktop {

struct TrayIcon {
  Hwnd owner = 0;
  std::uint32_t id = 0;
  std::string icon;                  // resource id or file name (recorded)
  std::uint32_t callback_message = 0;
  std::string tip;
};

struct Balloon {
  std::string title;
  std::string text;
  std::uint32_t timeout_ms = 0;
};

bool tray_add(const TrayIcon& icon);  // false when (owner, id) exists or owner is gone
// Changes icon / tip (empty = keep) and shows a balloon when given.
bool tray_modify(Hwnd owner, std::uint32_t id, std::optional<std::string> tip,
                 std::optional<Balloon> balloon);
bool tray_delete(Hwnd owner, std::uint32_t id);

std::optional<TrayIcon> tray_icon(Hwnd owner, std::uint32_t id);
std::vector<TrayIcon> tray_icons();  // in the order they were added
struct ShownBalloon {
  Hwnd owner = 0;
  std::uint32_t id = 0;
  Balloon balloon;
};
std::optional<ShownBalloon> shown_balloon();

// Injection (tests, scripts): a mouse event on the icon (WM_LBUTTONDOWN,
// WM_RBUTTONDOWN, ...), or a click on the balloon now shown (which closes it).
bool tray_mouse_event(Hwnd owner, std::uint32_t id, std::uint32_t mouse_message);
bool tray_click_balloon();

}  // namespace platform::desktop
