/*
 * Drives one update on the UI thread: the installed version and paths come from config.xml, the
 * descriptor is checked against them, and the view then starts download and install jobs on worker
 * threads, which answer with steps. download_job_ exists only after a check found a higher
 * version, and every retry reuses it. install_job_ is filled from it when a download succeeds.
 * downloading_ gates the upgrade button and installing_ gates closing the dialog.
 */
#include "updater/logic/update_flow.h"

#include "client/folder/interrupted_install.h"
#include "client/market/config_layout.h"
#include "client/market/version_text.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/modal.h"
#include "updater/logic/client_control.h"

namespace morvask {

namespace dk = platform::desktop;

UpdateFlow::UpdateFlow(UpdaterView& view, UpdaterSettings settings)
    : view_(view), settings_(std::move(settings)), paths_(PathsFor("", settings_.own_folder)) {}

void UpdateFlow::ReadInstalled() {
  const Installed installed = morvask::ReadInstalled(tolvane::market::ConfigFilePath(settings_.own_folder));
  cur_ver_ = installed.cur_ver;
  // Rebuilt, so a SoftPath from config.xml moves every later path to the client's folder.
  paths_ = PathsFor(installed.soft_path, settings_.own_folder);
}

void UpdateFlow::FinishInterruptedInstall() {
  auto lock = dk::NamedLock::acquire(kClientLock);
  // Any lock status other than acquired, such as a running client holding it, leaves the folder
  // untouched.
  if (lock.status != dk::NamedLock::Status::acquired) return;
  // The version is read again only when recovery did something, because the installed files may
  // then have changed.
  if (tolvane::FinishInterruptedInstall(paths_.soft_folder).outcome !=
      platform::system::Recovery::Outcome::none)
    ReadInstalled();
}

void UpdateFlow::AddLine(std::string_view line) {
  lines_.Add(line);
  view_.InsertLine(line);
}

void UpdateFlow::OnStep(int step) {
  // The blank goes in before the step's own lines; since lines are added at the top, it ends up
  // below them.
  AddLine(kBlankLine);
  switch (step) {
    case 0:
      OnDownloadEnded();
      break;
    case 1:
      AddLine("正在关闭旧的软件...");
      break;
    case 2: {
      const CloseOutcome closed = CloseClient(settings_.timing.close_limit);
      // Only a found window that gave no answer in time is journaled; the step goes on either way.
      if (closed.window_found && !closed.answered)
        dk::journal("error", "the client did not answer the close in time");
      AddLine("准备安装新版本！");
      break;
    }
    case 3:
      AddLine("软件正在安装之中，请耐心等待！");
      break;
    case 4:
      AddLine("恭喜！软件安装已完成！");
      dk::beep(0xFFFFFFFF);
      break;
    case 5:
      AddLine("正在启用新软件！");
      break;
    case 6:
      FinishInstall();
      break;
    case 10:
      CheckVersions();
      break;
    default:
      break;
  }
}

void UpdateFlow::OnDownloadEnded() {
  // A step 0 that arrives before any check found a version has no job and is ignored.
  if (!download_job_) return;
  if (download_job_->succeeded) {
    AddLine("文件下载完成！");
    view_.SetUpgradeButton("下载完成", true);
    dk::beep(0xFFFFFFFF);
    // The install job takes the archive together with the same signature, key and version the
    // download was checked against.
    install_job_->archive = download_job_->archive;
    install_job_->folder = paths_.soft_folder;
    install_job_->signature = download_job_->signature;
    install_job_->public_key = download_job_->public_key;
    install_job_->version = download_job_->version;
    // installing_ makes CanClose false until FinishInstall or OnInstallFailed clears it.
    installing_ = true;
    view_.StartInstall(install_job_);
  } else {
    view_.SetUpgradeButton("重新下载", true);
    // Clearing downloading_ lets OnUpgrade start another try with the same job.
    downloading_ = false;
    AddLine("文件下载失败，请检查网络重试！");
  }
}

void UpdateFlow::CheckVersions() {
  descriptor_ = ReadDescriptor(paths_.descriptor());
  if (descriptor_.new_ver.empty()) {
    dk::journal("no-update", "the descriptor " + paths_.descriptor().string() + " names no version");
    EndUnseen("更新失败，请检查网络或到官网下载！", "提示");
    return;
  }
  if (!tolvane::market::IsNewerVersion(descriptor_.new_ver, cur_ver_)) {
    // Only a lower version is journaled; an equal one is the ordinary up-to-date case.
    if (descriptor_.new_ver != cur_ver_) {
      dk::journal("no-update", "the descriptor names version " + descriptor_.new_ver +
                                   ", lower than the installed " + cur_ver_);
    }
    EndUnseen("当前已经是最新版本了,无需升级！", "升级提示");
    return;
  }
  // Notes "a|b" are added as a, b, blank, version line, so the list reads from the top: version
  // line, blank, b, a.
  for (const std::string& piece : NotePieces(descriptor_.notes)) AddLine(piece);
  AddLine(kBlankLine);
  AddLine(VersionLine(descriptor_.new_ver));
  downloading_ = false;
  download_job_ = std::make_shared<PackageDownloadJob>();
  download_job_->url = descriptor_.package_url;
  download_job_->signature = descriptor_.package_sign;
  download_job_->version = descriptor_.new_ver;
  download_job_->public_key = settings_.package_key;
  // The install job starts empty and is filled only when the download ends well.
  install_job_ = std::make_shared<InstallJob>();
  view_.SetUpgradeButton(kUpgradeText, true);
}

void UpdateFlow::EndUnseen(std::string_view text, std::string_view caption) {
  view_.Box(text, caption);
  view_.Hide();
  view_.Close();
}

void UpdateFlow::OnUpgrade() {
  // Before the version check there is nothing to download.
  if (downloading_ || !download_job_) return;
  AddLine(kBlankLine);
  AddLine("正在下载软件包，请等待...");
  view_.SetUpgradeButton("下载中", false);
  downloading_ = true;
  // The archive path is set on each try from the paths current at that moment.
  download_job_->archive = paths_.package();
  view_.StartDownload(download_job_);
}

void UpdateFlow::FinishInstall() {
  std::string error;
  // A failed launch is reported, but the autostart entry is still written and the dialog still
  // closes.
  if (!LaunchClient(paths_.client(), &error)) {
    dk::journal("error", "the new client did not start: " + error);
    view_.Box(kFailedText, kFailedCaption);
  }
  switch (WriteAutostart(paths_.client())) {
    case platform::system::AutostartSet::written:
      break;
    case platform::system::AutostartSet::cannot_open:
      view_.Box("打开注册表项失败", "morvask");
      break;
    case platform::system::AutostartSet::cannot_write:
      view_.Box("写注册表失败", "morvask");
      break;
  }
  // Cleared before Close, because Close sends WM_CLOSE at once and a set flag would make the
  // dialog refuse it.
  installing_ = false;
  view_.Close();
}

void UpdateFlow::StartOldClient() {
  std::string error;
  if (!LaunchClient(paths_.client(), &error))
    dk::journal("error", "the client did not start again: " + error);
}

void UpdateFlow::OnInstallFailed(const InstallFailure& failure) {
  dk::journal("error", "the install stopped: " + failure.text);
  // Only an unpack failure shows its zip code and text in an extra box, before the general failure
  // box.
  if (failure.kind == InstallFailure::Kind::unpack) {
    view_.Box("Zip error " + std::to_string(failure.code) + ":\n" + failure.text, "morvask");
  }
  view_.Box(kFailedText, kFailedCaption);
  // A client that did not end is still running: it is not started twice.
  if (failure.kind == InstallFailure::Kind::unpack) StartOldClient();
  // As in FinishInstall, cleared before Close so that the close is accepted.
  installing_ = false;
  view_.Close();
}

}  // namespace morvask
