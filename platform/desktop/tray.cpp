// The tray icon and its balloon.
#include "platform/desktop/tray.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal_presenter.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// Process-wide tray state: the icons in the order they were added, and at most one balloon, tied
// to one (owner, id) icon. Every function copies what it needs under mu, then journals and calls
// the backend after releasing it.
struct Tray {
  std::mutex mu;
  std::vector<TrayIcon> icons;
  std::optional<ShownBalloon> balloon;
};

Tray& tray() {
  // Allocated once and never freed, so the state stays usable for the whole life of the process.
  static Tray* t = new Tray;
  return *t;
}

std::vector<TrayIcon>::iterator find_icon(Tray& t, Hwnd owner, std::uint32_t id) {
  return std::find_if(t.icons.begin(), t.icons.end(),
                      [&](const TrayIcon& i) { return i.owner == owner && i.id == id; });
}

// The balloon shown went away (its icon was removed, it was clicked).
void balloon_gone() {
  // Closes the balloon both in the backend and in the kit's pop-up, whichever of the two was
  // showing it.
  display_backend().balloon_closed();
  if (ModalPresenter* shown = shown_modal_presenter()) shown->hide_balloon();
}

void show_balloon(const ShownBalloon& shown) {
  // Tries the backend's desktop notification first. When the backend answers false, the modal
  // presenter now shown, if there is one, draws the balloon at the icon's rectangle. When there is
  // neither, the balloon is still recorded in the tray state but nothing shows it.
  if (display_backend().balloon(shown)) return;
  if (ModalPresenter* p = shown_modal_presenter())
    p->show_balloon(shown, display_backend().tray_icon_rect(shown.owner, shown.id));
}

}  // namespace

namespace detail {
// Run when a window is destroyed. Removes all of that window's icons, and its balloon if it has
// one. The removed icons are copied out under the lock, so the journal lines and backend calls
// happen unlocked. Each removal is journaled exactly as tray_delete would journal it.
void forget_window_tray(Hwnd hwnd) {
  std::vector<TrayIcon> removed;
  bool had_balloon = false;
  {
    Tray& t = tray();
    std::lock_guard lk(t.mu);
    for (auto it = t.icons.begin(); it != t.icons.end();) {
      if (it->owner == hwnd) {
        removed.push_back(*it);
        it = t.icons.erase(it);
      } else {
        ++it;
      }
    }
    if (t.balloon && t.balloon->owner == hwnd) {
      t.balloon.reset();
      had_balloon = true;
    }
  }
  if (had_balloon) balloon_gone();
  for (auto& icon : removed) {
    journal("tray-remove", icon.tip);
    display_backend().tray_changed(icon, true);
  }
}
}  // namespace detail

bool tray_add(const TrayIcon& icon) {
  if (!is_local_window(icon.owner)) return false;
  {
    Tray& t = tray();
    std::lock_guard lk(t.mu);
    // A second add of the same (owner, id) is refused and nothing is journaled.
    if (find_icon(t, icon.owner, icon.id) != t.icons.end()) return false;
    t.icons.push_back(icon);
  }
  journal("tray-add", icon.tip);
  display_backend().tray_changed(icon, false);
  return true;
}

bool tray_modify(Hwnd owner, std::uint32_t id, std::optional<std::string> tip,
                 std::optional<Balloon> balloon) {
  TrayIcon changed;
  {
    Tray& t = tray();
    std::lock_guard lk(t.mu);
    auto it = find_icon(t, owner, id);
    if (it == t.icons.end()) return false;
    // A nullopt tip keeps the old tip. A tip that is given replaces the old one, even when it is
    // an empty string.
    if (tip) it->tip = *tip;
    changed = *it;
    // Any balloon shown before is replaced, even one that belongs to a different icon.
    if (balloon) t.balloon = ShownBalloon{owner, id, *balloon};
  }
  if (tip) display_backend().tray_changed(changed, false);
  if (balloon) {
    journal("balloon", balloon->title + " | " + balloon->text);
    // Shows the balloon from the arguments rather than from t.balloon, which another thread may
    // already have changed.
    show_balloon(ShownBalloon{owner, id, *balloon});
  }
  return true;
}

bool tray_delete(Hwnd owner, std::uint32_t id) {
  TrayIcon removed;
  bool had_balloon = false;
  {
    Tray& t = tray();
    std::lock_guard lk(t.mu);
    auto it = find_icon(t, owner, id);
    if (it == t.icons.end()) return false;
    removed = *it;
    t.icons.erase(it);
    // The balloon goes only if it belongs to exactly this icon; a balloon of another icon stays.
    if (t.balloon && t.balloon->owner == owner && t.balloon->id == id) {
      t.balloon.reset();
      had_balloon = true;
    }
  }
  if (had_balloon) balloon_gone();
  journal("tray-remove", removed.tip);
  display_backend().tray_changed(removed, true);
  return true;
}

std::optional<TrayIcon> tray_icon(Hwnd owner, std::uint32_t id) {
  Tray& t = tray();
  std::lock_guard lk(t.mu);
  auto it = find_icon(t, owner, id);
  if (it == t.icons.end()) return std::nullopt;
  return *it;
}

std::vector<TrayIcon> tray_icons() {
  Tray& t = tray();
  std::lock_guard lk(t.mu);
  return t.icons;
}

std::optional<ShownBalloon> shown_balloon() {
  Tray& t = tray();
  std::lock_guard lk(t.mu);
  return t.balloon;
}

bool tray_mouse_event(Hwnd owner, std::uint32_t id, std::uint32_t mouse_message) {
  std::uint32_t callback = 0;
  {
    Tray& t = tray();
    std::lock_guard lk(t.mu);
    auto it = find_icon(t, owner, id);
    if (it == t.icons.end()) return false;
    callback = it->callback_message;
  }
  // Posts the icon's callback message with wparam set to the icon id and lparam set to the mouse
  // message. Answers false when the icon is unknown or the post fails.
  return post(owner, callback, id, mouse_message);
}

bool tray_click_balloon() {
  ShownBalloon shown;
  std::uint32_t callback = 0;
  {
    Tray& t = tray();
    std::lock_guard lk(t.mu);
    if (!t.balloon) return false;
    shown = *t.balloon;
    // The balloon is taken out of the state before the icon is looked up. A second click therefore
    // finds no balloon and answers false.
    t.balloon.reset();
    auto it = find_icon(t, shown.owner, shown.id);
    if (it == t.icons.end()) return false;
    callback = it->callback_message;
  }
  balloon_gone();
  return post(shown.owner, callback, shown.id, NIN_BALLOONUSERCLICK);
}

}  // namespace platform::desktop
