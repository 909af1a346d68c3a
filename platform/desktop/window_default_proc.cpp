// Windows: the standard behaviour of messages a handler leaves.
#include "platform/desktop/window.h"

#include "platform/desktop/message_loop.h"
#include "platform/desktop/non_client.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/system_menu.h"

namespace platform::desktop {

using namespace detail;

namespace {

// Below the caption's icon, where the system menu opens from the keyboard
// or the icon (screen coordinates).
Point system_menu_point(Hwnd hwnd) {
  // The caption parts are measured in the window's own coordinates, so they are added to the
  // window's screen origin. For example, a window at (100, 50) whose icon starts at x 4 and whose
  // caption ends at y 30 gives (104, 80).
  const Rect wr = window_rect(hwnd);
  const CaptionParts parts = caption_parts(Size{wr.width(), wr.height()}, window_style(hwnd));
  return Point{wr.left + parts.icon.left, wr.top + parts.caption.bottom};
}

// Every path below that opens the system menu checks this first, so a window without WS_SYSMENU
// never opens it.
bool has_system_menu(Hwnd hwnd) { return (window_style(hwnd) & WS_SYSMENU) != 0; }

}  // namespace

// Any message id not listed falls to the default case and returns 0 with no effect.
LResult default_window_proc(const Message& msg) {
  switch (msg.id) {
    case WM_CLOSE:
      // SC_CLOSE and a click on the close box both arrive here as WM_CLOSE, and they end in
      // destroy_window.
      destroy_window(msg.hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before matching, so a wparam of 0xF093
      // compares as 0xF090.
      switch (msg.wparam & 0xFFF0) {
        case SC_CLOSE:
          // The command is routed as WM_CLOSE so the window's handler sees a close request before
          // this default destroys the window.
          send(msg.hwnd, WM_CLOSE);
          break;
        case SC_MINIMIZE:
          show_window(msg.hwnd, ShowCommand::minimize);
          break;
        case SC_MAXIMIZE:
          show_window(msg.hwnd, ShowCommand::show_maximized);
          break;
        case SC_RESTORE:
          show_window(msg.hwnd, ShowCommand::restore);
          break;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          // The keyboard and mouse variants both open the menu at the same point below the caption
          // icon, not at the cursor.
          if (has_system_menu(msg.hwnd)) track_system_menu(msg.hwnd, system_menu_point(msg.hwnd));
          break;
        default:
          break;
      }
      return 0;
    case WM_NCHITTEST: {
      const Rect wr = window_rect(msg.hwnd);
      // lparam carries a screen point. Subtracting the window's screen origin makes it
      // window-relative, which is the space non_client_hit works in.
      const Point at{point_x(msg.lparam) - wr.left, point_y(msg.lparam) - wr.top};
      const Point origin = client_to_window(msg.hwnd, Point{0, 0});
      // The client rect is shifted by the client origin so both rectangles share window
      // coordinates. For example, a 200x100 client at (8, 38) becomes {8, 38, 208, 138}.
      const Rect client = client_rect(msg.hwnd).offset(origin.x, origin.y);
      // When the client fills the whole window there is no frame, so every point counts as client.
      if (client == Rect{0, 0, wr.width(), wr.height()}) return HTCLIENT;
      return non_client_hit(Size{wr.width(), wr.height()}, window_style(msg.hwnd), client, at);
    }
    case WM_NCLBUTTONDOWN:
      // A press on the icon posts SC_MOUSEMENU with the click's lparam, so the menu is opened
      // later from WM_SYSCOMMAND.
      if (msg.wparam == static_cast<WParam>(HTSYSMENU) && has_system_menu(msg.hwnd))
        post(msg.hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, msg.lparam);
      return 0;
    case WM_NCLBUTTONUP:
      // Close fires on release over the close box, not on press.
      if (msg.wparam == static_cast<WParam>(HTCLOSE)) post(msg.hwnd, WM_SYSCOMMAND, SC_CLOSE, msg.lparam);
      return 0;
    case WM_NCRBUTTONUP:
      if ((msg.wparam == static_cast<WParam>(HTCAPTION) || msg.wparam == static_cast<WParam>(HTSYSMENU)) &&
          has_system_menu(msg.hwnd)) {
        // A right click on the caption or icon opens the menu at the click's screen point rather
        // than below the icon.
        track_system_menu(msg.hwnd, Point{point_x(msg.lparam), point_y(msg.lparam)});
      }
      return 0;
    // Only VK_SPACE is acted on, and every other system key returns 0. The check and the post both
    // target the root window, so Alt+Space pressed in a child opens its top-level window's menu.
    case WM_SYSKEYDOWN:
      // Alt+Space: the system menu, as from the keyboard.
      if (msg.wparam == VK_SPACE && has_system_menu(root_window(msg.hwnd)))
        post(root_window(msg.hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    case WM_NCACTIVATE:
      // 1 is returned whichever way wparam points, for activation and deactivation alike.
      return 1;
    case WM_NCCALCSIZE:
      // Only a message carrying an NcCalcSize payload is adjusted. recalc_client sends the full
      // window rect {0, 0, width, height} and stores back whatever rect is left here.
      if (auto* calc = msg.payload.get<NcCalcSize>()) {
        std::uint32_t style = window_style(msg.hwnd);
        // A full caption or a thick frame gives a border of kFrameWidth on the left, right and
        // bottom. The top gets the same border plus kCaptionHeight when the full caption is
        // present.
        if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) != 0) {
          calc->rect.left += kFrameWidth;
          calc->rect.right -= kFrameWidth;
          calc->rect.bottom -= kFrameWidth;
          calc->rect.top += kFrameWidth + ((style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
          // Clamping keeps the client rect from inverting when the window is smaller than its
          // frame. For example, with a 4-pixel frame and a width of 6, left becomes 4 and right
          // becomes 2, which is clamped to 4 and gives an empty client.
          if (calc->rect.right < calc->rect.left) calc->rect.right = calc->rect.left;
          if (calc->rect.bottom < calc->rect.top) calc->rect.bottom = calc->rect.top;
        }
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform::desktop
