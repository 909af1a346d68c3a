/*
 * Shifts the rectangle keeping its size: e.g. height 200 with bottom 1100 in work area 0 to 1040
 * moves to top 840, bottom 1040.
 */
#include "client/shell/frame/menu_placement.h"

namespace tolvane {

platform::desktop::Rect PlaceMenu(platform::desktop::Rect wanted, platform::desktop::Rect work) {
  const int w = wanted.width();
  const int h = wanted.height();
  if (wanted.bottom > work.bottom) {
    wanted.top = h < work.height() ? work.bottom - h : work.top;
    wanted.bottom = wanted.top + h;
  }
  if (wanted.right > work.right) {
    wanted.left = w < work.width() ? work.right - w : work.left;
    wanted.right = wanted.left + w;
  }
  return wanted;
}

}  // namespace tolvane
