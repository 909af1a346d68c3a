#include "updater/logic/update_check.h"

#include "platform/desktop/journal.h"
#include "platform/desktop/modal.h"
#include "platform/net/download.h"

namespace morvask {

namespace dk = platform::desktop;

void RunCheck(const CheckJob& job, CheckLink& link) {
  const auto result = platform::net::download_to_file(job.url, job.local_path, job.limits);
  if (result.ok()) {
    link.Step(10, 1);
    dk::beep(0xFFFFFFFF);
    link.CloseCheckDialog();
    return;
  }
  dk::journal("download-failed", result.error);
  dk::beep(0xFFFFFFFF);
  link.Box("更新失败，请检查网络或到官网下载！", "提示");
  // The main dialog first: once the check dialog is gone the main dialog
  // would be shown for a moment.
  link.CloseMainDialog();
  link.CloseCheckDialog();
}

}  // namespace morvask
