// Global hot keys. A registration fails when the combination is taken (by
// another registration of this process or, in tests, by mark_hotkey_taken).
// A press is posted to the registering window as WM_HOTKEY (wparam = id,
// lparam = modifiers | key << 16). Destroying the window unregisters its keys.
// Any thread.
#pragma once

#include <cstdint>

#include "platform/desktop/message.h"

namespace platform::desktop {

inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_WIN = 0x0008;

bool register_hotkey(Hwnd hwnd, int id, std::uint32_t modifiers, std::uint32_t key);
bool unregister_hotkey(Hwnd hwnd, int id);
// Simulates a press of the combination; false when nobody holds it.
bool press_hotkey(std::uint32_t modifiers, std::uint32_t key);
// Marks a combination as held by another program (tests); taken = false frees it.
void mark_hotkey_taken(std::uint32_t modifiers, std::uint32_t key, bool taken = true);

}  // namespace platform::desktop
