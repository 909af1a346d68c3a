#pragma once
// The updater's private messages to its main dialog.

#include <cstdint>

#include "platform/desktop/message.h"

namespace morvask {

// wParam the step; lParam 1 after a good check download, else 0 (not read).
inline constexpr std::uint32_t WM_UPDATE_STEP = platform::desktop::WM_USER + 900;
// The install cannot go on; payload: InstallFailure.
inline constexpr std::uint32_t WM_INSTALL_FAILED = platform::desktop::WM_USER + 901;
// From a second start of the updater: show the running one's window in front.
inline constexpr std::uint32_t WM_BRING_FORWARD = platform::desktop::WM_USER + 902;
// WM_SYSCOMMAND of the system menu's about entry (low four bits ignored).
inline constexpr platform::desktop::WParam IDM_ABOUTBOX = 0x0010;

}  // namespace morvask
