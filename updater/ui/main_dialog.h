#pragma once
// The main dialog (dialog 102, "Tolvane软件升级", CmorvaskDlg): thin glue
// between its controls and UpdateFlow. It is created hidden; Start() reads
// config.xml, then either runs the version check at once (the client runs,
// so it has just fetched the descriptor itself) or runs the check dialog
// modally, and shows the dialog only if it is still there afterwards (equal
// versions and a failed check end it unseen). Its end ends the program.
//
// Controls: 1011 the status list (one text row per line, newest on top,
// each line also journaled "status: <line>"), 1003 the progress bar, 1009
// the percentage, 1008 the upgrade button (disabled until the version
// check). WM_UPDATE_STEP goes to the flow; a close (system close, Escape,
// WM_CLOSE) is refused while the install runs. WM_SYSCOMMAND IDM_ABOUTBOX
// opens the about box. WM_BRING_FORWARD (a second start of the updater)
// restores and activates the check dialog while it runs, else this dialog
// once shown. Before anything, Start finishes an install that ended half
// way.

#include <memory>
#include <string>

#include "platform/kit/container.h"
#include "platform/kit/progress.h"
#include "updater/logic/update_flow.h"
#include "updater/ui/skin_dialog.h"

namespace morvask {

class MainDialog : public SkinDialog, public UpdaterView {
 public:
  MainDialog(UpdaterSettings settings, std::string web_server);

  bool Create();
  void Start();

  void notify(platform::kit::Notification& n) override;
  void ShowProgress(const ProgressShown& shown);
  UpdateFlow& flow() { return flow_; }

  // UpdaterView.
  void InsertLine(std::string_view line) override;
  void SetUpgradeButton(std::string_view text, bool enabled) override;
  void Box(std::string_view text, std::string_view caption) override;
  void Hide() override;
  void Close() override;
  void StartDownload(std::shared_ptr<PackageDownloadJob> job) override;
  void StartInstall(std::shared_ptr<InstallJob> job) override;

 protected:
  void InitDialog() override;
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;
  void on_final(platform::desktop::Hwnd hwnd) override;

 private:
  class Link;
  void BringForward();

  UpdateFlow flow_;
  std::string web_server_;
  std::shared_ptr<DialogLink> link_;
  platform::kit::Container* list_ = nullptr;
  platform::kit::Control* upgrade_ = nullptr;
  platform::kit::Control* percent_ = nullptr;
  platform::kit::Progress* bar_ = nullptr;
  platform::desktop::Hwnd check_ = 0;  // the check dialog while it runs
};

}  // namespace morvask
