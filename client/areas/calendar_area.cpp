/*
 * Carries out the calendar area's handlers on the main window: reading the calendar file, the
 * minute tick's steps, the end of the hold, the download and the notifier. Each handler reads the
 * view's calendar days and clock values and the shell's settings. It turns what the market-side
 * reader or tick returns into posts to the main window, timers and redraws of day 0. State that
 * lasts across minutes stays in tick_, so the hold's end goes through the same object that armed
 * it.
 */
#include "client/areas/calendar_area.h"

#include "client/market/calendar_reader.h"
#include "client/popups/taskbar_notifier.h"
#include "client/base/downloaded_files.h"
#include "client/frame/calendar_download.h"
#include "client/base/messages.h"
#include "client/main_view/timer_table.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace mk = market;

// The balloon callback captures the frame by reference, which holds because the area context and
// its frame live for the process.
CalendarArea::CalendarArea(AreaContext& areas)
    : areas_(areas),
      view_(areas.view, areas.frame.hwnd(),
            [&frame = areas.frame](std::string_view title, std::string_view text) {
              frame.ShowBalloon(title, text);
            }) {}

void CalendarArea::OnFileReady() {
  const mk::Settings& settings = areas_.shell.settings;
  // The reader fills view.CalendarDays in place and returns the indices to tell; its options carry
  // this minute's BeijingNow, OnlyAlert and CalendarFullLoad.
  const mk::CalendarRead read = mk::ReadCalendarFile(
      areas_.shell.exe_folder / files::kCalendar.target, areas_.view.CalendarDays,
      {areas_.view.clock().BeijingNow, settings.OnlyAlert, areas_.view.CalendarFullLoad});
  // wparam 1 marks a release published after its reminder; the minute tick posts the same message
  // with 0.
  for (int index : read.published) dk::post(main(), WM_CALENDAR_REMINDER, 1, index);
  // Today is drawn whatever the read gave, so a file that failed to load still leaves day 0 drawn.
  view_.RenderCalendarDay(0);
}

void CalendarArea::OnMinuteTick() {
  areas_.frame.ArmReminderSound();
  MainView& view = areas_.view;
  const mk::Settings& settings = areas_.shell.settings;
  // Alerts count as on when FinanceKey or SoftPer is set; the clock values are those the
  // schedule's tick left for this minute.
  const mk::CalendarTickOutcome out =
      tick_.OnMinuteTick(view.CalendarDays[0], view.CalendarFullLoad,
                         {view.clock().BeijingNow, view.clock().TodayStart, view.BeijingWeekday},
                         settings.AlertTime, settings.FinanceKey || settings.SoftPer);
  if (out.download) StartDownload(kCalendarFetchDay0);
  for (int index : out.reminders) dk::post(main(), WM_CALENDAR_REMINDER, 0, index);
  if (out.arm_hold) ArmMainTimer(main(), IDT_CALENDAR_HOLD);
  if (out.render) view_.RenderCalendarDay(0);
}

void CalendarArea::EndHold() {
  // The tick learns the hold is over, then the timer is stopped until a later tick arms it again.
  tick_.OnHoldEnd();
  dk::kill_timer(main(), IDT_CALENDAR_HOLD);
}

void CalendarArea::StartDownload(int fetch) { StartCalendarDownload(fetch, main(), areas_.shell.jobs); }

bool CalendarArea::CreateNotifier() {
  mk::TaskbarNotifierLinks links;
  links.main_window = main();
  links.days = &areas_.view.CalendarDays;
  // A callback rather than a copied value, so the notifier reads the view's clock as it stands
  // when called.
  links.beijing_now = [&view = areas_.view] { return view.clock().BeijingNow; };
  links.exe_folder = areas_.shell.exe_folder;
  mk::TaskbarNotifier* notifier = mk::TaskbarNotifier::Create(std::move(links));
  // A failed Create leaves NotifierWindow at 0, and the start-up step learns of the failure from
  // the return value.
  areas_.frame.NotifierWindow = notifier != nullptr ? notifier->hwnd() : 0;
  return notifier != nullptr;
}

}  // namespace tolvane
