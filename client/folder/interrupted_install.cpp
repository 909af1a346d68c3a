/*
 * Runs the platform's install recovery on the folder, with a callback that writes the recovered
 * version into the folder's config.xml. It then removes that file's stale temporaries and journals
 * the outcome. The Recovery is returned unchanged.
 */
#include "client/folder/interrupted_install.h"

#include "client/market/config_layout.h"
#include "client/market/installed_version.h"
#include "platform/desktop/journal.h"
#include "platform/files/atomic_file.h"

namespace tolvane {

namespace dk = platform::desktop;
using platform::system::Recovery;

Recovery FinishInterruptedInstall(const std::filesystem::path& folder) {
  const std::filesystem::path config = market::ConfigFilePath(folder);
  const Recovery recovery =
      platform::system::recover_install(folder, [&config](const std::string& version, std::string& error) {
        return market::WriteInstalledVersion(config, version, &error);
      });
  // A Ver write that ended half way left its temporary file.
  platform::system::remove_stale_temporaries(config);
  switch (recovery.outcome) {
    // Nothing was interrupted, so nothing is journaled.
    case Recovery::Outcome::none:
      break;
    case Recovery::Outcome::finished:
      dk::journal("install-finished", "the interrupted install of version " + recovery.version + " into " +
                                          folder.string() + " was finished");
      break;
    case Recovery::Outcome::rolled_back:
      dk::journal("install-rolled-back", "the interrupted install of version " + recovery.version + " into " +
                                             folder.string() + " was undone: " + recovery.error);
      break;
    case Recovery::Outcome::failed:
      dk::journal("error", "the interrupted install into " + folder.string() +
                               " could not be finished: " + recovery.error);
      break;
  }
  // Returned for every outcome, so the caller decides how to go on after a failure or rollback.
  return recovery;
}

}  // namespace tolvane
