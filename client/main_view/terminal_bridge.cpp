/*
 * TerminalBridge keeps the discovered terminals, how many there are, and whether the first read
 * since attaching has run. Discover fills the table. Attach and Choose pick a terminal, and
 * FindList starts IDT_MT4_READ, whose ticks call Read. Read hands the rows to FirstPass right
 * after an attach and to LaterPass afterwards. ShowFailure stops the reads and leaves failure
 * rows. SwitchToDelayedQuotes stops them too, resets the board and asks the view to reload the
 * rates file. All UI outside the board is reached through the view's host.
 */
#include "client/main_view/terminal_bridge.h"

#include "client/base/file_ids.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

constexpr std::uint32_t kMarketWatchReadMs = 500;

void SetText(kit::Text* label, std::string_view text) {
  if (label != nullptr) label->set_text(text);
}

// The five controls of a board row.
void ShowRow(const QuoteBoardRow& row, bool visible) {
  // The casts give the initializer list one element type, so the mixed control kinds can be walked
  // together.
  for (kit::Control* c :
       {static_cast<kit::Control*>(row.NameLabel), static_cast<kit::Control*>(row.TileOption),
        static_cast<kit::Control*>(row.BidLabel), static_cast<kit::Control*>(row.HighLabel),
        static_cast<kit::Control*>(row.LowLabel)})
    if (c != nullptr) c->set_visible(visible);
}

void SetRowTexts(const QuoteBoardRow& row, const market::MarketWatchRow& cells) {
  SetText(row.NameLabel, cells.Symbol);
  SetText(row.BidLabel, cells.Bid);
  SetText(row.HighLabel, cells.High);
  SetText(row.LowLabel, cells.Low);
}

}  // namespace

TerminalBridge::TerminalBridge(MainView& view) : view_(view), host_(view.host()) {}

// Turns voice on or off for every board row in the alert-and-settings window, whether or not the
// row is shown.
void TerminalBridge::SetAllVoiceRowsLive(bool live) {
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) host_.important().SetVoiceRowLive(r, live);
}

// Collects the name label texts of all board rows; a missing label gives an empty name.
std::array<std::string, tolvane::kBoardRowCount> TerminalBridge::BoardNames() const {
  std::array<std::string, tolvane::kBoardRowCount> names;
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    const kit::Text* name = view_.board()[static_cast<std::size_t>(r)].NameLabel;
    if (name != nullptr) names[static_cast<std::size_t>(r)] = name->text();
  }
  return names;
}

void TerminalBridge::Discover() {
  // DiscoverTerminals fills the table and returns the count; only the first terminal_count_
  // entries are valid, and their titles feed the choice list.
  terminal_count_ = market::DiscoverTerminals(terminals_);
  std::vector<std::string> titles;
  for (int k = 0; k < terminal_count_; ++k) titles.push_back(terminals_[static_cast<std::size_t>(k)].Title);
  host_.important().ShowTerminals(titles);
}

bool TerminalBridge::FindList() {
  const int index = view_.Mt4TerminalIndex;
  // The index is checked against the table size, not the found count; Choose checks the count
  // before calling.
  if (index < 0 || index >= tolvane::kMaxTerminals) return false;
  market::Mt4Terminal& terminal = terminals_[static_cast<std::size_t>(index)];
  const std::optional<market::MarketWatchList> list = market::FindMarketWatchList(terminal.MainWindow);
  if (!list) return false;
  view_.Mt4Attached = true;
  // Clearing this makes the next Read a first pass, which resets colours and hides the rows the
  // new list lacks.
  first_pass_done_ = false;
  // The list window and its item count are kept in the terminal, so each Read queries them without
  // searching again.
  terminal.MarketWatch = list->Window;
  terminal.ItemCount = list->ItemCount;
  dk::set_timer(main(), IDT_MT4_READ, kMarketWatchReadMs);
  return true;
}

void TerminalBridge::Attach() {
  market::PopImportantHandle& important = host_.important();
  // This acts only while detached with at least one terminal. With exactly one terminal it is
  // chosen automatically; otherwise the view's earlier index is used.
  if (terminal_count_ > 0 && !view_.Mt4Attached) {
    if (terminal_count_ == 1) view_.Mt4TerminalIndex = 0;
    // An attempt that finds no list changes nothing and says nothing: the
    // next discovery tries again.
    if (!FindList()) return;
    if (!important.TerminalChoiceEnabled()) {
      important.EnableTerminalChoice(true);
      // Raises the choice's item-select, which chooses the same terminal.
      important.SelectTerminal(view_.Mt4TerminalIndex);
      // Read runs before LockBoardChoices so that BoardNames already holds the symbols that
      // FirstPass wrote into the name labels.
      if (!view_.NoDelayedQuotesYet) {
        first_pass_done_ = false;
        Read();
        important.LockBoardChoices(BoardNames());
      }
    }
    // LaterPass clears QuotesIdle on the first changed bid, and the weekend branch of the minute
    // tick also clears it.
    view_.QuotesIdle = true;
    host_.price_windows().SetFiveDigitPrices(true);
    host_.ShowBalloon(kBalloonTitle, kAttachedText);
    return;
  }
  // Attached with no terminal found means the terminal went away, so the board falls back.
  if (terminal_count_ == 0 && view_.Mt4Attached) {
    SwitchToDelayedQuotes();
    important.EnableTerminalChoice(false);
  }
}

void TerminalBridge::OnReadTick() {
  // The SoftPer switch only gates the read; the timer keeps firing while it is off.
  if (host_.settings().SoftPer) Read();
}

void TerminalBridge::Read() {
  const int index = view_.Mt4TerminalIndex;
  if (index < 0 || index >= tolvane::kMaxTerminals) return;
  const market::Mt4Terminal& terminal = terminals_[static_cast<std::size_t>(index)];
  const market::MarketWatchRead read = market::ReadMarketWatchRows(terminal.MarketWatch, terminal.ItemCount);
  switch (read.Status) {
    // A kNoMemory result skips this tick and leaves the timer and the board untouched; only
    // kFailed stops the reads.
    case market::MarketWatchReadStatus::kNoMemory:
      return;
    case market::MarketWatchReadStatus::kFailed:
      ShowFailure();
      return;
    case market::MarketWatchReadStatus::kRead:
      break;
  }
  if (read.Rows.empty()) return;  // an empty list leaves the board as it is
  if (!first_pass_done_) {
    FirstPass(read.Rows);
  } else {
    LaterPass(read.Rows);
  }
}

void TerminalBridge::HideRowsFrom(int count) {
  PriceWindows& windows = host_.price_windows();
  // Example: a five-row list hides rows 5 to 7 and leaves rows 0 to 4 for the pass.
  for (int r = count; r < tolvane::kBoardRowCount; ++r) {
    const QuoteBoardRow& row = view_.board()[static_cast<std::size_t>(r)];
    ShowRow(row, false);
    // A hidden row shows nothing and speaks nothing.
    SetRowTexts(row, {});
    host_.important().SetVoiceRowLive(r, false);
    // A selected tile of a hidden row is unselected and its price window hidden, so no orphan
    // window stays on screen.
    if (row.TileOption != nullptr && row.TileOption->selected()) {
      view_.SetTile(r, false);
      dk::show_window(windows.handle(r), dk::ShowCommand::hide);
    }
  }
}

void TerminalBridge::FirstPass(const std::vector<market::MarketWatchRow>& rows) {
  const int count = static_cast<int>(rows.size());
  if (count < tolvane::kBoardRowCount) HideRowsFrom(count);
  PriceWindows& windows = host_.price_windows();
  const bool five_digits = windows.five_digit_prices();
  for (int r = 0; r < count; ++r) {
    const QuoteBoardRow& row = view_.board()[static_cast<std::size_t>(r)];
    const market::MarketWatchRow& cells = rows[static_cast<std::size_t>(r)];
    const market::MarketWatchRowUpdate u = market::FirstPassRow(cells, five_digits);
    // The first pass has no earlier bid to compare, so every row starts with no direction and the
    // first-display colour.
    view_.board_state()[static_cast<std::size_t>(r)].Direction = 0;
    for (kit::Text* label : {row.NameLabel, row.BidLabel, row.HighLabel, row.LowLabel})
      if (label != nullptr) label->set_text_color(market::kFirstDisplayColour);
    SetRowTexts(row, cells);
    host_.important().SetAlertCurrency(r, cells.Symbol);
    // The price window is updated only when the row update carries pop-up texts.
    if (u.PopPrice) windows.SetTexts(r, *u.PopPrice);
  }
  first_pass_done_ = true;
}

void TerminalBridge::LaterPass(const std::vector<market::MarketWatchRow>& rows) {
  PriceWindows& windows = host_.price_windows();
  const bool five_digits = windows.five_digit_prices();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QuoteBoardRow& row = view_.board()[static_cast<std::size_t>(r)];
    const market::MarketWatchRow& cells = rows[static_cast<std::size_t>(r)];
    market::QuoteBoardRowState& state = view_.board_state()[static_cast<std::size_t>(r)];
    // The shown bid text is the baseline that LaterPassRow compares against to decide whether the
    // row changed and in which direction.
    const std::string shown = row.BidLabel != nullptr ? row.BidLabel->text() : std::string();
    const market::MarketWatchRowUpdate u = market::LaterPassRow(cells, shown, five_digits);
    // The direction is stored even for unchanged rows; unchanged rows keep their texts and raise
    // no message.
    state.Direction = u.Direction;
    if (!u.Changed) continue;
    state.Changed = true;
    // Posted: its handler sees the texts written next.
    dk::post(main(), WM_BOARD_ROW_CHANGED, static_cast<dk::WParam>(r), 0);
    // The highlight timer is re-armed for every changed row in this pass.
    ArmMainTimer(main(), IDT_PRICE_HIGHLIGHT, market::kMarketWatchHighlightMs);
    view_.QuotesIdle = false;
    SetRowTexts(row, cells);
    host_.important().SetAlertCurrency(r, cells.Symbol);
    if (u.PopPrice) windows.SetTexts(r, *u.PopPrice);
  }
}

void TerminalBridge::ShowFailure() {
  dk::kill_timer(main(), IDT_MT4_READ);
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    const QuoteBoardRow& row = view_.board()[static_cast<std::size_t>(r)];
    // Every row, and the alert currency list, shows the failure symbol with no prices; with the
    // timer killed, no read happens again until FindList succeeds.
    SetText(row.NameLabel, market::kFailedSymbol);
    for (kit::Text* label : {row.BidLabel, row.HighLabel, row.LowLabel}) SetText(label, market::kNoPrice);
    host_.important().SetAlertCurrency(r, market::kFailedSymbol);
  }
  // The gone terminal's last prices are no longer spoken.
  SetAllVoiceRowsLive(false);
}

void TerminalBridge::ShowAllRows() {
  for (const QuoteBoardRow& row : view_.board()) ShowRow(row, true);
}

void TerminalBridge::SwitchToDelayedQuotes() {
  dk::kill_timer(main(), IDT_MT4_READ);
  dk::kill_timer(main(), IDT_PRICE_HIGHLIGHT);
  // The balloon and five-digit reset happen only when leaving an attached state; called while
  // detached, this just resets the board quietly.
  if (view_.Mt4Attached) {
    host_.price_windows().SetFiveDigitPrices(true);
    host_.ShowBalloon(kBalloonTitle, kDelayedText);
  }
  view_.Mt4Attached = false;
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    const QuoteBoardRow& row = view_.board()[static_cast<std::size_t>(r)];
    market::QuoteBoardRowState& state = view_.board_state()[static_cast<std::size_t>(r)];
    state.Changed = false;
    // kRowNotShown marks the row's direction as unknown; colours and the bid font are reset to 0.
    state.Direction = market::kRowNotShown;
    if (row.BidLabel != nullptr) {
      row.BidLabel->set_bk_color(0);
      row.BidLabel->set_font(0);
    }
    for (kit::Text* label : {row.HighLabel, row.LowLabel})
      if (label != nullptr) label->set_bk_color(0);
    for (kit::Text* label : {row.BidLabel, row.HighLabel, row.LowLabel}) SetText(label, market::kNoPrice);
  }
  ShowAllRows();
  SetAllVoiceRowsLive(false);
  // The view reloads the delayed rates as if that file had just arrived, then the board choices
  // are unlocked with the current names.
  view_.OnFileReady(kReadRates);
  host_.important().UnlockBoardChoices(BoardNames());
}

void TerminalBridge::Choose(int index) {
  // Reads stop and the board resets before the new index is tried; reads resume only if FindList
  // succeeds.
  dk::kill_timer(main(), IDT_MT4_READ);
  host_.price_windows().SetFiveDigitPrices(true);
  ShowAllRows();
  SetAllVoiceRowsLive(false);
  view_.Mt4TerminalIndex = index;
  if (!host_.important().TerminalChoiceEnabled()) host_.important().EnableTerminalChoice(true);
  // A choice whose list does not answer leaves the board on no terminal's
  // prices: shown as a failed read while attached.
  const bool found = index < terminal_count_ && FindList();
  if (!found && view_.Mt4Attached) ShowFailure();
}

}  // namespace tolvane
