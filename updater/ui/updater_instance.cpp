/*
 * Decides through a named lock whether this process is the one updater; otherwise it asks the
 * running updater's main dialog, found by class and title, to come forward.
 */
#include "updater/ui/updater_instance.h"

#include <chrono>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/named_lock.h"
#include "platform/desktop/window.h"
#include "updater/ui/dialog_skins.h"
#include "updater/ui/updater_messages.h"

namespace morvask {

namespace dk = platform::desktop;

bool TakeUpdaterLock() {
  auto result = dk::NamedLock::acquire(kUpdaterLock);
  // Another process holds the lock, so this one is not the updater.
  if (result.status == dk::NamedLock::Status::taken) return false;
  if (result.status == dk::NamedLock::Status::failed) {
    dk::journal("error", "the updater's lock could not be taken: " + result.error);
    return true;
  }
  // Held until the process ends; the kernel releases it.
  new dk::NamedLock(std::move(result.lock));
  return true;
}

void BringRunningUpdaterForward() {
  const dk::Hwnd running = dk::find_window("#32770", kMainTitle);
  if (running == 0) {
    dk::journal("updater-running", "another updater runs; its window was not found");
    return;
  }
  // The time limit keeps a hung updater from blocking this start; a failed or late answer is only
  // journaled.
  if (!dk::send(running, WM_BRING_FORWARD, 0, 0, {}, std::chrono::seconds(2)).ok())
    dk::journal("updater-running", "another updater runs and did not answer");
}

}  // namespace morvask
