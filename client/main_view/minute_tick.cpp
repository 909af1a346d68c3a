/*
 * Runs the clock-and-feed half of the minute tick. It stores fresh Beijing clock values and
 * weekday fields in the view, where the calendar's later handler of the same timer reads them. It
 * then refreshes the clock line and reminders, asks the download thread for news quotes and arms
 * the feed cycle. UpdateClockAndMarketHours only reads the clock already in the view, so callers
 * must set it first.
 */
#include "client/main_view/minute_tick.h"

#include "client/market/market_hours.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;

namespace {
constexpr int kShownWeekendDay = 5;
constexpr dk::WParam kNewsQuoteDownload = 4;
constexpr dk::WParam kSpeakMarketHours = 1;
}  // namespace

void OnMinuteTick(MainView& view, ScheduleHost& host) {
  view.SetClock(ComputeClockValues());
  const int weekday = view.clock().BeijingTm.weekday;
  // Both fields start as the clock's weekday; at a weekend only ShownWeekday moves to 5, so
  // BeijingWeekday keeps 0 or 6.
  view.BeijingWeekday = view.ShownWeekday = weekday;
  if (weekday == 0 || weekday == 6) {
    view.ShownWeekday = kShownWeekendDay;
    // Clearing the flag here means one notice per weekend until something sets QuotesIdle again.
    if (view.QuotesIdle) {
      view.QuotesIdle = false;
      const dk::Hwnd main = host.main_window();
      // The handle is captured by value because the lambda runs later, after this handler has
      // returned.
      dk::run_on_ui(main, [main] {
        dk::beep(0xFFFFFFFF);
        dk::message_box(main, kWeekendNotice, kNoticeCaption);
      });
    }
  }
  UpdateClockAndMarketHours(view, host);
  host.PostToDownloadThread(TM_DOWNLOAD_NEWSQUOTE, kNewsQuoteDownload);
  ArmMainTimer(host.main_window(), IDT_FEED_CYCLE);
}

void UpdateClockAndMarketHours(MainView& view, ScheduleHost& host) {
  const platform::time::BeijingTime& now = view.clock().BeijingTm;
  if (auto* line = platform::kit::find(host.main_window(), "Daily_linktext"))
    line->set_text(market::ClockLineText(now));
  // Example: Friday to Saturday keeps ShownWeekday at 5, so nothing is reset; Sunday to Monday
  // goes from 5 to 1 and resets the selection and the balloon flag.
  if (view.ShownWeekday != view.ClockWeekday) {
    view.ClockWeekday = view.SelectedWeekday = view.ShownWeekday;
    view.NoMoreEventsBalloons = false;
  }
  // Each reminder goes both to a balloon and, copied into an owned string, to the speech thread.
  for (std::string_view text : market::MarketHoursReminders(now.hour, now.minute, view.Winter)) {
    host.ShowBalloon(market::kMarketHoursTitle, text, BalloonClick::kNothing);
    host.PostToSpeechThread(TM_SPEAK_ALERT, kSpeakMarketHours, dk::Payload::from_text(std::string(text)));
  }
}

}  // namespace tolvane
