// MainClicks: the clicks of the main skin's controls that the main window
// leaves to its router (all but Set_btn), by sender, first match only:
//
//   Exit_btn, Min_btn            minimise (Exit_btn with the balloon that the
//                                client goes on in the tray)
//   Register_btn, Mornews        the registration page, the home page
//   Login_btn                    the login window, for a member login
//   Reg_btn                      the share text to the clipboard, a beep, a box
//   Option_Home                  hides the alert-and-settings window
//   Option_DataAert ... _System  shows it on a tab (WM_SETTINGS_COMMAND 2-6)
//   NewsCheckbox_Sound / _Alert  the balloons' sound / the balloons
//   Option_Mon ... Option_Fri    the calendar's weekday tabs
//   a board row's tile option    shows or hides the row's price window
//   Option_Index ... Option_Talk, Option_News
//                                the pages of "switch" (the study and talk
//                                panes load on their first visit)
//   p_AlertBox, p_CheckSms       a calendar row's reminder / SMS option
//
// Every click first brings the calendar's reference day up to date (a
// weekend shows Friday). An option's state is the one before the click.
// Other senders are left to the router's later handlers. UI thread only.
#pragma once

#include "client/areas/area_context.h"
#include "platform/kit/notification.h"

namespace tolvane {

class MainClicks {
 public:
  explicit MainClicks(AreaContext& areas) : areas_(areas) {}

  // True when the sender was one of the above.
  bool OnClick(platform::kit::Notification& n);

 private:
  platform::desktop::Hwnd main() const { return areas_.frame.hwnd(); }
  template <class T = platform::kit::Control>
  T* Find(std::string_view name) const {
    return platform::kit::find<T>(main(), name);
  }
  void UpdateCalendarDate();
  bool OnButton(std::string_view name);
  bool OnBoardTile(const platform::kit::Control* sender, bool was_selected);
  bool OnPage(std::string_view name);
  void Minimise();
  void ShareText();
  void ShowSettingsTab(platform::desktop::WParam tab);
  void OnBalloonsOption(bool was_selected);
  void OnWeekdayTab(int tab);
  void OnCalendarRowOption(const platform::kit::Control& sender, bool alert);
  void ShowPage(int page);
  void OnStudyPage();
  void OnTalkPage();

  AreaContext& areas_;
};

}  // namespace tolvane
