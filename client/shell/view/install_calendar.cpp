/*
 * Creates the calendar area and routes its events to it. The main router delivers its
 * WM_FILE_READY message, the minute tick and the hold timer. The view's start-up steps for the
 * calendar download and for notifier creation are pointed at the same area.
 */
#include "client/shell/view/install_calendar.h"

#include "client/shell/messages.h"
#include "client/shell/view/calendar_area.h"

namespace tolvane {

void InstallCalendar(AreaContext& areas) {
  auto* calendar = new CalendarArea(areas);  // lives for the process, like the windows
  Router& main = areas.frame.router();
  main.OnMessage(WM_FILE_READY, kCalendarReady, [calendar](const platform::desktop::Message&) {
    calendar->OnFileReady();
    // Returning true marks the calendar's file-ready message as handled.
    return true;
  });
  main.OnTimer(IDT_MINUTE_TICK, [calendar] { calendar->OnMinuteTick(); });
  main.OnTimer(IDT_CALENDAR_HOLD, [calendar] { calendar->EndHold(); });
  MainViewSteps& steps = areas.view.steps();
  steps.start_calendar_download = [calendar](int fetch) { calendar->StartDownload(fetch); };
  steps.create_notifier = [calendar] { return calendar->CreateNotifier(); };
}

}  // namespace tolvane
