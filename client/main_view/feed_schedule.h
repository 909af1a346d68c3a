// The feed road of the main window: IDT_DOWNLOAD_SEQUENCER fetches a batch
// of feed files one at a time through the download thread and then hands
// the batch's parse id to the file-ready dispatcher (WM_MAIN_ACTION);
// IDT_FEED_CYCLE, 10 s after each minute tick, loads the batches, reloads
// the Index and SiteNews panes through the speech thread (TM_SPEECH_JOB 4
// and 5) and shows the holiday notice.
//
// The holiday notice: at the cycle's check, while QuotesIdle is set, the
// flag is cleared, a beep sounds and, unless today is Saturday or Sunday by
// the Beijing clock, the box "温馨提醒" comes, owned by the main window. It
// is the step's last act, so a minute tick served while the box is open
// finds the cycle already moved on.
#pragma once

#include <string_view>

#include "client/main_view/download_sequencer.h"
#include "client/main_view/feed_cycle.h"
#include "client/main_view/main_view.h"
#include "client/main_view/schedule_host.h"

namespace tolvane {

inline constexpr std::string_view kHolidayNotice =
    "亲爱的汇友，今天是节假日外盘休市或者软件服务器正在维护中。您可以忽略此信息，等待市场恢复或维护结束后，软"
    "件会"
    "继续自动运行！";

class FeedSchedule {
 public:
  FeedSchedule(MainView& view, ScheduleHost& host) : view_(view), host_(host) {}

  // IDT_DOWNLOAD_SEQUENCER.
  void OnSequencerTick();
  // IDT_FEED_CYCLE.
  void OnFeedCycleTick();

  const DownloadSequencer& sequencer() const { return sequencer_; }
  const FeedCycle& cycle() const { return cycle_; }

 private:
  MainView& view_;
  ScheduleHost& host_;
  DownloadSequencer sequencer_;
  FeedCycle cycle_;
};

}  // namespace tolvane
