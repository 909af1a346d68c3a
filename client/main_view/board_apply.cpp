// The quote board brought up to date after a rates read, the highlight of a
// changed row, and its end.
#include "client/base/messages.h"
#include "client/main_view/main_view.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

void SetLabel(kit::Text* label, const std::string& text) {
  if (label != nullptr) label->set_text(text);
}

void SetRowColour(const QuoteBoardRow& row, kit::Color colour) {
  for (kit::Text* label : {row.NameLabel, row.BidLabel, row.HighLabel, row.LowLabel})
    if (label != nullptr) label->set_text_color(colour);
}

}  // namespace

void MainView::ApplyRates() {
  market::BoardShown shown;
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    shown[r].BidLabel = board_[r].BidLabel != nullptr ? board_[r].BidLabel->text() : std::string();
    shown[r].TileEnabled = board_[r].TileOption != nullptr && board_[r].TileOption->enabled();
  }
  PriceWindows& windows = host_.price_windows();
  const market::BoardUpdate update = market::UpdateBoardFromRates(
      rates_, host_.settings().RateSetup, board_state_, shown, windows.five_digit_prices());
  market::PopImportantHandle& important = host_.important();

  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    const market::BoardRowUpdate& u = update.Rows[r];
    const QuoteBoardRow& row = board_[r];
    switch (u.Action) {
      case market::BoardRowAction::kNone:
        continue;
      case market::BoardRowAction::kFirstDisplay:
        SetRowColour(row, market::kFirstDisplayColour);
        SetLabel(row.NameLabel, u.Name);
        SetLabel(row.BidLabel, u.Bid);
        SetLabel(row.HighLabel, u.High);
        SetLabel(row.LowLabel, u.Low);
        break;
      case market::BoardRowAction::kChanged:
        SetLabel(row.BidLabel, u.Bid);
        SetLabel(row.HighLabel, u.High);
        SetLabel(row.LowLabel, u.Low);
        break;
      case market::BoardRowAction::kNoRecord:
        for (kit::Text* label : {row.NameLabel, row.BidLabel, row.HighLabel, row.LowLabel}) SetLabel(label, "");
        continue;
    }
    if (u.PopPrice) windows.SetTexts(r, *u.PopPrice);
    if (u.AlertCurrencyText) important.SetAlertCurrency(r, *u.AlertCurrencyText);
  }

  if (!update.AnyChanged) return;
  QuotesIdle = false;
  for (int r = 0; r < tolvane::kBoardRowCount; ++r)
    if (update.Rows[r].Action == market::BoardRowAction::kChanged) dk::post(main(), WM_BOARD_ROW_CHANGED, r, 0);
  ArmMainTimer(main(), IDT_PRICE_HIGHLIGHT, market::kPriceHighlightMs);
}

void MainView::OnBoardRowChanged(int row) {
  if (row < 0 || row >= tolvane::kBoardRowCount) return;
  const QuoteBoardRow& r = board_[row];
  if (r.BidLabel == nullptr) return;
  const int direction = board_state_[row].Direction;
  if (direction == 1 || direction == -1) {
    r.BidLabel->set_font(2);
    r.BidLabel->set_text_color(0xFFFFFFFF);
    r.BidLabel->set_bk_color(direction == -1 ? kBidFellColour : kBidRoseColour);
    host_.price_windows().SetDirection(row, direction);
  }
  host_.important().SetVoicePriceRow(row, r.NameLabel != nullptr ? r.NameLabel->text() : std::string(),
                                     r.BidLabel->text());
}

void MainView::EndPriceHighlight() {
  dk::kill_timer(main(), IDT_PRICE_HIGHLIGHT);
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    if (!board_state_[r].Changed) continue;
    board_state_[r].Changed = false;
    kit::Text* bid = board_[r].BidLabel;
    if (bid == nullptr) continue;
    bid->set_bk_color(0);
    const int direction = board_state_[r].Direction;
    if (direction == 1 || direction == -1) {
      bid->set_font(0);
      bid->set_text_color(direction == -1 ? kBidFellColour : kBidRoseColour);
    }
  }
}

void MainView::ResetBoardRows() {
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    market::QuoteBoardRowState& state = board_state_[r];
    if (state.Changed && board_[r].BidLabel != nullptr) {
      board_[r].BidLabel->set_bk_color(0);
      board_[r].BidLabel->set_font(0);
    }
    state = {market::kRowNotShown, false};
  }
}

void MainView::SetTile(int row, bool selected) {
  if (row < 0 || row >= tolvane::kBoardRowCount || board_[row].TileOption == nullptr) return;
  board_[row].TileOption->select(selected);
}

}  // namespace tolvane
