/*
 * Lookup goes through the window's paint manager; ReportMissing names the window's skin, or (无窗口)
 * when there is none, and prints each skin/name pair only the first time.
 */
#include "client/shell/view/control_lookup.h"

#include <cstdio>

#include "platform/desktop/window.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

kit::Control* ControlLookup::Lookup(dk::Hwnd window, std::string_view name) {
  if (window == 0) return nullptr;
  kit::PaintManager* pm = kit::find_paint_manager(window);
  return pm != nullptr ? pm->find_control(name) : nullptr;
}

void ControlLookup::ReportMissing(dk::Hwnd window, std::string_view name) {
  std::string skin = window != 0 ? dk::window_skin(window) : std::string();
  if (skin.empty()) skin = "(无窗口)";
  std::string key = skin + "/" + std::string(name);
  // insert fails for a pair already in reported_, which ends the report.
  if (!reported_.insert(key).second) return;
  std::fprintf(stderr, "tolvane: 界面文件 %s 缺少控件 %.*s，相关操作已跳过\n", skin.c_str(),
               static_cast<int>(name.size()), name.data());
  std::fflush(stderr);
}

}  // namespace tolvane
