// Windows: the standard behaviour of messages a handler leaves.
#include "platform/desktop/window.h"

#include "platform/desktop/message_loop.h"
#include "platform/desktop/runtime.h"

namespace platform::desktop {

using namespace detail;

LResult default_window_proc(const Message& msg) {
  switch (msg.id) {
    case WM_CLOSE:
      destroy_window(msg.hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (msg.wparam & 0xFFF0) {
        case SC_CLOSE:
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
        default:
          break;
      }
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCACTIVATE:
      return 1;
    case WM_NCCALCSIZE:
      if (auto* calc = msg.payload.get<NcCalcSize>()) {
        std::uint32_t style = window_style(msg.hwnd);
        if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) != 0) {
          calc->rect.left += kFrameWidth;
          calc->rect.right -= kFrameWidth;
          calc->rect.bottom -= kFrameWidth;
          calc->rect.top += kFrameWidth + ((style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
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
