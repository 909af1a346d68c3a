// Global hot keys of the process.
#include "platform/desktop/hotkey.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// One registration: the combination is held for this window under the caller's id.
struct HotKey {
  Hwnd hwnd;
  int id;
  std::uint32_t modifiers;
  std::uint32_t key;
};

struct HotKeys {
  std::mutex mu;
  std::vector<HotKey> keys;
  // Combinations marked as held by another program; register_hotkey refuses them.
  std::set<std::pair<std::uint32_t, std::uint32_t>> taken_elsewhere;
};

HotKeys& hk() {
  // Allocated once and never freed, so the registry outlives static destruction.
  static HotKeys* h = new HotKeys;
  return *h;
}

// Folds 'a'..'z' to upper case, so 'q' and 'Q' name the same combination.
std::uint32_t norm_key(std::uint32_t key) { return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key; }

}  // namespace

namespace detail {
namespace {
// Takes the keys matching `which` out of the registry and lets go of their grabs.
template <class Pred>
bool drop_hotkeys(Pred which) {
  // Matches are collected under the lock, and their grabs are released after it is dropped, so the
  // display backend is never called while the registry is locked.
  std::vector<HotKey> dropped;
  {
    std::lock_guard lk(hk().mu);
    for (auto it = hk().keys.begin(); it != hk().keys.end();) {
      if (which(*it)) {
        dropped.push_back(*it);
        it = hk().keys.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& k : dropped) display_backend().ungrab_hotkey(k.modifiers, k.key);
  return !dropped.empty();
}
}  // namespace

void forget_window_hotkeys(Hwnd hwnd) {
  drop_hotkeys([&](const HotKey& k) { return k.hwnd == hwnd; });
}
}  // namespace detail

bool register_hotkey(Hwnd hwnd, int id, std::uint32_t modifiers, std::uint32_t key) {
  // The checks refuse a combination that is already held, here or elsewhere, and an id this window
  // already uses.
  if (!is_local_window(hwnd)) return false;
  key = norm_key(key);
  {
    std::lock_guard lk(hk().mu);
    if (hk().taken_elsewhere.count({modifiers, key}) != 0) return false;
    for (auto& k : hk().keys) {
      if (k.modifiers == modifiers && k.key == key) return false;
      if (k.hwnd == hwnd && k.id == id) return false;
    }
  }
  // The grab is requested outside the lock, and the entry is stored only when the grab succeeds.
  if (!display_backend().grab_hotkey(modifiers, key)) return false;
  std::lock_guard lk(hk().mu);
  hk().keys.push_back({hwnd, id, modifiers, key});
  return true;
}

bool unregister_hotkey(Hwnd hwnd, int id) {
  return detail::drop_hotkeys([&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
}

bool press_hotkey(std::uint32_t modifiers, std::uint32_t key) {
  key = norm_key(key);
  HotKey found{};
  {
    std::lock_guard lk(hk().mu);
    auto it = std::find_if(hk().keys.begin(), hk().keys.end(),
                           [&](const HotKey& k) { return k.modifiers == modifiers && k.key == key; });
    if (it == hk().keys.end()) return false;
    found = *it;
  }
  // Example: MOD_CONTROL (2) with 'a' normalises to 'A' (0x41), giving lparam 0x00410002.
  return post(found.hwnd, WM_HOTKEY, static_cast<WParam>(found.id),
              static_cast<LParam>(modifiers | (key << 16)));
}

void mark_hotkey_taken(std::uint32_t modifiers, std::uint32_t key, bool taken) {
  key = norm_key(key);
  std::lock_guard lk(hk().mu);
  if (taken)
    hk().taken_elsewhere.insert({modifiers, key});
  else
    hk().taken_elsewhere.erase({modifiers, key});
}

}  // namespace platform::desktop
