#pragma once
// The alert check of the alert-and-settings window (its timer 14, every
// 3 s), without windows: the caller hands it the alert records and what
// the quote board shows, and sends the report it answers.
//
// - Every third tick, the first one included, the alerts are evaluated
//   afresh: the queue is emptied, and each entry in use whose symbol a
//   board row shows and whose target the price has passed (strictly, in
//   single precision; rising for a Way above 0, else falling) while Num is
//   above 0 is queued and marked Alerted. All eight rows are looked at, so
//   of two rows with one symbol the later row's bid counts. A row counts
//   only when its bid reads as a number above 0: an empty board or the
//   placeholder "0.00000" is no price.
// - Every tick reports at most one alert, the last queued first: its Num
//   goes down by one, its list line is composed in bold, and the report
//   says which sound to play (WM_MAIN_COMMAND SoundType + 3 for the two
//   alarm sounds, SoundType 1 and 2; any other SoundType plays nothing and
//   sends no command, since SoundType + 3 would name another command), the
//   balloon text when Notify is set and the text to speak when Voice is set; Voice
//   is cleared with that first speech and Alerted with the report. So at
//   most three alerts are told per evaluation and lower entries wait while
//   higher ones keep firing.
// - LastFiredCount is the length of the queue the last evaluation built,
//   set when that evaluation's first alert is reported and kept through the
//   reports after it, so clearing the alarm counts silences every alert
//   that is ringing, not only the ones not yet reported.
// - A queued index that no longer names an entry in use, or an entry whose
//   Num has gone to 0 meanwhile (the editor deleted or cleared it), is
//   passed over.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/market/alert_entry.h"
#include "client/market/board_quotes.h"
#include "client/market/rate_setup.h"

namespace tolvane::market {

inline constexpr int kAlertEvaluationTicks = 3;

// The alert records the check works on (members of the settings window).
struct AlertCheckRecords {
  std::array<AlertEntry, kMaxAlerts>& Entries;
  int AlertCounts;
  std::array<int, kMaxAlerts>& FiredQueue;
  int& FiredCount;
  int& LastFiredCount;
  int& AlertTick;
};

struct AlertReport {
  int Index = 0;
  std::string RowText;                     // the bold p_Line text
  std::optional<std::uint32_t> SoundCommand;  // WM_MAIN_COMMAND wParam
  std::optional<std::string> BalloonText;  // WM_MAIN_COMMAND 10
  std::optional<std::string> SpeechText;   // TM_SPEAK_ALERT 0
};

// One tick of timer 14.
std::optional<AlertReport> AlertCheckTick(const AlertCheckRecords& records, const BoardQuotes& board);

}  // namespace tolvane::market
