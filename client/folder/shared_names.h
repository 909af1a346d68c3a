#pragma once
// The names the client and its updater share, beside the program folder:
// the suite both programs meet in (the desktop across processes, the test
// clock, the client's configuration folder: TOLVANE_DESKTOP, TOLVANE_CLOCK,
// ~/.config/tolvane), the client's autostart entry, and the domain text
// its update packages are signed under.

#include <string_view>

#include "platform/system/autostart.h"

namespace tolvane {

inline constexpr std::string_view kSuite = "tolvane";
inline constexpr platform::system::AutostartEntry kClientAutostart{"Tolvane_Ostrel", "Tolvane"};
inline constexpr std::string_view kPackageSignatureDomain = "Tolvane update package signature 1";

}  // namespace tolvane
