#pragma once
// What the user and the journal are told about config.xml: a file that did
// not load at the start-up read (once for the same bytes: a box says where
// it was kept), and a save that failed (a box at the exit). Each is also a
// journal line "error: ..." with the reason.

#include <filesystem>

#include "client/market/config_store.h"
#include "client/market/settings.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

void ReportUnreadableConfig(platform::desktop::Hwnd owner, const std::filesystem::path& file,
                            const UnreadableConfig& unreadable);

// SaveConfig with its failure told; a store that has not read the file
// (or refuses saves) writes nothing and tells nothing.
void SaveConfigTelling(const ConfigStore& store, const Settings& settings, platform::desktop::Hwnd owner);

}  // namespace tolvane::market
