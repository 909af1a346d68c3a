/*
 * Maps between X core keyboard state and the runtime's keys, using an xkbcommon keymap and state
 * read from the core keyboard device. open() must succeed before translate or keycodes_of find
 * anything, and reload() swaps in a fresh keymap under the mutex. translate feeds each event's own
 * modifier state into the shared xkb_state before reading from it. Hot keys are grabbed for each
 * keycode that yields the key, once per Caps Lock and Num Lock combination.
 */
#include "platform/desktop/x11/x11_keyboard.h"

#include <cstdlib>

#include "platform/desktop/hotkey.h"
#include "platform/desktop/message.h"

namespace platform::desktop::x11 {
namespace {

// The lock keys a passive grab must not depend on: Caps Lock and Num Lock.
constexpr std::uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                           XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Alt is taken as Mod1 and Win as Mod4; modifiers_of_state reads the same bits back.
std::uint16_t core_mask(std::uint32_t modifiers) {
  std::uint16_t m = 0;
  if ((modifiers & MOD_ALT) != 0) m |= XCB_MOD_MASK_1;
  if ((modifiers & MOD_CONTROL) != 0) m |= XCB_MOD_MASK_CONTROL;
  if ((modifiers & MOD_SHIFT) != 0) m |= XCB_MOD_MASK_SHIFT;
  if ((modifiers & MOD_WIN) != 0) m |= XCB_MOD_MASK_4;
  return m;
}

}  // namespace

std::uint32_t virtual_key(xkb_keysym_t sym) {
  // Both cases map to the upper-case letter: XKB_KEY_c and XKB_KEY_C both give 'C'.
  if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return static_cast<std::uint32_t>(sym - XKB_KEY_a + 'A');
  if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<std::uint32_t>(sym - XKB_KEY_A + 'A');
  if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return static_cast<std::uint32_t>(sym - XKB_KEY_0 + '0');
  // Relies on F1..F24 and KP_0..KP_9 being consecutive keysyms; F3 gives VK_F1 + 2.
  if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F24) return VK_F1 + static_cast<std::uint32_t>(sym - XKB_KEY_F1);
  if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9)
    return VK_NUMPAD0 + static_cast<std::uint32_t>(sym - XKB_KEY_KP_0);
  switch (sym) {
    case XKB_KEY_BackSpace:
      return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
      return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return VK_RETURN;
    case XKB_KEY_Escape:
      return VK_ESCAPE;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space:
      return VK_SPACE;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete:
      return VK_DELETE;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert:
      return VK_INSERT;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
      return VK_HOME;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
      return VK_END;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior:
      return VK_PRIOR;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next:
      return VK_NEXT;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
      return VK_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
      return VK_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
      return VK_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
      return VK_DOWN;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
      return VK_MENU;
    default:
      // Keys not listed, punctuation included, have no virtual key.
      return 0;
  }
}

std::uint32_t modifiers_of_state(std::uint16_t state) {
  std::uint32_t m = 0;
  if ((state & XCB_MOD_MASK_1) != 0) m |= MOD_ALT;
  if ((state & XCB_MOD_MASK_CONTROL) != 0) m |= MOD_CONTROL;
  if ((state & XCB_MOD_MASK_SHIFT) != 0) m |= MOD_SHIFT;
  if ((state & XCB_MOD_MASK_4) != 0) m |= MOD_WIN;
  return m;
}

Keyboard::~Keyboard() {
  // Releases the state first, then the keymap it was made from, then the context.
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (ctx_ != nullptr) xkb_context_unref(ctx_);
}

bool Keyboard::open() {
  // The XKB extension must be set up on the connection before xkbcommon's X11 calls can read the
  // keymap.
  if (xkb_x11_setup_xkb_extension(x_.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                  nullptr) == 0)
    return false;
  ctx_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (ctx_ == nullptr) return false;
  device_ = xkb_x11_get_core_keyboard_device_id(x_.get());
  if (device_ < 0) return false;
  reload();
  return keymap_ != nullptr;
}

void Keyboard::reload() {
  std::lock_guard lk(mu_);
  // The new keymap and state are both built before the old ones are dropped, so a failure leaves
  // the previous pair in use.
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(ctx_, x_.get(), device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, x_.get(), device_);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return;
  }
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
}

KeyStroke Keyboard::translate(xcb_keycode_t keycode, std::uint16_t state) {
  std::lock_guard lk(mu_);
  KeyStroke out;
  out.modifiers = modifiers_of_state(state);
  // Without a keymap only the modifiers are filled in. Below, the low eight bits of the core state
  // become the pressed modifiers and bits 13–14 the XKB group: state 0x2001 means Shift in group
  // 1.
  if (state_ == nullptr) return out;
  // The event's own modifier and group state, not the one of the moment the
  // event is read.
  xkb_state_update_mask(state_, state & 0xFF, 0, 0, 0, 0, (state >> 13) & 0x3);
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, keycode);
  const xkb_keysym_t* syms = nullptr;
  // Level 0 ignores Shift, so Shift+1 on a US layout still gives '1' rather than nothing for '!'.
  if (layout != XKB_LAYOUT_INVALID &&
      xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) > 0)
    out.key = virtual_key(syms[0]);
  // Falls back to the symbol in the event's state when level 0 has no virtual key.
  if (out.key == 0) out.key = virtual_key(xkb_state_key_get_one_sym(state_, keycode));
  out.ch = xkb_state_key_get_utf32(state_, keycode);
  return out;
}

std::vector<xcb_keycode_t> Keyboard::keycodes_of(std::uint32_t key) {
  std::vector<xcb_keycode_t> out;
  std::lock_guard lk(mu_);
  if (keymap_ == nullptr) return out;
  // Core keycodes are 8-bit, so codes from 256 up cannot be grabbed and are skipped. Only the
  // first layout's base level is matched.
  for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap_); k <= xkb_keymap_max_keycode(keymap_) && k < 256;
       ++k) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap_, k, 0, 0, &syms) > 0 && virtual_key(syms[0]) == key)
      out.push_back(static_cast<xcb_keycode_t>(k));
  }
  return out;
}

bool Keyboard::grab(std::uint32_t modifiers, std::uint32_t key) {
  std::vector<xcb_keycode_t> codes = keycodes_of(key);
  if (codes.empty()) return false;
  const std::uint16_t mask = core_mask(modifiers);
  std::vector<xcb_void_cookie_t> cookies;
  // Four grabs per keycode. All requests are sent before any reply is awaited, rather than waiting
  // on each in turn.
  for (xcb_keycode_t code : codes)
    for (std::uint16_t lock : kLockVariants)
      cookies.push_back(xcb_grab_key_checked(x_.get(), 1, x_.root(), mask | lock, code, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
  bool ok = true;
  for (auto cookie : cookies) {
    if (xcb_generic_error_t* e = xcb_request_check(x_.get(), cookie)) {
      ok = false;  // BadAccess: another client holds the combination
      std::free(e);
    }
  }
  // Undoes every grab of the combination, including those that succeeded, so a partial grab never
  // stays.
  if (!ok) ungrab(modifiers, key);
  return ok;
}

void Keyboard::ungrab(std::uint32_t modifiers, std::uint32_t key) {
  const std::uint16_t mask = core_mask(modifiers);
  for (xcb_keycode_t code : keycodes_of(key))
    for (std::uint16_t lock : kLockVariants) xcb_ungrab_key(x_.get(), code, x_.root(), mask | lock);
  // The ungrab requests are only queued until this flush sends them.
  xcb_flush(x_.get());
}

}  // namespace platform::desktop::x11
