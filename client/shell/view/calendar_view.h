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
//   list, and its balloon once until NoMoreEventsBalloons is reset (when the
//   weekday changes).
// UI thread only.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "client/market/calendar_day.h"
#include "client/shell/view/calendar_rows.h"
#include "client/shell/view/control_lookup.h"

namespace tolvane {

struct CalendarViewControls {
  platform::desktop::Hwnd main = 0;
  const std::array<CalendarRow, kCalendarRows>* rows = nullptr;
  const std::array<ImportantRow, kCalendarRows>* important_rows = nullptr;
  platform::kit::Control* loading_text = nullptr;
  platform::kit::Control* loading_image = nullptr;
  // The balloon, with nothing to do on a click.
  std::function<void(std::string_view title, std::string_view text)> show_balloon;
};

class CalendarView {
 public:
  explicit CalendarView(CalendarViewControls controls) : c_(std::move(controls)) {}

  void ClearCalendarDay(market::CalendarDays& days, int day);
  void RenderCalendarDay(const market::CalendarDays& days, int day);

  int NoMoreEventsBalloons = 0;

 private:
  void RenderFinanceEvents(const market::CalendarDay& day);
  void RenderDataEvents(const market::CalendarDay& day, bool today);
  void ShowNoMoreReleasesLine();

  CalendarViewControls c_;
  ControlLookup lookup_;
};

}  // namespace tolvane
