// The keyboard of the X server through xkbcommon: key events become the
// runtime's virtual keys, modifiers and typed characters, and global hot keys
// are passive grabs of their key on the root window.
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/desktop/x11/x11_connection.h"

namespace platform::desktop::x11 {

// The runtime's key code (VK_*) of a key symbol; 0 when it has none.
std::uint32_t virtual_key(xkb_keysym_t sym);
// The runtime's modifiers (MOD_ALT ...) of a core event state.
std::uint32_t modifiers_of_state(std::uint16_t state);

struct KeyStroke {
  std::uint32_t key = 0;        // VK_*, 0 when the key has none
  std::uint32_t modifiers = 0;  // MOD_*
  std::uint32_t ch = 0;         // the character typed (Ctrl gives control characters), 0 none
};

class Keyboard {
 public:
  explicit Keyboard(Connection& x) : x_(x) {}
  ~Keyboard();
  // Reads the keymap of the core keyboard; false when the server has no XKB.
  bool open();
  void reload();  // after the server's keymap changed

  // What a key event means, in the modifier state the event carries.
  KeyStroke translate(xcb_keycode_t keycode, std::uint16_t state);

  // Grabs the combination on the root window for every lock-key state;
  // false when another program holds it (then nothing stays grabbed).
  bool grab(std::uint32_t modifiers, std::uint32_t key);
  void ungrab(std::uint32_t modifiers, std::uint32_t key);

 private:
  std::vector<xcb_keycode_t> keycodes_of(std::uint32_t key);

  Connection& x_;
  std::mutex mu_;
  xkb_context* ctx_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  std::int32_t device_ = -1;
};

}  // namespace platform::desktop::x11
