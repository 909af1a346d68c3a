#pragma once
// The main dialog's logic without the dialog: the state of one update and
// what each WM_UPDATE_STEP does (the dialog forwards the message here and
// draws what the flow tells its view). UI thread only.
//
// Every step first adds the line " ", then:
//   0   end of a download: good, "文件下载完成！", button "下载完成", beep and
//       the install thread; failed, "文件下载失败，请检查网络重试！", button
//       "重新下载" and a new try allowed
//   1   "正在关闭旧的软件..."
//   2   the client is asked to end, "准备安装新版本！"
//   3   "软件正在安装之中，请耐心等待！"
//   4   (the install thread has recorded the new Ver in the client's
//       config.xml, in SoftPath's folder) "恭喜！软件安装已完成！", beep
//   5   "正在启用新软件！"
//   6   the client started, the autostart entry written, the dialog ends
//   10  the version check: a version that is not higher than the installed
//       one (equal, or lower: an update never goes back) ends the dialog
//       unseen with "当前已经是最新版本了,无需升级！"; a descriptor without a
//       version ends it with "更新失败，请检查网络或到官网下载！"; a higher
//       version lists the notes and the version line, prepares the download
//       (whose signature must name that version) and enables "升级"
//   any other step: nothing more
// The dialog cannot be closed from a good download until step 6 (or until
// the install failed), so no close ends the process half installed.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "updater/logic/config_xml.h"
#include "updater/logic/dialog_link.h"
#include "updater/logic/install_sequence.h"
#include "updater/logic/package_download.h"
#include "updater/logic/status_lines.h"
#include "updater/logic/update_paths.h"

namespace morvask {

// What the flow changes in the dialog.
class UpdaterView {
 public:
  virtual ~UpdaterView() = default;
  virtual void InsertLine(std::string_view line) = 0;  // at the top of the list
  virtual void SetUpgradeButton(std::string_view text, bool enabled) = 0;
  virtual void Box(std::string_view text, std::string_view caption) = 0;  // modal, owned by the dialog
  virtual void Hide() = 0;
  virtual void Close() = 0;  // the dialog and the program end
  virtual void StartDownload(std::shared_ptr<PackageDownloadJob> job) = 0;
  virtual void StartInstall(std::shared_ptr<InstallJob> job) = 0;
};

struct UpdaterSettings {
  std::filesystem::path own_folder;  // where the updater runs and config.xml is read
  std::string package_key;           // hosts.ini [Update] PackageKey
  InstallTiming timing;
};

inline constexpr std::string_view kUpgradeText = "升级";
inline constexpr std::string_view kFailedCaption = "升级失败";
inline constexpr std::string_view kFailedText = "亲爱的汇友，本次升级失败，请登录我们的网站重新下载安装！";

class UpdateFlow {
 public:
  UpdateFlow(UpdaterView& view, UpdaterSettings settings);

  // Dialog start: Ver and SoftPath from config.xml in the updater's folder.
  void ReadInstalled();
  // Dialog start, after ReadInstalled: unless the client runs (it did so at
  // its own start), an install that ended half way is finished or undone
  // (client/folder/interrupted_install.h), holding the client's lock
  // meanwhile, and the installed Ver is read again.
  void FinishInterruptedInstall();
  void OnStep(int step);
  // Button 1008.
  void OnUpgrade();
  void OnInstallFailed(const InstallFailure& failure);
  bool CanClose() const { return !installing_; }

  const UpdatePaths& paths() const { return paths_; }
  const std::string& cur_ver() const { return cur_ver_; }
  const Descriptor& descriptor() const { return descriptor_; }
  const StatusLines& lines() const { return lines_; }
  bool downloading() const { return downloading_; }
  const UpdaterSettings& settings() const { return settings_; }

 private:
  void AddLine(std::string_view line);
  void OnDownloadEnded();
  void CheckVersions();
  void EndUnseen(std::string_view text, std::string_view caption);
  void FinishInstall();
  void StartOldClient();

  UpdaterView& view_;
  UpdaterSettings settings_;
  UpdatePaths paths_;
  std::string cur_ver_;
  Descriptor descriptor_;
  StatusLines lines_;
  bool downloading_ = false;
  bool installing_ = false;
  std::shared_ptr<PackageDownloadJob> download_job_;
  std::shared_ptr<InstallJob> install_job_;
};

}  // namespace morvask
