// Messages of the desktop runtime: handles, the message record, its optional
// payload and the message numbers.
//
// Rules a caller must know:
// - A window handle (Hwnd) is 64 bits: the high 32 bits are the owning process
//   id, the low 32 bits a serial within that process; 0 is "no window". A handle
//   therefore tells its process and is never reused.
// - A message is (hwnd, id, wparam, lparam) plus an optional Payload. Data that
//   belongs to a message travels in its payload, never in a shared global. The
//   payload is shared (not copied) between the sender and the receiver: a
//   receiver of a *sent* message may write into it to hand results back (as
//   WM_GETMINMAXINFO and WM_NCCALCSIZE do); a receiver of a *posted* message
//   treats it as read-only.
// - Across processes only a text payload (std::string) travels; other payload
//   kinds arrive empty.
// - Numbers: classic values are kept for the standard messages; private
//   messages start at WM_USER = 1024.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace platform::desktop {

using Hwnd = std::uint64_t;
using WParam = std::uint64_t;
using LParam = std::int64_t;
using LResult = std::int64_t;
// Id of a thread that has a message queue (our own serial, never 0).
using ThreadId = std::uint32_t;

// Shared, type-tagged data carried by a message.
class Payload {
 public:
  Payload() = default;
  template <class T>
  static Payload of(T value) {
    Payload p;
    p.data_ = std::make_shared<T>(std::move(value));
    p.type_ = &typeid(T);
    return p;
  }
  static Payload from_text(std::string text) { return of(std::move(text)); }

  // The carried object when it is a T, else nullptr.
  template <class T>
  T* get() const {
    return (type_ != nullptr && *type_ == typeid(T)) ? static_cast<T*>(data_.get()) : nullptr;
  }
  const std::string* text() const { return get<std::string>(); }
  bool empty() const { return data_ == nullptr; }

 private:
  std::shared_ptr<void> data_;
  const std::type_info* type_ = nullptr;
};

struct Message {
  Hwnd hwnd = 0;  // 0 for a thread message
  std::uint32_t id = 0;
  WParam wparam = 0;
  LParam lparam = 0;
  Payload payload;
};

// Packs client coordinates the way mouse messages carry them in lparam.
constexpr LParam make_point_lparam(int x, int y) {
  return static_cast<LParam>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                             static_cast<std::uint16_t>(x));
}
constexpr int point_x(LParam l) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(l & 0xFFFF)); }
constexpr int point_y(LParam l) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((l >> 16) & 0xFFFF));
}

// Standard messages.
inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;  // payload: CreateWindowParams (sent inside create_window)
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;       // wparam SIZE_*, lparam packed client width/height
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;   // wparam 0 inactive, 1 active
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;   // wparam = window losing focus
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;  // wparam = window gaining focus (0 none)
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;           // wparam = exit code
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;     // wparam 1 shown, 0 hidden
inline constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;  // payload: MinMaxInfo (write into it)
inline constexpr std::uint32_t WM_NOTIFY = 0x004E;
inline constexpr std::uint32_t WM_NCDESTROY = 0x0082;
inline constexpr std::uint32_t WM_NCCALCSIZE = 0x0083;  // payload: NcCalcSize (write into it)
inline constexpr std::uint32_t WM_NCHITTEST = 0x0084;   // lparam packed screen point
inline constexpr std::uint32_t WM_NCPAINT = 0x0085;
inline constexpr std::uint32_t WM_NCACTIVATE = 0x0086;  // wparam 1 becoming active, 0 inactive
// Buttons on the non-client area: wparam the hit-test code, lparam the screen point.
inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr std::uint32_t WM_NCLBUTTONUP = 0x00A2;
inline constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;  // wparam key code (VK_*)
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;  // wparam Unicode code point
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
// Text from the input method (text_input.h): lparam GCS_RESULTSTR, the
// committed UTF-8 text in the payload.
inline constexpr std::uint32_t WM_IME_COMPOSITION = 0x010F;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;     // wparam command id (menu choice, low 16 bits)
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;  // wparam SC_*
inline constexpr std::uint32_t WM_TIMER = 0x0113;       // wparam timer id
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;   // lparam packed client point
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MOUSEWHEEL =
    0x020A;  // wparam high 16 bits signed delta, lparam packed screen point
inline constexpr std::uint32_t WM_CUT = 0x0300;
inline constexpr std::uint32_t WM_COPY = 0x0301;
inline constexpr std::uint32_t WM_PASTE = 0x0302;
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;  // wparam hot key id, lparam modifiers | key << 16
inline constexpr std::uint32_t WM_USER = 0x0400;

// Tray icon events (lparam of the tray callback message; wparam = icon id).
inline constexpr std::uint32_t NIN_BALLOONSHOW = WM_USER + 2;
inline constexpr std::uint32_t NIN_BALLOONHIDE = WM_USER + 3;
inline constexpr std::uint32_t NIN_BALLOONTIMEOUT = WM_USER + 4;
inline constexpr std::uint32_t NIN_BALLOONUSERCLICK = WM_USER + 5;

// WM_IME_COMPOSITION kinds.
inline constexpr LParam GCS_RESULTSTR = 0x0800;

// WM_SIZE kinds.
inline constexpr WParam SIZE_RESTORED = 0;
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND values.
inline constexpr WParam SC_MINIMIZE = 0xF020;
inline constexpr WParam SC_MAXIMIZE = 0xF030;
inline constexpr WParam SC_CLOSE = 0xF060;
inline constexpr WParam SC_MOUSEMENU = 0xF090;  // the system menu from the caption's icon
inline constexpr WParam SC_KEYMENU = 0xF100;    // the system menu from Alt+Space
inline constexpr WParam SC_RESTORE = 0xF120;

// WM_NCHITTEST answers.
inline constexpr LResult HTNOWHERE = 0;
inline constexpr LResult HTCLIENT = 1;
inline constexpr LResult HTCAPTION = 2;
inline constexpr LResult HTSYSMENU = 3;
inline constexpr LResult HTBORDER = 18;
inline constexpr LResult HTCLOSE = 20;

// Modifiers held, in the lparam of WM_KEYDOWN and WM_SYSKEYDOWN (Alt as on
// the home system; Shift and Ctrl above its bits).
inline constexpr LParam kKeyAltHeld = LParam{1} << 29;
inline constexpr LParam kKeyShiftHeld = LParam{1} << 32;
inline constexpr LParam kKeyControlHeld = LParam{1} << 33;

// Key codes.
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;  // Alt
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;  // Page Up
inline constexpr std::uint32_t VK_NEXT = 0x22;   // Page Down
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_NUMPAD0 = 0x60;  // VK_NUMPAD0 + n for keypad digit n
inline constexpr std::uint32_t VK_F1 = 0x70;       // VK_F1 + n - 1 for Fn
inline constexpr std::uint32_t VK_F4 = 0x73;

}  // namespace platform::desktop
