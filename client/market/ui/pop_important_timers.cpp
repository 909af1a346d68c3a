/*
 * Timer handlers of the alert-and-settings window. Each gathers the window's records and controls
 * into the input of a tick function for alerts, voice prices or training lines. It then writes the
 * results back into the records and sends main-window commands or posts speech jobs. The
 * voice-price handler works on copies of the rows and stores them back after the tick.
 */
#include "client/market/ui/pop_important_timers.h"

#include "client/market/alert_engine.h"
#include "client/market/symbol_names.h"
#include "client/market/training_cycle.h"
#include "client/market/voice_price_scheduler.h"
#include "client/shell/frame/messages.h"
#include "platform/desktop/message_loop.h"

namespace tolvane::market {

namespace dk = platform::desktop;

namespace {

// SymbolDisplayName: the records keep the name and the decimals of the
// last lookup.
SymbolNaming NameInto(PopImportantRecords& r, std::string_view symbol) {
  const SymbolName n = LookUpSymbolName(symbol);
  r.SymbolNameText = n.Name;
  // Decimals are kept when the lookup gives none, so such a symbol is spoken with the previous
  // symbol's decimals.
  if (n.Decimals) r.SymbolDecimals = *n.Decimals;
  return {r.SymbolNameText, r.SymbolDecimals};
}

// StateOf and Store copy the same nine fields in both directions; a field added to one must be
// added to the other, or it is lost on each tick.
VoiceRowState StateOf(const VoicePriceRow& row) {
  return {row.Symbol,   row.Direction,  row.CurrentPrice, row.BasePrice, row.DisplayName,
          row.Announce, row.SpokenText, row.ByPoints,     row.Live};
}

void Store(const VoiceRowState& s, VoicePriceRow& row) {
  row.Symbol = s.Symbol;
  row.Direction = s.Direction;
  row.CurrentPrice = s.CurrentPrice;
  row.BasePrice = s.BasePrice;
  row.DisplayName = s.DisplayName;
  row.Announce = s.Announce;
  row.SpokenText = s.SpokenText;
  row.ByPoints = s.ByPoints;
  row.Live = s.Live;
}

}  // namespace

PopImportantTimers::PopImportantTimers(PopImportant& window, PopImportantTimerLinks links)
    : window_(window), links_(std::move(links)) {}

std::string PopImportantTimers::BoardBid(int row) const {
  // Without a board_bid link every bid is empty.
  return window_.links().board_bid ? window_.links().board_bid(row) : std::string();
}

void PopImportantTimers::OnAlertCheck() {
  BoardQuotes board;
  // Rows without a board_name link get an empty name.
  for (int r = 0; r < kBoardRowCount; ++r)
    board[static_cast<std::size_t>(r)] = {links_.board_name ? links_.board_name(r) : std::string(),
                                          BoardBid(r)};
  PopImportantRecords& rec = window_.records();
  const std::optional<AlertReport> report = AlertCheckTick(
      {rec.AlertEntries, rec.AlertCounts, rec.FiredQueue, rec.FiredCount, rec.LastFiredCount, rec.AlertTick},
      board);
  // No report means no alert fired this tick, and nothing is written or sent.
  if (!report) return;
  const int i = report->Index;
  // A row the editor has removed meanwhile is not written.
  if (platform::kit::Control* line = rec.AlertRows[static_cast<std::size_t>(i)].Line;
      line != nullptr && rec.AlertRows[static_cast<std::size_t>(i)].exists())
    line->set_text(report->RowText);
  const dk::Hwnd main = window_.links().main_window;
  // The sound command goes first, then the balloon when there is text, then the speech job with
  // the row index.
  dk::send(main, WM_MAIN_COMMAND, report->SoundCommand, 0);
  if (report->BalloonText)
    dk::send(main, WM_MAIN_COMMAND, command::kAlertBalloon, i, dk::Payload::from_text(*report->BalloonText));
  if (report->SpeechText)
    dk::post_thread(speech(), TM_SPEAK_ALERT, 0, i, dk::Payload::from_text(*report->SpeechText));
}

void PopImportantTimers::OnVoicePrice() {
  PopImportantRecords& rec = window_.records();
  const PopImportantControls& c = window_.controls();
  std::array<VoiceRowState, kBoardRowCount> states;
  std::array<VoiceRowState*, kBoardRowCount> rows{};
  // The counter is copied into a local that VoicePriceTick advances through the input; the
  // advanced value is copied back into the records after the tick.
  int tick = rec.VoiceTick;
  VoiceTickInput in{tick,
                    rec.VoicePointStep,
                    rec.VoiceMinuteStep,
                    c.CheckVoice != nullptr && c.CheckVoice->selected(),
                    {},
                    [&rec](std::string_view symbol) { return NameInto(rec, symbol); }};
  for (int k = 0; k < kBoardRowCount; ++k) {
    const VoicePriceRow& row = rec.VoiceRows[static_cast<std::size_t>(k)];
    states[static_cast<std::size_t>(k)] = StateOf(row);
    rows[static_cast<std::size_t>(k)] = &states[static_cast<std::size_t>(k)];
    // Per row: the voice option, the name option and the board's current bid; missing option
    // controls count as unselected.
    in.Shown[static_cast<std::size_t>(k)] = {row.VoiceOption != nullptr && row.VoiceOption->selected(),
                                             row.NameOption != nullptr && row.NameOption->selected(),
                                             BoardBid(k)};
  }
  // The rows point into the local copies, so the scheduler never touches the records directly.
  const std::vector<VoiceAnnouncement> spoken = VoicePriceTick(rows, in);
  rec.VoiceTick = tick;
  for (int k = 0; k < kBoardRowCount; ++k)
    Store(states[static_cast<std::size_t>(k)], rec.VoiceRows[static_cast<std::size_t>(k)]);
  for (const VoiceAnnouncement& a : spoken)
    dk::post_thread(speech(), TM_SPEAK_VOICE_ROW, 1, a.Row, dk::Payload::from_text(a.Text));
}

// Takes the same steps as OnTrainingLineTick, using the window's speech thread.
void PopImportantTimers::OnTrainingLine() {
  PopImportantRecords& rec = window_.records();
  const std::optional<TrainingTurn> turn =
      NextTrainingLine(rec.TrainingLines, rec.TrainLineCount, rec.TrainLineIndex);
  if (!turn) return;
  // The speech job carries the line's index; the balloon then gets the same text.
  dk::post_thread(speech(), TM_SPEECH_JOB, 1, turn->Index, dk::Payload::from_text(turn->Line));
  dk::send(window_.links().main_window, WM_MAIN_COMMAND, command::kTrainingBalloon, 0,
           dk::Payload::from_text(turn->Line));
}

}  // namespace tolvane::market
