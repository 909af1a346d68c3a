// The system menu of a window with WS_SYSMENU: "关闭(C)" and the entries the
// program appends (a dialog's about entry). It opens on a click of the
// caption's icon, a right click on the caption or Alt+Space; the chosen
// entry comes to the window as WM_SYSCOMMAND with its id.
#pragma once

#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"
#include "platform/desktop/modal.h"

namespace platform::desktop {

// Appends an entry (or a separator); false when the window is gone.
bool append_system_menu(Hwnd hwnd, const MenuItem& item);
// The whole menu: the standard entries, then the appended ones.
std::vector<MenuItem> system_menu(Hwnd hwnd);
// Shows it at a screen point on the window's thread and hands the choice to
// the window as WM_SYSCOMMAND.
void track_system_menu(Hwnd hwnd, Point screen);

}  // namespace platform::desktop
