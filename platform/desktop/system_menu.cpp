/*
 * Keeps each window's extra system-menu entries in one process-wide map under a mutex. Builds a
 * window's menu as the close entry followed by its extras, and shows that menu. The entry the user
 * picks is posted back to the window as WM_SYSCOMMAND. Entries of destroyed windows are pruned
 * only when some window appends a new entry.
 */
#include "platform/desktop/system_menu.h"

#include <map>
#include <mutex>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

struct Appended {
  std::mutex mu;
  std::map<Hwnd, std::vector<MenuItem>> items;
};
Appended& appended() {
  static Appended* a = new Appended;  // lives for the process
  return *a;
}

}  // namespace

bool append_system_menu(Hwnd hwnd, const MenuItem& item) {
  if (!is_local_window(hwnd)) return false;
  Appended& a = appended();
  std::lock_guard lk(a.mu);
  // Handles are never reused: drop the entries of windows that are gone.
  std::erase_if(a.items, [](const auto& entry) { return !is_local_window(entry.first); });
  a.items[hwnd].push_back(item);
  return true;
}

std::vector<MenuItem> system_menu(Hwnd hwnd) {
  // The close entry always comes first. Appended entries follow in the order they were appended,
  // separators included.
  std::vector<MenuItem> items{MenuItem::item(static_cast<std::uint32_t>(SC_CLOSE), "关闭(C)")};
  Appended& a = appended();
  std::lock_guard lk(a.mu);
  if (auto it = a.items.find(hwnd); it != a.items.end())
    items.insert(items.end(), it->second.begin(), it->second.end());
  return items;
}

void track_system_menu(Hwnd hwnd, Point screen) {
  TrackMenuOptions options;
  options.return_command = true;
  // An id of 0 means nothing was chosen, and then nothing is posted. The command is posted, not
  // sent, so the window handles it on a later turn of its loop.
  if (std::uint32_t id = track_menu(hwnd, system_menu(hwnd), screen, options); id != 0)
    post(hwnd, WM_SYSCOMMAND, id);
}

}  // namespace platform::desktop
