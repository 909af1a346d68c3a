/*
 * Wires the VoicePrice page's controls to handlers that read and write the shared window records:
 * per-row symbol lists and speak switches, the point and minute steps, the points-or-time mode and
 * the three buttons. Symbol choices collect in PendingRateSetup, and only Apply copies them into
 * the settings, resets the board rows and asks the main window to read rates again. OpenPage sets
 * the lists from the stored state when the page opens.
 */
#include "client/popups/voice_settings_tab.h"

#include "client/market/board_choice.h"
#include "client/market/choice_lists.h"
#include "client/market/symbol_list.h"
#include "client/base/file_ids.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// The voice-price row starts again as before its first price.
const std::string kNoPrice = "0";

// A value with no item in the choice list leaves the combo's selection as it was.
void SelectChoice(kit::Combo* list, ChoiceList choices, int value) {
  if (const std::optional<int> item = ChoiceItemOf(choices, value)) list->select_item(*item);
}

}  // namespace

VoiceSettingsTab::VoiceSettingsTab(PopImportantInstance& important, const EditorLinks& links)
    : ImportantTab(important, links) {
  // Control names count rows from 1 while the records index them from 0, so row r answers to
  // Currency_(r+1) and CheckV(r+1).
  On(kit::kNotifyClick, "VoicePrice", [this](PopImportant& w, kit::Notification&) { OpenPage(w); });
  for (int r = 0; r < kBoardRowCount; ++r) {
    const std::string n = std::to_string(r + 1);
    On(kit::kNotifyItemSelect, "Currency_" + n,
       [this, r](PopImportant& w, kit::Notification&) { OnBoardChoice(w, r); });
    // The click comes before the option toggles: its new state is the
    // opposite of the one it shows.
    On(kit::kNotifyClick, "CheckV" + n, [r](PopImportant& w, kit::Notification&) {
      const bool on = !w.records().VoiceRows[static_cast<std::size_t>(r)].VoiceOption->selected();
      // The main window gets the row as an offset from kVoiceKeyFirst (row 2 sends kVoiceKeyFirst
      // + 2) and the new state as the parameter.
      dk::send(w.links().main_window, WM_MAIN_COMMAND, command::kVoiceKeyFirst + static_cast<dk::WParam>(r),
               on);
    });
  }
  On(kit::kNotifyItemSelect, "PerDots", [](PopImportant& w, kit::Notification&) {
    // Text that maps to no choice leaves the stored step unchanged.
    if (auto points = ChoiceValue(kPointStepChoices, w.controls().PerDots->text()))
      w.records().VoicePointStep = *points;
  });
  On(kit::kNotifyItemSelect, "PerTimes", [](PopImportant& w, kit::Notification&) {
    if (auto minutes = ChoiceValue(kMinuteStepChoices, w.controls().PerTimes->text()))
      w.records().VoiceMinuteStep = *minutes;
  });
  On(kit::kNotifyClick, "ChooseDots", [this](PopImportant& w, kit::Notification&) {
    // As with CheckV, the handler sees the state before the click, so only a click on the option
    // not yet chosen switches every row's mode.
    if (!w.controls().ChooseDots->selected()) ChooseMode(w, true);
  });
  On(kit::kNotifyClick, "ChooseTime", [this](PopImportant& w, kit::Notification&) {
    if (!w.controls().ChooseTime->selected()) ChooseMode(w, false);
  });
  On(kit::kNotifyClick, "ButtonVoice_Ok", [this](PopImportant& w, kit::Notification&) { Apply(w); });
  On(kit::kNotifyClick, "ButtonVoice_Cancle", [](PopImportant& w, kit::Notification&) { Hide(w); });
  On(kit::kNotifyClick, "ButtonVoice_Apply", [this](PopImportant& w, kit::Notification&) { Preview(w); });
}

void VoiceSettingsTab::OpenPage(PopImportant& w) {
  const PopImportantControls& c = w.controls();
  PopImportantRecords& r = w.records();
  SelectChoice(c.PerDots, kPointStepChoices, r.VoicePointStep);
  SelectChoice(c.PerTimes, kMinuteStepChoices, r.VoiceMinuteStep);
  // A list that is still disabled still shows a terminal symbol in its first item, so the lists
  // are enabled and that item restored before anything is selected.
  if (!Mt4Attached()) {
    if (!c.Currency_[0]->enabled()) {
      for (int k = 0; k < kBoardRowCount; ++k) {
        c.Currency_[static_cast<std::size_t>(k)]->set_enabled(true);
        // The first item showed a terminal's symbol.
        c.BoardChoiceItems[static_cast<std::size_t>(k)][0]->set_text(SymbolList[0]);
      }
    }
    // Item s of each list is taken to be SymbolList[s]: a row whose board name equals symbol s
    // selects item s, and a name found nowhere leaves its list as it was.
    for (std::size_t s = 0; s < kSymbolCount; ++s)
      for (int k = 0; k < kBoardRowCount; ++k)
        if (BoardName(k) == SymbolList[s])
          c.Currency_[static_cast<std::size_t>(k)]->select_item(static_cast<int>(s));
  } else {
    // With a terminal, each row's first item is overwritten with its board symbol, selected and
    // locked.
    for (int k = 0; k < kBoardRowCount; ++k) {
      kit::Combo* list = c.Currency_[static_cast<std::size_t>(k)];
      c.BoardChoiceItems[static_cast<std::size_t>(k)][0]->set_text(BoardName(k));
      list->select_item(0);
      list->set_enabled(false);
    }
  }
  (r.VoiceRows[0].ByPoints ? c.ChooseDots : c.ChooseTime)->select(true);
}

void VoiceSettingsTab::OnBoardChoice(PopImportant& w, int row) {
  // Text that is not a known symbol keeps the row's earlier pending choice.
  if (const std::optional<std::size_t> s =
          SymbolIndex(w.controls().Currency_[static_cast<std::size_t>(row)]->text()))
    w.records().PendingRateSetup[static_cast<std::size_t>(row)] = static_cast<int>(*s);
}

void VoiceSettingsTab::ChooseMode(PopImportant& w, bool by_points) {
  for (VoicePriceRow& row : w.records().VoiceRows) row.ByPoints = by_points;
}

void VoiceSettingsTab::Apply(PopImportant& w) {
  // With a terminal attached the page cannot change symbols, so Apply only hides it.
  if (!Mt4Attached()) {
    PopImportantRecords& r = w.records();
    const std::vector<int> repeated = DuplicateBoardRows(r.PendingRateSetup);
    for (std::size_t i = 0; i < repeated.size(); ++i)
      ShowBox(w, {"货币名称有重复，请重新选择！", "出错！", false});
    // A repeat returns before hiding, so the page stays open for another choice and the settings
    // stay untouched.
    if (!repeated.empty()) return;
    Settings* settings = w.links().settings;
    const RateSetup chosen = r.PendingRateSetup;
    if (settings != nullptr) {
      // A row with another symbol must not compare the new price with the
      // old symbol's: its spoken prices start from the new one.
      for (int k : ChangedBoardRows(settings->RateSetup, chosen)) {
        VoicePriceRow& row = r.VoiceRows[static_cast<std::size_t>(k)];
        row.BasePrice = kNoPrice;
        row.Live = false;
      }
      // The changed rows must be found against the old setup, so the settings are overwritten only
      // after the loop.
      settings->RateSetup = chosen;
    }
    // These run even when there are no settings, so the board still rebuilds its rows and rereads
    // rates.
    if (links_.reset_board_rows) links_.reset_board_rows();
    dk::send(w.links().main_window, WM_MAIN_ACTION, kReadRates, 0);
  }
  Hide(w);
}

void VoiceSettingsTab::Preview(PopImportant& w) {
  const PopImportantControls& c = w.controls();
  // Without a speech-thread link the messages are posted to thread id 0.
  const dk::ThreadId speech = links_.speech_thread ? links_.speech_thread() : 0;
  for (int k = 0; k < kBoardRowCount; ++k) {
    VoicePriceRow& row = w.records().VoiceRows[static_cast<std::size_t>(k)];
    const std::string symbol = c.Currency_[static_cast<std::size_t>(k)]->text();
    row.DisplayName = links_.display_name ? links_.display_name(symbol) : symbol;
    std::string price = BoardBid(w, k);
    // A bid such as ".85" is spoken as "0.85".
    if (price.starts_with('.')) price.insert(0, 1, '0');
    // With the name switched on the text reads like "name,0.85"; DisplayName and SpokenText are
    // stored even for rows that are not spoken.
    row.SpokenText = row.NameOption->selected() ? row.DisplayName + "," + price : price;
    if (row.VoiceOption->selected())
      dk::post_thread(speech, TM_SPEAK_VOICE_ROW, 0, k, dk::Payload::from_text(row.SpokenText));
  }
}

}  // namespace tolvane::market
