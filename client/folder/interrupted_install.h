#pragma once
// What each start of the client and of the updater does first, while it
// holds the client's single-instance lock "tolvane": an update install that
// ended half way (the process was killed, the machine stopped) is finished
// from its install record, with its version written into the folder's
// config.xml, or its old files are put back; the scratch folders of earlier
// installs beside the folder, and the temporary files of a config.xml write
// that ended half way, are removed. Journaled as "install-finished",
// "install-rolled-back" or "error".

#include <filesystem>

#include "platform/package/package_install.h"

namespace tolvane {

platform::system::Recovery FinishInterruptedInstall(const std::filesystem::path& folder);

}  // namespace tolvane
