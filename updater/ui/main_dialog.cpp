/*
 * The main dialog window owns an UpdateFlow and serves as its UpdaterView. It turns
 * WM_UPDATE_STEP, WM_INSTALL_FAILED and WM_BRING_FORWARD into flow calls and starts the download
 * and install threads with a shared Link. Start reads the installed state, then either sends step
 * 10 at once when the client's window exists or runs the check dialog modally; it shows itself
 * only if the window still exists. Create must come before Start, because link_ needs the window
 * handle.
 */
#include "updater/ui/main_dialog.h"

#include <thread>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/system_menu.h"
#include "platform/desktop/window.h"
#include "platform/kit/label.h"
#include "updater/logic/client_control.h"
#include "updater/ui/about_dialog.h"
#include "updater/ui/check_dialog.h"
#include "updater/ui/dialog_skins.h"
#include "updater/ui/updater_messages.h"

namespace morvask {

namespace dk = platform::desktop;
namespace kit = platform::kit;

// The worker threads' way to the dialog: its handle only. Progress runs on
// the dialog's thread, and is dropped once the dialog is gone.
class MainDialog::Link : public DialogLink {
 public:
  Link(dk::Hwnd hwnd, MainDialog* dialog) : hwnd_(hwnd), dialog_(dialog) {}
  // Send waits for the dialog to handle the step, so the worker does not go on before the UI has
  // reacted.
  void Step(int step, int lparam) override { dk::send(hwnd_, WM_UPDATE_STEP, step, lparam); }
  void InstallFailed(const InstallFailure& failure) override {
    // The failure travels as a payload; on_message reads it back and ignores a message that
    // carries none.
    dk::send(hwnd_, WM_INSTALL_FAILED, 0, 0, dk::Payload::of(failure));
  }
  void Progress(const ProgressShown& shown) override {
    // The pointer and the shown values are copied into the closure, which runs on the dialog's
    // thread rather than the worker's.
    MainDialog* dialog = dialog_;
    dk::run_on_ui(hwnd_, [dialog, shown] { dialog->ShowProgress(shown); });
  }

 private:
  dk::Hwnd hwnd_;
  MainDialog* dialog_;
};

MainDialog::MainDialog(UpdaterSettings settings, std::string web_server)
    : SkinDialog(kMainSkinName, MainDialogSkin()),
      flow_(*this, std::move(settings)),
      web_server_(std::move(web_server)) {}

bool MainDialog::Create() {
  if (!SkinDialog::Create(0, kMainTitle)) return false;
  // The link is made only once the window exists, since it carries the handle.
  link_ = std::make_shared<Link>(hwnd(), this);
  return true;
}

void MainDialog::InitDialog() {
  if (!kAboutMenuText.empty()) {
    dk::append_system_menu(hwnd(), dk::MenuItem::sep());
    dk::append_system_menu(
        hwnd(), dk::MenuItem::item(static_cast<std::uint32_t>(IDM_ABOUTBOX), std::string(kAboutMenuText)));
  }
  // Controls are looked up once; a missing one leaves its pointer null, and the view methods then
  // skip it.
  list_ = Find<kit::Container>("1011");
  upgrade_ = Find("1008");
  percent_ = Find("1009");
  bar_ = Find<kit::Progress>("1003");
}

void MainDialog::Start() {
  flow_.ReadInstalled();
  flow_.FinishInterruptedInstall();
  // With the client's window open, no check dialog is shown, and step 10 reads whatever descriptor
  // is already in temp.
  if (dk::find_window("", kClientTitle) != 0) {
    dk::send(hwnd(), WM_UPDATE_STEP, 10, 0);
  } else {
    CheckDialog check(CheckJob{web_server_ + std::string(kDescriptorPath), flow_.paths().descriptor()},
                      hwnd());
    if (check.Create(hwnd(), kCheckTitle)) {
      // check_ is set only while the check dialog runs, so BringForward raises that dialog rather
      // than the main one, which is not yet shown.
      check_ = check.hwnd();
      RunModal(check);
      check_ = 0;
    }
  }
  // Ended meanwhile: equal versions, or a failed check.
  if (hwnd() == 0) return;
  center();
  show();
}

void MainDialog::BringForward() {
  const dk::Hwnd front = check_ != 0 ? check_ : hwnd();
  if (!dk::is_visible(front)) return;  // not shown yet: it comes up by itself
  if (dk::is_minimized(front)) dk::show_window(front, dk::ShowCommand::restore);
  dk::set_foreground_window(front);
  dk::journal("brought-forward", dk::window_title(front));
}

void MainDialog::notify(kit::Notification& n) {
  if (n.type == kit::kNotifyClick && n.sender != nullptr && n.sender->name() == "1008") flow_.OnUpgrade();
}

void MainDialog::ShowProgress(const ProgressShown& shown) {
  if (bar_ != nullptr) {
    bar_->set_range(0, shown.range);
    bar_->set_value(shown.position);
  }
  if (percent_ != nullptr) percent_->set_text(shown.text);
}

void MainDialog::InsertLine(std::string_view line) {
  dk::journal("status", line);
  if (list_ == nullptr) return;
  // Each line becomes a fixed-height Text row inserted at index 0, matching the newest-first order
  // of StatusLines.
  auto row = std::make_unique<kit::Text>();
  row->set_text(line);
  row->set_fixed_height(16);
  list_->add_at(std::move(row), 0);
}

void MainDialog::SetUpgradeButton(std::string_view text, bool enabled) {
  if (upgrade_ == nullptr) return;
  upgrade_->set_text(text);
  upgrade_->set_enabled(enabled);
}

void MainDialog::Box(std::string_view text, std::string_view caption) {
  dk::message_box(hwnd(), text, caption);
}

void MainDialog::Hide() { show(dk::ShowCommand::hide); }

void MainDialog::Close() {
  // Once the window is destroyed, hwnd() is 0 and Close does nothing.
  if (hwnd() != 0) dk::send(hwnd(), dk::WM_CLOSE);
}

void MainDialog::StartDownload(std::shared_ptr<PackageDownloadJob> job) {
  // The shared_ptr copies keep the job and the link alive for the thread's whole run.
  std::thread([job, link = link_] { RunPackageDownload(*job, *link); }).detach();
}

void MainDialog::StartInstall(std::shared_ptr<InstallJob> job) {
  // The timing is copied into the thread, so later changes to the settings do not reach a running
  // install.
  std::thread([job, link = link_, timing = flow_.settings().timing] {
    RunInstall(*job, timing, *link);
  }).detach();
}

dk::LResult MainDialog::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case WM_UPDATE_STEP:
      // wparam carries the step; lparam is not used here.
      flow_.OnStep(static_cast<int>(msg.wparam));
      return 0;
    case WM_BRING_FORWARD:
      BringForward();
      return 0;
    case WM_INSTALL_FAILED:
      if (const auto* failure = msg.payload.get<InstallFailure>()) flow_.OnInstallFailed(*failure);
      return 0;
    case dk::WM_SYSCOMMAND:
      // The low four bits of a system command are masked off before the comparison with the about
      // entry's id.
      if ((msg.wparam & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAboutBox(hwnd(), web_server_);
        return 0;
      }
      break;
    case dk::WM_KEYDOWN:
      if (msg.wparam == dk::VK_ESCAPE) {
        Close();
        return 0;
      }
      break;
    case dk::WM_CLOSE:
      // While installing, WM_CLOSE is refused and journaled, including an Escape press, which goes
      // through Close.
      if (!flow_.CanClose()) {
        dk::journal("close-refused", std::string(kMainTitle) + " (the install is running)");
        return 0;
      }
      // Destroying the window leads to on_final, which posts quit, so dk::run returns and main
      // ends the process.
      dk::destroy_window(hwnd());
      return 0;
    default:
      break;
  }
  return SkinDialog::on_message(msg);
}

void MainDialog::on_final(dk::Hwnd) { dk::post_quit(0); }

}  // namespace morvask
