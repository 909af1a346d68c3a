// Injected mouse and keyboard input.
#include "platform/desktop/input.h"

#include "platform/desktop/control_hooks.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/hotkey.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// Button-state flags carried in the wparam of button-down messages.
constexpr WParam MK_LBUTTON = 0x0001;
constexpr WParam MK_RBUTTON = 0x0002;

// Keys go to the focus window of the target's thread when it lies in the
// target's top-level window.
Hwnd key_target(Hwnd hwnd) {
  // A window with no message thread cannot take keys, so injection fails.
  ThreadId thread = window_thread(hwnd);
  if (thread == 0) return 0;
  Hwnd focus = focus_window_of_thread(thread);
  // The focus window wins only when it shares the target's root; otherwise the target itself gets
  // the keys.
  if (focus != 0 && root_window(focus) == root_window(hwnd)) return focus;
  return hwnd;
}

// The character a key types with no modifiers; 0 means no WM_CHAR is posted.
std::uint32_t key_char(std::uint32_t key) {
  switch (key) {
    case VK_RETURN:
      return '\r';
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 0x1B;
    case VK_BACK:
      return 0x08;
    case VK_SPACE:
      return ' ';
    default:
      return 0;
  }
}

}  // namespace

bool inject_mouse(Hwnd hwnd, std::uint32_t mouse_message, Point client) {
  WParam keys = 0;
  // Only the down messages carry the button flag; moves and releases carry 0.
  if (mouse_message == WM_LBUTTONDOWN) keys = MK_LBUTTON;
  if (mouse_message == WM_RBUTTONDOWN) keys = MK_RBUTTON;
  if (!post(hwnd, mouse_message, keys, make_point_lparam(client.x, client.y))) return false;
  // The cursor moves only once the message is posted, to the screen point matching the client
  // point.
  set_cursor_position(client_to_screen(hwnd, client));
  return true;
}

bool inject_click(Hwnd hwnd, Point client, MouseButton button) {
  bool left = button == MouseButton::left;
  // Move, then press, then release, stopping at the first post that fails.
  if (!inject_mouse(hwnd, WM_MOUSEMOVE, client)) return false;
  if (!inject_mouse(hwnd, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, client)) return false;
  return inject_mouse(hwnd, left ? WM_LBUTTONUP : WM_RBUTTONUP, client);
}

bool inject_wheel(Hwnd hwnd, int delta, Point screen) {
  // The delta is truncated to 16 signed bits and placed in the high half. Example: -120 becomes
  // 0xFF88, so wparam is 0xFF880000.
  WParam w = static_cast<WParam>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16;
  return post(hwnd, WM_MOUSEWHEEL, w, make_point_lparam(screen.x, screen.y));
}

bool inject_key_transition(Hwnd hwnd, std::uint32_t key, bool down, std::uint32_t modifiers,
                           std::uint32_t ch) {
  Hwnd target = key_target(hwnd);
  if (target == 0) return false;
  // With Alt held, releases use message number 0x0105 instead of WM_KEYUP.
  constexpr std::uint32_t kSysKeyUp = 0x0105;
  const bool alt = (modifiers & MOD_ALT) != 0;
  LParam flags = alt ? kKeyAltHeld : 0;
  if ((modifiers & MOD_SHIFT) != 0) flags |= kKeyShiftHeld;
  if ((modifiers & MOD_CONTROL) != 0) flags |= kKeyControlHeld;
  if (key != 0) {
    std::uint32_t id = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? kSysKeyUp : WM_KEYUP);
    if (!post(target, id, key, flags)) return false;
  }
  // A character is posted only on the down transition, after the key message.
  if (down && ch != 0) return post(target, WM_CHAR, ch, 0);
  return true;
}

bool inject_key(Hwnd hwnd, std::uint32_t key, std::uint32_t modifiers) {
  std::uint32_t ch = key_char(key);
  // Alt or Ctrl cancels the key's own character, such as the '\r' of return.
  if ((modifiers & (MOD_ALT | MOD_CONTROL)) != 0) ch = 0;
  // Ctrl with a letter types its control character (Ctrl+A 1 ... Ctrl+Z 26).
  if ((modifiers & (MOD_ALT | MOD_CONTROL)) == MOD_CONTROL && key >= 'A' && key <= 'Z') ch = key - 'A' + 1;
  // Example: Ctrl+C posts WM_KEYDOWN 'C', then WM_CHAR 3, then WM_KEYUP.
  return inject_key_transition(hwnd, key, true, modifiers, ch) &&
         inject_key_transition(hwnd, key, false, modifiers);
}

bool inject_text(Hwnd hwnd, std::string_view utf8) {
  Hwnd target = key_target(hwnd);
  if (target == 0) return false;
  std::size_t i = 0;
  // Decodes UTF-8 by hand. Example: bytes C3 A9 give lead bits 0x03 and continuation bits 0x29, so
  // cp = 3 << 6 | 41 = 233 (U+00E9).
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = 0;
    int len = 1;
    if (c < 0x80)
      cp = c;
    else if ((c >> 5) == 0x6) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      cp = c & 0x07;
      len = 4;
    } else {
      ++i;
      continue;
    }                                  // stray continuation byte
    if (i + len > utf8.size()) break;  // incomplete trailing sequence
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc >> 6) != 0x2) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A bad continuation drops only the lead byte, so the following byte is examined again as a
    // possible lead.
    i += bad ? 1 : len;
    if (bad) continue;
    // Stops at the first failed post; characters already posted stay queued.
    if (!post(target, WM_CHAR, cp, 0)) return false;
  }
  return true;
}

}  // namespace platform::desktop
