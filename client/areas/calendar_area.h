// The economic calendar wired into the main window.
//
// - OnFileReady (WM_FILE_READY kCalendarReady): temp/Calendar.xml is read
//   into the view's calendar days (counts, releases, finance events, on one
//   loaded document), each release whose value was published after its
//   reminder is told with WM_CALENDAR_REMINDER 1, and today is drawn, also
//   when the file did not load.
// - OnMinuteTick, the calendar's handler of IDT_MINUTE_TICK, registered
//   after the schedule's, which leaves this minute's clock values and
//   BeijingWeekday in the view: arms the reminder sound for this minute and
//   runs the calendar steps (calendar_tick.h): downloads during a refresh,
//   reminders with WM_CALENDAR_REMINDER 0, the ten-minute
//   IDT_CALENDAR_HOLD, today drawn.
// - CreateNotifier makes the data-release notifier for the start-up step
//   and gives the main window its handle, where WM_CALENDAR_REMINDER is
//   forwarded.
// The reader and the notifier take BeijingNow from the view's clock values.
// UI thread only; the area lives for the process.
#pragma once

#include "client/market/calendar_tick.h"
#include "client/areas/area_context.h"
#include "client/main_view/calendar_view.h"

namespace tolvane {

class CalendarArea {
 public:
  explicit CalendarArea(AreaContext& areas);

  void OnFileReady();
  void OnMinuteTick();
  // IDT_CALENDAR_HOLD: the refresh after a release minute ends.
  void EndHold();
  void StartDownload(int fetch);
  bool CreateNotifier();

  CalendarView& view() { return view_; }

 private:
  platform::desktop::Hwnd main() const { return areas_.frame.hwnd(); }

  AreaContext& areas_;
  CalendarView view_;
  market::CalendarTick tick_;
};

}  // namespace tolvane
