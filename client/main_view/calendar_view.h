// The economic calendar on the screen: ClearCalendarDay empties a day and
// starts the loading animation; RenderCalendarDay stops it and draws the
// day's finance block, its release rows in the main window's list and, for
// today, the compact rows of the armed releases in the alert-and-settings
// window's Important_List.
//
// - Every render rewrites every row up to the day's count from the records
//   and hides the rows past it, so a shorter day never shows rows of a
//   longer one.
// - A day without armed releases shows the "no more" line in the compact
//   list, and its balloon once until the view's NoMoreEventsBalloons is
//   reset (when the weekday changes).
// The days, the rows and the loading indicator are the main view's. UI
// thread only.
#pragma once

#include <functional>
#include <string_view>

#include "client/market/calendar_day.h"
#include "client/main_view/main_view.h"

namespace tolvane {

class CalendarView {
 public:
  // The balloon that says no important release is left; a click on it does
  // nothing.
  using Balloon = std::function<void(std::string_view title, std::string_view text)>;

  CalendarView(MainView& view, platform::desktop::Hwnd main, Balloon balloon)
      : view_(view), main_(main), balloon_(std::move(balloon)) {}

  void ClearCalendarDay(int day);
  void RenderCalendarDay(int day);

 private:
  template <class T = platform::kit::Control>
  T* Find(std::string_view name) const {
    return platform::kit::find<T>(main_, name);
  }
  void RenderFinanceEvents(const market::CalendarDay& day);
  void RenderDataEvents(const market::CalendarDay& day, bool today);
  void ShowNoMoreReleasesLine();

  MainView& view_;
  platform::desktop::Hwnd main_;
  Balloon balloon_;
};

}  // namespace tolvane
