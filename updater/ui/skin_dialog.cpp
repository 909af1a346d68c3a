/*
 * Creates skinned dialogs and runs them modally; WM_CREATE loads the skin, and InitDialog runs
 * only when that load succeeded.
 */
#include "updater/ui/skin_dialog.h"

#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"

namespace morvask {

namespace dk = platform::desktop;

bool SkinDialog::Create(dk::Hwnd owner, std::string_view title) {
  const dk::Hwnd h = create(owner, title, dk::WS_POPUP | dk::WS_CAPTION | dk::WS_SYSMENU, 0);
  if (h == 0) return false;
  dk::set_window_icon(h, dk::IconSize::big_icon, kProgramIcon);
  dk::set_window_icon(h, dk::IconSize::small_icon, kProgramIcon);
  // The window may exist while Create still returns false, because this flag comes from the skin
  // load done at WM_CREATE.
  return skin_loaded_;
}

dk::LResult SkinDialog::on_message(const dk::Message& msg) {
  if (msg.id == dk::WM_CREATE) {
    skin_loaded_ = load_skin_text(skin_name_, skin_text_) != nullptr;
    paint_manager().add_notifier(this);
    if (skin_loaded_) InitDialog();
    return 0;
  }
  return KitWindow::on_message(msg);
}

bool RunModal(SkinDialog& dialog) {
  const dk::Hwnd h = dialog.hwnd();
  // A dialog with no window counts as ended normally.
  if (h == 0) return true;
  dialog.center();
  dialog.show();
  return dk::run_until([h] { return !dk::is_window(h); });
}

}  // namespace morvask
