/*
 * Decides what a calendar click should do, using only numbers and the option's text and touching
 * no window. The caller carries out the step or row choice it returns.
 */
#include "client/main_view/calendar_clicks.h"

#include "client/main_view/calendar_rows.h"
#include "platform/text/number_parse.h"

namespace tolvane {

WeekdayTabStep PlanWeekdayTab(int tab, int selected, int shown) {
  // The selected tab is tested first, so a tab that is both selected and shown does nothing.
  if (tab == selected) return WeekdayTabStep::kNothing;
  if (tab == shown) return WeekdayTabStep::kRenderToday;
  return WeekdayTabStep::kDownload;
}

std::optional<CalendarRowChoice> PlanCalendarRowChoice(std::string_view user_data, int shown, int selected) {
  const auto row = platform::text::parse_int(user_data);
  // The whole text must parse: "12a" stops after two characters and is refused, and so is "100",
  // which is past row 99.
  if (!row.ok || row.used != user_data.size() || row.value < 0 || row.value >= kCalendarRows)
    return std::nullopt;
  return CalendarRowChoice{shown == selected ? 0 : 1, static_cast<int>(row.value)};
}

}  // namespace tolvane
