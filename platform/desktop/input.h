// Injected mouse and keyboard input (tests, the scripted run, the kit's own
// click-by-name).
//
// Rules a caller must know:
// - Input is posted to the target's thread like real input: it is handled on
//   that thread's next loop turn, in order with other posted messages. Call
//   pump() (same thread) or wait for its effect (other thread).
// - Mouse messages carry client coordinates of the window that receives them
//   (lparam packed with make_point_lparam); the wheel carries the screen point.
// - Keys and characters go to the keyboard focus window of the target's
//   thread when that lies in the target's top-level window, else to the
//   target itself. Characters are Unicode code points in WM_CHAR.
// - A click (press + release) does not move the focus by itself; the window's
//   handler does that (the kit focuses its own controls).
// Any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

enum class MouseButton { left, right };

// Press and release at a client point of the window.
bool inject_click(Hwnd hwnd, Point client, MouseButton button = MouseButton::left);
bool inject_mouse(Hwnd hwnd, std::uint32_t mouse_message, Point client);
bool inject_wheel(Hwnd hwnd, int delta, Point screen);
// WM_KEYDOWN, the WM_CHAR a key produces (return, tab, escape, backspace,
// space; with Ctrl alone a letter's control character), WM_KEYUP. With
// MOD_ALT the key messages are WM_SYSKEYDOWN. The key messages' lparam says
// which modifiers are held (kKeyAltHeld, kKeyShiftHeld, kKeyControlHeld).
bool inject_key(Hwnd hwnd, std::uint32_t key, std::uint32_t modifiers = 0);
// One key going down or up, as a keyboard reports it: WM_KEYDOWN (WM_SYSKEYDOWN
// with Alt) followed by WM_CHAR with the character it types (`ch`, 0: none),
// or WM_KEYUP (WM_SYSKEYUP). Key 0 (a key without a key code) sends only the
// character. The display's keyboard and inject_key both come this way.
bool inject_key_transition(Hwnd hwnd, std::uint32_t key, bool down, std::uint32_t modifiers,
                           std::uint32_t ch = 0);
// One WM_CHAR per code point of the UTF-8 text.
bool inject_text(Hwnd hwnd, std::string_view utf8);

}  // namespace platform::desktop
