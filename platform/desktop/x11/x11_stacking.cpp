/*
 * Picks the sibling that `raised` goes below: none when `raised` is topmost, otherwise the lowest
 * shown topmost window other than itself.
 */
#include "platform/desktop/x11/x11_stacking.h"

namespace platform::desktop::x11 {

std::uint32_t stack_below(const std::vector<StackedWindow>& shown, std::uint32_t raised) {
  bool raised_topmost = false;
  std::uint32_t lowest_topmost = 0;
  for (const StackedWindow& s : shown) {
    if (s.window == raised)
      raised_topmost = s.topmost;
    else if (s.topmost && lowest_topmost == 0)
      lowest_topmost = s.window;
  }
  return raised_topmost ? 0 : lowest_topmost;
}

}  // namespace platform::desktop::x11
