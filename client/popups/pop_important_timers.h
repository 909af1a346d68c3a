#pragma once
// The timers of the alert-and-settings window: the alert check (14, every
// 3 s), the spoken prices (16, every second) and the training lines (117).
// The engines decide; this glue reads the window's controls and the quote
// board, writes the reported alert's row, and hands the results on: sounds
// and balloons to the main window (WM_MAIN_COMMAND, sent), texts to the
// speech thread in the messages' payloads (posted). UI thread only.

#include <functional>
#include <string>

#include "client/popups/pop_important_instance.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

struct PopImportantTimerLinks {
  // The NameLabel text of a quote-board row.
  std::function<std::string(int row)> board_name;
  // The speech thread (0 while there is none).
  std::function<platform::desktop::ThreadId()> speech_thread;
};

class PopImportantTimers {
 public:
  // Each tick works on the window while it exists.
  PopImportantTimers(PopImportantInstance& important, PopImportantTimerLinks links);

  void OnAlertCheck();
  void OnVoicePrice();
  void OnTrainingLine();

 private:
  platform::desktop::ThreadId speech() const { return links_.speech_thread ? links_.speech_thread() : 0; }
  std::string BoardBid(const PopImportant& window, int row) const;

  PopImportantInstance& important_;
  PopImportantTimerLinks links_;
};

}  // namespace tolvane::market
