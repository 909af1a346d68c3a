/*
 * Builds the tray menu's items and cuts the tray tip and balloon fields to their GBK byte limits.
 */
#include "client/frame/tray_menu.h"

#include "platform/text/gbk.h"

namespace tolvane {

std::vector<platform::desktop::MenuItem> TrayMenuItems() {
  using platform::desktop::MenuItem;
  return {MenuItem::item(ID_ABOUT, "关于软件"), MenuItem::item(ID_HELP, "使用帮助"), MenuItem::sep(),
          MenuItem::item(ID_EXIT, "退出软件")};
}

std::string TrayTip(std::string_view feedback_email) {
  // The cut falls on the whole joined text, so a long address is shortened while the prefix stays.
  return platform::text::cut_gbk("Tolvane,软件反馈:" + std::string(feedback_email), 127);
}

std::string BalloonTitle(std::string_view title) { return platform::text::cut_gbk(title, 63); }
std::string BalloonText(std::string_view text) { return platform::text::cut_gbk(text, 255); }

}  // namespace tolvane
