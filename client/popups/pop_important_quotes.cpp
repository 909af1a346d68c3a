// The alert-and-settings window's part in the quotes: symbol display names,
// the voice-price rows' Live, the terminal choice, the board choices while
// a terminal supplies the board, and the speech thread's preview buttons.
#include "client/market/symbol_names.h"
#include "client/popups/pop_important.h"

namespace tolvane::market {

namespace kit = platform::kit;

namespace {

// The two captions of the preview buttons: the preview caption is shown when idle, the wait
// caption while the speech thread is busy.
constexpr std::string_view kPreviewText = "试听";
constexpr std::string_view kWaitText = "请等待...";

}  // namespace

// Name and Whole are always overwritten, but Decimals and Part keep their previous values when the
// lookup has none. For example, a lookup giving 5 decimals followed by one giving none leaves
// SymbolDecimals at 5.
void PopImportant::SymbolDisplayName(std::string_view symbol) {
  const SymbolName n = LookUpSymbolName(symbol);
  records_.SymbolNameText = n.Name;
  records_.SymbolNameWhole = n.Whole;
  if (n.Decimals) records_.SymbolDecimals = *n.Decimals;
  if (n.Part) records_.SymbolNamePart = *n.Part;
}

void PopImportant::SetVoiceRowLive(int row, bool live) {
  // Rows outside 0 to kBoardRowCount-1, for example -1 or kBoardRowCount itself, are ignored.
  if (row < 0 || row >= kBoardRowCount) return;
  records_.VoiceRows[static_cast<std::size_t>(row)].Live = live;
}

// Items past the end of titles are hidden rather than removed, and titles past the end of the
// items are dropped. For example, three titles over five items fill items 0 to 2 and hide items 3
// and 4.
void PopImportant::ShowTerminals(const std::vector<std::string>& titles) {
  for (std::size_t k = 0; k < c_.TerminalItems.size(); ++k) {
    kit::ListLabelElement* item = c_.TerminalItems[k];
    if (item == nullptr) continue;
    item->set_visible(k < titles.size());
    if (k < titles.size()) item->set_text(titles[k]);
  }
}

bool PopImportant::TerminalChoiceEnabled() const {
  return c_.Select_Mt4 != nullptr && c_.Select_Mt4->enabled();
}

void PopImportant::EnableTerminalChoice(bool enabled) {
  if (c_.Select_Mt4 != nullptr) c_.Select_Mt4->set_enabled(enabled);
}

void PopImportant::SelectTerminal(int index) {
  if (c_.Select_Mt4 != nullptr) c_.Select_Mt4->select_item(index);
}

void PopImportant::LockBoardChoices(const std::array<std::string, kBoardRowCount>& names) {
  for (std::size_t r = 0; r < c_.Currency_.size(); ++r) {
    kit::Combo* list = c_.Currency_[r];
    // Rows with no combo or no first item are skipped and stay as they were.
    if (list == nullptr || c_.BoardChoiceItems[r][0] == nullptr) continue;
    // The row's symbol is written into item 0 and selected, then the combo is disabled, so the
    // user cannot change the row while a terminal supplies it.
    c_.BoardChoiceItems[r][0]->set_text(names[r]);
    list->select_item(0);
    list->set_enabled(false);
  }
}

// Undoes LockBoardChoices in two passes. The first pass gives every item 0 its SymbolList[0] text
// back and re-enables the combo. The second pass has each row select the index of its name in
// SymbolList; for example, names[2] == SymbolList[3] selects item 3 in Currency_[2]. A row whose
// name matches no symbol keeps its current selection.
void PopImportant::UnlockBoardChoices(const std::array<std::string, kBoardRowCount>& names) {
  for (std::size_t r = 0; r < c_.Currency_.size(); ++r) {
    if (c_.Currency_[r] == nullptr) continue;
    // The first item gets its own symbol back before the selections below.
    if (c_.BoardChoiceItems[r][0] != nullptr) c_.BoardChoiceItems[r][0]->set_text(SymbolList[0]);
    c_.Currency_[r]->set_enabled(true);
  }
  for (std::size_t j = 0; j < kSymbolCount; ++j)
    for (std::size_t r = 0; r < c_.Currency_.size(); ++r)
      if (c_.Currency_[r] != nullptr && names[r] == SymbolList[j])
        c_.Currency_[r]->select_item(static_cast<int>(j));
}

// While waiting, the button is disabled and shows the wait caption; otherwise it is enabled with
// the preview caption.
void PopImportant::SetVoicePreviewWaiting(bool waiting) {
  if (c_.ButtonVoice_Apply == nullptr) return;
  c_.ButtonVoice_Apply->set_enabled(!waiting);
  c_.ButtonVoice_Apply->set_text(waiting ? kWaitText : kPreviewText);
}

void PopImportant::EndTrainingPreview() {
  // The flag is cleared before the control check, so the records are correct even when the button
  // is missing.
  records_.TrainPreviewActive = false;
  if (c_.ButtonTrain_Apply == nullptr) return;
  c_.ButtonTrain_Apply->set_enabled(true);
  c_.ButtonTrain_Apply->set_text(kPreviewText);
}

}  // namespace tolvane::market
