// What the calendar's clicks in the main window do, decided without
// windows: a weekday tab (1 Monday to 5 Friday) and the reminder (and SMS)
// option of a calendar row.
#pragma once

#include <optional>
#include <string_view>

namespace tolvane {

enum class WeekdayTabStep {
  kNothing,      // the tab is the selected one
  kRenderToday,  // the tab is the weekday of the calendar in day 0: draw day 0
  kDownload,     // another weekday: empty day 1 when it holds finance events, fetch again
};

// `selected` is SelectedWeekday, `shown` ShownWeekday.
WeekdayTabStep PlanWeekdayTab(int tab, int selected, int shown);

struct CalendarRowChoice {
  int day = 0;  // 0 when the shown weekday is the selected one, else 1
  int row = 0;  // the release's index in that day
};

// A row option's click: `user_data` is the option's row number as decimal
// text. Nothing for a row number that is not one of the 100 rows (the
// calendar then still checks that the day has a release at that row).
std::optional<CalendarRowChoice> PlanCalendarRowChoice(std::string_view user_data, int shown, int selected);

// The state a row option's click gives its release: 0 when the option was
// selected (it is being cleared), 1 when it was not (it is being set).
inline int CalendarChoiceState(bool was_selected) { return was_selected ? 0 : 1; }

}  // namespace tolvane
