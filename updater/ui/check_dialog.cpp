/*
 * Runs the check dialog. A click on 1013 disables the button, shows the checking text and starts
 * RunCheck on a detached thread. That thread reaches both dialogs only through CheckWindows, which
 * holds just their window handles.
 */
#include "updater/ui/check_dialog.h"

#include <memory>
#include <thread>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "updater/ui/dialog_skins.h"
#include "updater/ui/updater_messages.h"

namespace morvask {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// The check thread's way to both dialogs: through their handles only.
class CheckWindows : public CheckLink {
 public:
  CheckWindows(dk::Hwnd main, dk::Hwnd check) : main_(main), check_(check) {}
  // Send waits until the main dialog has handled the step, so step 10's version check runs before
  // the check dialog is closed.
  void Step(int step, int lparam) override { dk::send(main_, WM_UPDATE_STEP, step, lparam); }
  void Box(std::string_view text, std::string_view caption) override {
    dk::message_box(check_, text, caption);
  }
  void CloseCheckDialog() override { dk::send(check_, dk::WM_CLOSE); }
  void CloseMainDialog() override { dk::send(main_, dk::WM_CLOSE); }

 private:
  dk::Hwnd main_, check_;
};

}  // namespace

CheckDialog::CheckDialog(CheckJob job, dk::Hwnd main_dialog)
    : SkinDialog(kCheckSkinName, CheckDialogSkin()), job_(std::move(job)), main_dialog_(main_dialog) {}

void CheckDialog::notify(platform::kit::Notification& n) {
  if (n.type == kit::kNotifyClick && n.sender != nullptr && n.sender->name() == "1013") OnCheckNext();
}

void CheckDialog::OnCheckNext() {
  // started_ keeps a second click from starting another check thread.
  if (started_) return;
  started_ = true;
  if (auto* next = Find("1013")) next->set_enabled(false);
  if (auto* status = Find("1012")) status->set_text("正在检查新版本...");
  auto link = std::make_shared<CheckWindows>(main_dialog_, hwnd());
  // The thread gets its own copy of the job and shares the link, so neither depends on this dialog
  // object, a local that lives only while RunModal runs.
  std::thread([job = job_, link] { RunCheck(job, *link); }).detach();
}

}  // namespace morvask
