#pragma once
// PopImportantHandle: the window handle of the one alert-and-settings window,
// the target of WM_SETTINGS_COMMAND. 0 before the window exists and after it
// is gone. Any thread may read it.

#include "platform/desktop/message.h"

namespace tolvane::market {

platform::desktop::Hwnd PopImportantHandle();
void SetPopImportantHandle(platform::desktop::Hwnd hwnd);

}  // namespace tolvane::market
