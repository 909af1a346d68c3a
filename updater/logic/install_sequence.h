#pragma once
// The install sequence (the thread started by a good download): each stage
// is a step sent to the dialog, with pauses between them so the user can
// read the lines.
//
//   pause, step 1            "正在关闭旧的软件..."
//   pause, step 2            the dialog asks the client to end
//   wait for the client's end: its lock, taken within the limit
//   step 3                   "软件正在安装之中，请耐心等待！"
//   pause, install           the package checked once more, then installed
//                            from the checked bytes as one transaction
//                            (platform/package/package_install.h) whose
//                            last act records the new Ver in config.xml
//   step 4                   "恭喜！软件安装已完成！"
//   pause, step 5            "正在启用新软件！"
//   pause, lock released, step 6
//                            the dialog starts the client, writes the
//                            autostart entry and ends
//
// The client's lock is held from the end of the wait to step 6, so a
// client started meanwhile ends at once and cannot later save its old Ver
// over the new one. When the client does not end, nothing is unpacked; when
// the install fails, the folder stays as it was, with its old Ver.
// Both end the sequence with InstallFailed instead of the next step.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/package/package_install.h"
#include "updater/logic/dialog_link.h"

namespace morvask {

struct InstallJob {
  std::filesystem::path folder;   // the client's folder, where the package goes
  std::filesystem::path archive;  // the downloaded package
  std::string signature;
  std::string public_key;
  std::string version;  // the descriptor's Ver: signed with the package, then recorded
};

struct InstallTiming {
  std::chrono::milliseconds step_pause{2000};
  // The pause between steps; tests leave it out.
  std::function<void(std::chrono::milliseconds)> pause;
  std::chrono::milliseconds close_limit{5000};  // for the client's answer to the close
  std::chrono::milliseconds end_poll{100};
  std::chrono::milliseconds end_limit{15000};  // for the client's process to end
};

void RunInstall(const InstallJob& job, const InstallTiming& timing, DialogLink& link);

struct UnpackOutcome {
  bool ok = false;
  std::string error;
};

// Checks the package's signature for the job's version and installs exactly
// the bytes that were checked, so another download that replaces the
// archive meanwhile cannot slip in; the Ver of config.xml in the job's
// folder is written last. Errors name the archive. The hook runs before
// every step of the install (tests slow it down).
UnpackOutcome InstallVerified(const InstallJob& job, const platform::system::StepHook& hook = {});

}  // namespace morvask
