// The tray icon's menu (resource 115): one pop-up "关于软件"
// with 40005 "关于软件", 40006 "使用帮助", a separator and 40007 "退出软件".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/modal.h"

namespace tolvane {

inline constexpr std::uint32_t kWindowIconId = 101;
inline constexpr std::uint32_t kTrayMenuId = 115;
inline constexpr std::uint32_t ID_ABOUT = 40005;
inline constexpr std::uint32_t ID_HELP = 40006;
inline constexpr std::uint32_t ID_EXIT = 40007;

std::vector<platform::desktop::MenuItem> TrayMenuItems();

// "Tolvane,软件反馈:" + the feedback address, cut to the tip's 127 GBK bytes.
std::string TrayTip(std::string_view feedback_email);

// Balloon fields: the title holds 63 GBK bytes, the text 255; cuts fall on
// character boundaries.
std::string BalloonTitle(std::string_view title);
std::string BalloonText(std::string_view text);

}  // namespace tolvane
