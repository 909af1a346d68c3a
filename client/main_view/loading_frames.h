// The six frames of the calendar's loading animation (IDT_LOADING_ANIMATION):
// the text of the loading label, 15 GBK bytes padded with blanks, and the
// background image of the icon beside it.
#pragma once

#include <array>
#include <string_view>

namespace tolvane {

struct LoadingFrame {
  std::string_view text;
  std::string_view image;
};

inline constexpr std::array<LoadingFrame, 6> kLoadingFrames = {{
    {"正             ", "file='softleft.png' source='69,182,85,198'"},
    {"正在           ", "file='softleft.png' source='85,182,101,198'"},
    {"正在加         ", "file='softleft.png' source='101,182,117,198'"},
    {"正在加载       ", "file='softleft.png' source='117,182,133,198'"},
    {"正在加载数     ", "file='softleft.png' source='133,182,149,198'"},
    {"正在加载数据...", "file='softleft.png' source='149,182,165,198'"},
}};

}  // namespace tolvane
