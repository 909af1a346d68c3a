// Null-checked lookups of named controls. Skins are local files a user can
// edit, so a control that should be there may be missing: the lookup then
// answers nullptr, the caller skips the operation, and the first miss of
// each name is reported on stderr (once, however often it is looked up).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/desktop/message.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

class ControlLookup {
 public:
  ControlLookup() = default;

  // A control the skin must hold; a miss (or a control of another kind) is
  // reported once. `window` 0 or without a skin counts as a miss.
  template <class T = platform::kit::Control>
  T* Required(platform::desktop::Hwnd window, std::string_view name) {
    T* found = dynamic_cast<T*>(Lookup(window, name));
    if (found == nullptr) ReportMissing(window, name);
    return found;
  }
  // A control that may be missing; nothing is reported.
  template <class T = platform::kit::Control>
  T* Optional(platform::desktop::Hwnd window, std::string_view name) {
    return dynamic_cast<T*>(Lookup(window, name));
  }

  // Names reported so far, as "skin/name".
  const std::set<std::string>& reported() const { return reported_; }

 private:
  static platform::kit::Control* Lookup(platform::desktop::Hwnd window, std::string_view name);
  void ReportMissing(platform::desktop::Hwnd window, std::string_view name);

  std::set<std::string> reported_;
};

}  // namespace tolvane
