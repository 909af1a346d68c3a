/*
 * Runs the three timer ticks of the alert-and-settings window. Each handler first gets the window
 * from the instance and returns immediately when there is none, so a timer that fires after the
 * window is gone does nothing. The engines AlertCheckTick, VoicePriceTick and NextTrainingLine
 * receive the window's records and decide what happens; this code only delivers their results.
 * Main-window commands are sent, so they are handled before the handler returns. Speech requests
 * are posted to the speech thread with their text in the payload.
 */
#include "client/popups/pop_important_timers.h"

#include "client/market/alert_engine.h"
#include "client/market/training_cycle.h"
#include "client/market/voice_price_scheduler.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"

namespace tolvane::market {

namespace dk = platform::desktop;

PopImportantTimers::PopImportantTimers(PopImportantInstance& important, PopImportantTimerLinks links)
    : important_(important), links_(std::move(links)) {}

std::string PopImportantTimers::BoardBid(const PopImportant& window, int row) const {
  // Gives an empty bid when the window's links have no board_bid function.
  return window.links().board_bid ? window.links().board_bid(row) : std::string();
}

void PopImportantTimers::OnAlertCheck() {
  PopImportant* window = important_.window();
  if (window == nullptr) return;
  BoardQuotes board;
  // Takes a snapshot of every board row: the name comes from the timer links and the bid from the
  // window's links, and either is empty when its function is unset.
  for (int r = 0; r < kBoardRowCount; ++r)
    board[static_cast<std::size_t>(r)] = {links_.board_name ? links_.board_name(r) : std::string(),
                                          BoardBid(*window, r)};
  PopImportantRecords& rec = window->records();
  // The engine receives the alert entries, counters, fired queue and tick from the records; an
  // empty report means there is nothing to deliver on this tick.
  const std::optional<AlertReport> report = AlertCheckTick(
      {rec.AlertEntries, rec.AlertCounts, rec.FiredQueue, rec.FiredCount, rec.LastFiredCount, rec.AlertTick},
      board);
  if (!report) return;
  const int i = report->Index;
  // A row the editor has removed meanwhile is not written.
  if (platform::kit::Control* line = rec.AlertRows[static_cast<std::size_t>(i)].Line;
      line != nullptr && rec.AlertRows[static_cast<std::size_t>(i)].exists())
    line->set_text(report->RowText);
  // The sound command and the balloon go to the main window; the balloon carries the alert index
  // in lparam and its text in the payload.
  const dk::Hwnd main = window->links().main_window;
  if (report->SoundCommand) dk::send(main, WM_MAIN_COMMAND, *report->SoundCommand, 0);
  if (report->BalloonText)
    dk::send(main, WM_MAIN_COMMAND, command::kAlertBalloon, i, dk::Payload::from_text(*report->BalloonText));
  if (report->SpeechText)
    dk::post_thread(speech(), TM_SPEAK_ALERT, 0, i, dk::Payload::from_text(*report->SpeechText));
}

void PopImportantTimers::OnVoicePrice() {
  PopImportant* window = important_.window();
  if (window == nullptr) return;
  PopImportantRecords& rec = window->records();
  const PopImportantControls& c = window->controls();
  // The input holds the tick and steps from the records, the master switch CheckVoice (off when
  // the control is missing), per-row data filled in below, and a naming callback.
  VoiceTickInput in{rec.VoiceTick,
                    rec.VoicePointStep,
                    rec.VoiceMinuteStep,
                    c.CheckVoice != nullptr && c.CheckVoice->selected(),
                    {},
                    [window](std::string_view symbol) {
                      // The callback overwrites the records' symbol fields on each call and reads
                      // the name and decimals back from them.
                      window->SymbolDisplayName(symbol);
                      return SymbolNaming{window->records().SymbolNameText, window->records().SymbolDecimals};
                    }};
  std::array<VoiceRowState*, kBoardRowCount> rows{};
  for (int k = 0; k < kBoardRowCount; ++k) {
    VoicePriceRow& row = rec.VoiceRows[static_cast<std::size_t>(k)];
    // The pointers into rec.VoiceRows give the scheduler access to each row's state; VoicePriceRow
    // derives from VoiceRowState.
    rows[static_cast<std::size_t>(k)] = &row;
    // A missing option counts as unselected; the row's current bid is taken from the board.
    in.Shown[static_cast<std::size_t>(k)] = {row.VoiceOption != nullptr && row.VoiceOption->selected(),
                                             row.NameOption != nullptr && row.NameOption->selected(),
                                             BoardBid(*window, k)};
  }
  for (const VoiceAnnouncement& a : VoicePriceTick(rows, in))
    dk::post_thread(speech(), TM_SPEAK_VOICE_ROW, 1, a.Row, dk::Payload::from_text(a.Text));
}

void PopImportantTimers::OnTrainingLine() {
  PopImportant* window = important_.window();
  if (window == nullptr) return;
  PopImportantRecords& rec = window->records();
  const std::optional<TrainingTurn> turn =
      NextTrainingLine(rec.TrainingLines, rec.TrainLineCount, rec.TrainLineIndex);
  if (!turn) return;
  // The same line goes to the speech thread (posted, with its index) and to the main window as a
  // training balloon (sent).
  dk::post_thread(speech(), TM_SPEECH_JOB, 1, turn->Index, dk::Payload::from_text(turn->Line));
  dk::send(window->links().main_window, WM_MAIN_COMMAND, command::kTrainingBalloon, 0,
           dk::Payload::from_text(turn->Line));
}

}  // namespace tolvane::market
