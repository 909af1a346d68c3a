/*
 * Drives the feed timers. The sequencer tick passes the last finished download's sequence to the
 * DownloadSequencer, then posts a download request or, at the batch's end, kills its own timer and
 * posts the parse id. The cycle tick kills its timer and advances the FeedCycle. It may then load
 * a batch and arm the sequencer at the step's period, post pane reloads to the speech thread, and
 * show the holiday notice.
 */
#include "client/main_view/feed_schedule.h"

#include "client/base/downloaded_files.h"
#include "client/base/messages.h"
#include "client/main_view/minute_tick.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/timer.h"

namespace tolvane {

namespace dk = platform::desktop;

void FeedSchedule::OnSequencerTick() {
  // Passed on every tick; a stale or repeated sequence changes nothing, since only the awaited one
  // frees the line.
  sequencer_.OnDownloadDone(host_.last_download_done());
  const DownloadSequencer::Step step = sequencer_.Tick();
  switch (step.kind) {
    case DownloadSequencer::Step::Kind::Wait:
      break;
    case DownloadSequencer::Step::Kind::Request: {
      const std::optional<DownloadedFile> file = DownloadedFileOf(step.url);
      // An address without a file still goes out: its done keeps the batch going.
      DownloadFileRequest request{file ? host_.exe_folder() / file->target : std::filesystem::path(),
                                  step.sequence};
      // The url id travels as the WParam; the target path and sequence move into the payload.
      host_.PostToDownloadThread(TM_DOWNLOAD_FILE, static_cast<dk::WParam>(step.url),
                                 dk::Payload::of(std::move(request)));
      break;
    }
    case DownloadSequencer::Step::Kind::Parse:
      // Killed before posting, since Tick keeps returning Parse while the queue stays empty.
      dk::kill_timer(host_.main_window(), IDT_DOWNLOAD_SEQUENCER);
      dk::post(host_.main_window(), WM_MAIN_ACTION, static_cast<dk::WParam>(step.parse_id), 0);
      break;
  }
}

void FeedSchedule::OnFeedCycleTick() {
  const dk::Hwnd main = host_.main_window();
  // This handler never arms IDT_FEED_CYCLE again itself.
  dk::kill_timer(main, IDT_FEED_CYCLE);
  const FeedCycleStep step = cycle_.Step();
  // Load drops whatever is left of the previous batch's queue.
  if (step.batch == FeedCycleStep::Batch::Views) sequencer_.Load({kUrlViewsFeed}, kReadNewNews);
  if (step.batch == FeedCycleStep::Batch::HeadNews)
    sequencer_.Load({kUrlAnalysisFeed, kUrlFxNewsFeed}, kReadHeadNews);
  if (step.batch != FeedCycleStep::Batch::None)
    ArmMainTimer(main, IDT_DOWNLOAD_SEQUENCER, step.sequencer_period_ms);
  if (step.reload_site_news) host_.PostToSpeechThread(TM_SPEECH_JOB, kSpeechJobSiteNewsPane);
  if (step.reload_index) host_.PostToSpeechThread(TM_SPEECH_JOB, kSpeechJobIndexPane);
  // QuotesIdle is set at start-up and cleared here, so the notice comes at most once per setting
  // of the flag.
  if (step.holiday_check && view_.QuotesIdle) {
    view_.QuotesIdle = false;
    dk::beep(0xFFFFFFFF);
    const int weekday = view_.BeijingWeekday;
    // 0 is Sunday and 6 Saturday, so the box appears only on weekdays.
    if (weekday != 0 && weekday != 6) dk::message_box(main, kHolidayNotice, kNoticeCaption);
  }
}

}  // namespace tolvane
