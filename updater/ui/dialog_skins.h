#pragma once
// The updater's three dialogs as skin text it carries itself (it has no
// skin files): the main dialog 102, the check dialog 103 and the about box
// 100. Controls are named by their resource ids ("1008"), so a script
// clicks "1008" and a dump shows every control's text and state. The names
// are the skin names the windows are known by in the journal and to the
// scripted run.

#include <string_view>

namespace morvask {

inline constexpr std::string_view kMainSkinName = "morvask_main.xml";
inline constexpr std::string_view kCheckSkinName = "morvask_check.xml";
inline constexpr std::string_view kAboutSkinName = "morvask_about.xml";

inline constexpr std::string_view kMainTitle = "Tolvane软件升级";
inline constexpr std::string_view kCheckTitle = "软件升级";
inline constexpr std::string_view kAboutTitle = "软件信息";
// The about entry the system menu carries.
inline constexpr std::string_view kAboutMenuText = "关于 morvask(&A)...";

std::string_view MainDialogSkin();
std::string_view CheckDialogSkin();
std::string_view AboutDialogSkin();

}  // namespace morvask
