/*
 * Creates the calendar area once and hooks it to the main window's router and the main view's
 * steps. This way the file message, the minute tick, the hold timer and the start-up steps all
 * reach the same object.
 */
#include "client/areas/install_calendar.h"

#include "client/market/calendar_day.h"
#include "client/base/messages.h"
#include "client/areas/calendar_area.h"

namespace tolvane {

void InstallCalendar(AreaContext& areas) {
  auto* calendar = new CalendarArea(areas);  // lives for the process, like the windows
  Router& main = areas.frame.router();
  main.OnMessage(WM_FILE_READY, kCalendarReady, [calendar](const platform::desktop::Message&) {
    calendar->OnFileReady();
    return true;
  });
  // Registered after the schedule's handler for the same timer, whose clock values it reads.
  main.OnTimer(IDT_MINUTE_TICK, [calendar] { calendar->OnMinuteTick(); });
  main.OnTimer(IDT_CALENDAR_HOLD, [calendar] { calendar->EndHold(); });
  MainViewSteps& steps = areas.view.steps();
  steps.start_calendar_download = [calendar](int fetch) { calendar->StartDownload(fetch); };
  steps.create_notifier = [calendar] { return calendar->CreateNotifier(); };
  steps.render_calendar_day = [calendar](int day) { calendar->view().RenderCalendarDay(day); };
  steps.clear_calendar_day = [calendar, &view = areas.view](int day) {
    // Only days 0 and 1 are cleared, and only when they hold finance events; any other day or an
    // empty day is left as it is.
    if (day >= 0 && day < 2 && view.CalendarDays[static_cast<std::size_t>(day)].financeCount > 0)
      calendar->view().ClearCalendarDay(day);
  };
  steps.set_calendar_choice = [&view = areas.view](int day, int row, bool alert, int state) {
    // The choice is written straight into the view's calendar days, and SetCalendarChoice's result
    // goes back to the caller.
    return SetCalendarChoice(view.CalendarDays, day, row, alert, state);
  };
}

}  // namespace tolvane
