#pragma once
// The common ground of the alert-and-settings window's tabs: each tab
// registers its handlers with the window's router (by notification type and
// control name) when it is installed, before the window exists; a handler
// runs only while the window does, and takes the notification.
//
// Boxes are owned by the window. A box runs a nested loop in which the
// window's timers go on, so a handler keeps indexes, never row controls,
// across a box.

#include <functional>
#include <string_view>

#include "client/market/alert_editor.h"
#include "client/popups/editor_links.h"
#include "client/popups/pop_important_instance.h"
#include "platform/desktop/modal.h"

namespace tolvane::market {

class ImportantTab {
 public:
  virtual ~ImportantTab() = default;
  ImportantTab(const ImportantTab&) = delete;
  ImportantTab& operator=(const ImportantTab&) = delete;

 protected:
  ImportantTab(PopImportantInstance& important, const EditorLinks& links)
      : important_(important), links_(links) {}

  using Handler = std::function<void(PopImportant& window, platform::kit::Notification& n)>;
  void On(platform::kit::NotifyType type, std::string_view control, Handler handler,
          Router::ControlOrigin origin = Router::ControlOrigin::kSkin);

  // The beep when the box has one, then the box; answers IDOK or IDCANCEL.
  static int ShowBox(PopImportant& window, const EditorBox& box,
                     platform::desktop::BoxButtons buttons = platform::desktop::BoxButtons::ok);
  static void Hide(PopImportant& window) { window.show(platform::desktop::ShowCommand::hide); }
  // The row index a run-time control carries in its user data, when it is
  // one of the first `count`.
  static std::optional<int> RowIndexOf(const platform::kit::Control* control, int count);
  std::string BoardName(int row) const { return links_.board_name ? links_.board_name(row) : std::string(); }
  static std::string BoardBid(const PopImportant& window, int row);

  PopImportantInstance& important_;
  const EditorLinks& links_;
};

}  // namespace tolvane::market
