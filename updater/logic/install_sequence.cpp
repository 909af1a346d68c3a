/*
 * Runs the install stages in order and reports each one to the dialog. The package check and
 * install run only while the client's lock is held, and the lock is released on every path after
 * it was taken.
 */
#include "updater/logic/install_sequence.h"

#include "client/folder/shared_names.h"
#include "client/formats/config_layout.h"
#include "client/formats/installed_version.h"
#include "platform/package/package_signature.h"
#include "updater/logic/client_control.h"

namespace morvask {

UnpackOutcome InstallVerified(const InstallJob& job, const platform::system::StepHook& hook) {
  std::string bytes;
  const auto check = platform::system::verify_package_file(
      tolvane::kPackageSignatureDomain, job.archive, job.signature, job.version, job.public_key, &bytes);
  // The check returns the archive's bytes. The install uses those bytes rather than rereading the
  // file.
  if (!check.ok()) return {false, check.error};
  const std::filesystem::path config = tolvane::market::ConfigFilePath(job.folder);
  const auto installed = platform::system::install_package(
      bytes, job.archive.string(), job.folder, job.version,
      [&config](const std::string& version, std::string& error) {
        return tolvane::market::WriteInstalledVersion(config, version, &error);
      },
      hook);
  return {installed.ok, installed.error};
}

void RunInstall(const InstallJob& job, const InstallTiming& timing, DialogLink& link) {
  auto pause = [&] {
    if (timing.pause) timing.pause(timing.step_pause);
  };
  pause();
  link.Step(1);
  pause();
  link.Step(2);
  // Steps 1 and 2 go out before the wait, so the dialog asks the client to close while this thread
  // polls its lock.
  auto lock = WaitForClientEnd(timing.end_poll, timing.end_limit);
  if (!lock) {
    link.InstallFailed({InstallFailure::Kind::client_running, 0,
                        "the client did not end within " + std::to_string(timing.end_limit.count()) + " ms"});
    return;
  }
  link.Step(3);
  pause();
  const UnpackOutcome unpacked = InstallVerified(job);
  if (!unpacked.ok) {
    // Released before reporting, so the lock is free for the old client the dialog starts again.
    lock->release();  // the old client is started again
    link.InstallFailed({InstallFailure::Kind::unpack, 1, unpacked.error});
    return;
  }
  link.Step(4);
  pause();
  link.Step(5);
  pause();
  // Released before step 6. The client started at step 6 would otherwise end at once on the held
  // lock.
  lock->release();
  link.Step(6);
}

}  // namespace morvask
