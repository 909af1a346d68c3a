/*
 * Wires the TradeAlert page's controls to handlers and keeps three things in step: the first
 * AlertCounts entries of AlertEntries, the rows in AlertRows (one per entry, same index) and the
 * edit state (AlertEditing on the records, Editing on one entry, EditedAlert for the highlighted
 * row). CheckAlertAdd and FillAlertEntry decide what an entry holds; this code shows their boxes
 * and applies the result. Row handlers find their row through RowIndexOf on the sending control,
 * so a row's place in the list must stay equal to its index. A box runs its own loop, so state
 * read before a box is checked again after it.
 */
#include "client/popups/alert_editor_tab.h"

#include "client/market/alert_text.h"
#include "client/market/choice_lists.h"
#include "client/popups/alert_rows.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// Background of a row that is selected or open for modification; kRowSaved is set when a
// modification is saved, kRowPlain when another row is selected instead.
constexpr kit::Color kRowHighlighted = 0xFFCCCCCC;
constexpr kit::Color kRowPlain = 0;
constexpr kit::Color kRowSaved = 0xFFFFFFFF;
// The modify link's text while its row is closed; kSaveLink replaces it, in red, while that row is
// open.
constexpr std::string_view kModifyLink = "<a>修改</a>";
constexpr std::string_view kSaveLink = "<a><c #ff0000>保存</c></a>";
constexpr std::string_view kNotice = "提醒";
constexpr EditorBox kSaveFirst{"请保存修改后再试！", "错误", true};
// The alert rows' controls, made as the rows are added.
constexpr Router::ControlOrigin kRow = Router::ControlOrigin::kMadeAtRunTime;

}  // namespace

// The row handlers are marked kRow because AddAlertRow makes those controls as rows are added; the
// other handlers are on the window's fixed controls.
AlertEditorTab::AlertEditorTab(PopImportantInstance& important, const EditorLinks& links)
    : ImportantTab(important, links) {
  On(kit::kNotifyClick, "TradeAlert", [this](PopImportant& w, kit::Notification&) { OpenPage(w); });
  On(kit::kNotifyItemSelect, "Currency", [this](PopImportant& w, kit::Notification&) { OnCurrency(w); });
  On(kit::kNotifyItemSelect, "WaveName", [this](PopImportant& w, kit::Notification&) { OnSound(w); });
  On(kit::kNotifyClick, "Button_New", [this](PopImportant& w, kit::Notification&) { Add(w); });
  On(
      kit::kNotifySetFocus, "p_Line", [this](PopImportant& w, kit::Notification& n) { Select(w, n.sender); },
      kRow);
  On(
      kit::kNotifyClick, "p_Modify", [this](PopImportant& w, kit::Notification& n) { Modify(w, n.sender); },
      kRow);
  On(
      kit::kNotifyClick, "p_Delete",
      [this](PopImportant& w, kit::Notification& n) { DeleteOne(w, n.sender); }, kRow);
  On(kit::kNotifyClick, "Button_Del", [this](PopImportant& w, kit::Notification&) { DeleteAll(w); });
  On(kit::kNotifyClick, "Button_Clear", [this](PopImportant& w, kit::Notification&) { ClearCounts(w); });
  On(kit::kNotifyClick, "Button_Ok", [this](PopImportant& w, kit::Notification&) { Close(w); });
}

// The sound comes from the records, where OnSound and Load keep it, not from the WaveName text.
AlertEditorFields AlertEditorTab::Fields(const PopImportant& w) const {
  const PopImportantControls& c = w.controls();
  return {c.Currency->text(),         c.TagPrice->text(),           c.Times->text(),
          c.Alert_Content->text(),    w.records().AlertSoundChoice, c.Check_Voice->selected(),
          c.Check_Notify->selected(), c.Check_Sms->selected()};
}

// Name and bid of every board row, used to find a currency's row and its current price.
BoardQuotes AlertEditorTab::Board(const PopImportant& w) const {
  BoardQuotes board;
  for (int r = 0; r < kBoardRowCount; ++r)
    board[static_cast<std::size_t>(r)] = {BoardName(r), BoardBid(w, r)};
  return board;
}

void AlertEditorTab::OpenPage(PopImportant& w) {
  // An open edit keeps what the editor shows.
  if (w.records().AlertEditing) return;
  w.controls().Currency->select_item(0);
  w.ShowTargetPrice(BoardBid(w, 0));
}

void AlertEditorTab::OnCurrency(PopImportant& w) {
  const PopImportantControls& c = w.controls();
  // A currency text that matches no board row leaves the target price and plan as they are.
  const std::optional<int> row = BoardRowOf(c.Currency->text(), Board(w));
  if (!row) return;
  w.ShowTargetPrice(BoardBid(w, *row));
  // A change of currency also resets the plan text to the empty plan.
  c.Alert_Content->set_text(kEmptyPlanText);
}

void AlertEditorTab::OnSound(PopImportant& w) {
  // A WaveName text not in kAlertSoundChoices keeps the previous sound.
  if (const std::optional<int> sound = ChoiceValue(kAlertSoundChoices, w.controls().WaveName->text()))
    w.records().AlertSoundChoice = *sound;
}

void AlertEditorTab::Add(PopImportant& w) {
  PopImportantRecords& r = w.records();
  const AlertAddCheck check =
      CheckAlertAdd(Fields(w), r.AlertEntries, r.AlertCounts, r.AlertEditing, Board(w), links_.display_name);
  // Every box of the check is shown, also when an entry comes with them.
  for (const EditorBox& box : check.Boxes) ShowBox(w, box);
  // Nothing is added without an entry or once kMaxAlerts are stored; the new alert takes the first
  // free index, AlertCounts.
  if (!check.Entry || r.AlertCounts >= kMaxAlerts) return;
  const int i = r.AlertCounts;
  AlertEntry& entry = r.AlertEntries[static_cast<std::size_t>(i)];
  entry = *check.Entry;
  // Index i becomes the user data of the row's controls, which is how RowIndexOf finds the row
  // later; the count grows only after the entry and the row are in place.
  r.AlertRows[static_cast<std::size_t>(i)] =
      AddAlertRow(*w.controls().Alert_List, i, AlertLineText(entry), AlertRowPlacement::kFromEditor);
  ++r.AlertCounts;
}

void AlertEditorTab::Load(PopImportant& w, int i) {
  const PopImportantControls& c = w.controls();
  PopImportantRecords& r = w.records();
  // A copy: the selections below run their own handlers.
  const AlertEntry e = r.AlertEntries[static_cast<std::size_t>(i)];
  c.Check_Notify->select(e.Notify);
  c.Check_Voice->select(e.Voice);
  c.Check_Sms->select(e.Sms);
  r.AlertSoundChoice = e.SoundType;
  // A sound value with no list item leaves WaveName on its item, while the records still take the
  // entry's value.
  if (const std::optional<int> item = ChoiceItemOf(kAlertSoundChoices, e.SoundType))
    c.WaveName->select_item(*item);
  c.Times->set_text(std::to_string(e.Num));
  // Exact text match; when the entry's symbol is not among the items, Currency keeps its
  // selection.
  for (int k = 0; k < c.Currency->count(); ++k) {
    if (c.Currency->item(k)->text() == e.Rats) {
      c.Currency->select_item(k);
      break;
    }
  }
  // After the currency, whose own handler writes these two.
  w.ShowTargetPrice(e.Price);
  c.Alert_Content->set_text(e.Plan);
}

void AlertEditorTab::Select(PopImportant& w, const kit::Control* sender) {
  PopImportantRecords& r = w.records();
  if (r.AlertEditing) {
    ShowBox(w, {"请先保存正在修改的提醒！", "错误", true});
    return;
  }
  const std::optional<int> i = RowIndexOf(sender, r.AlertCounts);
  if (!i) return;
  // Selecting the highlighted row again only reloads it; otherwise the new row is highlighted and
  // the old one, if still within the count, goes back to plain.
  if (r.EditedAlert != *i) {
    r.AlertRows[static_cast<std::size_t>(*i)].Box->set_bk_color(kRowHighlighted);
    if (r.EditedAlert >= 0 && r.EditedAlert < r.AlertCounts)
      r.AlertRows[static_cast<std::size_t>(r.EditedAlert)].Box->set_bk_color(kRowPlain);
    r.EditedAlert = *i;
  }
  Load(w, *i);
}

void AlertEditorTab::Modify(PopImportant& w, const kit::Control* sender) {
  PopImportantRecords& r = w.records();
  const PopImportantControls& c = w.controls();
  const std::optional<int> i = RowIndexOf(sender, r.AlertCounts);
  if (!i) return;
  AlertEntry& entry = r.AlertEntries[static_cast<std::size_t>(*i)];
  const AlertRow& row = r.AlertRows[static_cast<std::size_t>(*i)];
  // Three cases: with no row open this one is opened, with this row open it is saved, with another
  // row open the press is refused.
  if (!r.AlertEditing) {
    row.Box->set_bk_color(kRowHighlighted);
    r.AlertEditing = true;
    entry.Editing = true;
    row.Modify->set_text(kSaveLink);
    c.TagPrice->set_focus();
    Load(w, *i);
  } else if (entry.Editing) {
    row.Box->set_bk_color(kRowSaved);
    entry.Editing = false;
    r.AlertEditing = false;
    row.Modify->set_text(kModifyLink);
    // A save runs no checks; the way follows the price at this moment.
    const AlertEditorFields fields = Fields(w);
    FillAlertEntry(entry, fields, CurrentPriceOf(fields.Currency, Board(w)).Price, links_.display_name);
    row.Line->set_text(AlertLineText(entry));
  } else {
    ShowBox(w, kSaveFirst);
  }
  // Focus returns to the list in all three cases.
  c.Alert_List->set_focus();
}

void AlertEditorTab::DeleteOne(PopImportant& w, const kit::Control* sender) {
  PopImportantRecords& r = w.records();
  kit::List* list = w.controls().Alert_List;
  const std::optional<int> i = RowIndexOf(sender, r.AlertCounts);
  if (!i) return;
  if (r.AlertEditing) {
    ShowBox(w, kSaveFirst);
    list->set_focus();
    return;
  }
  const int answer = ShowBox(w, {"请确定要删除这条提醒吗？", kNotice, false}, dk::BoxButtons::ok_cancel);
  // The box's loop went on meanwhile: the alert must still be there.
  if (answer != dk::IDOK || *i >= r.AlertCounts || r.AlertEditing) {
    list->set_focus();
    return;
  }
  // Entries after i move up one; rather than removing row i, each later row takes the text of the
  // row below it and the last box is dropped, so every remaining row keeps user data equal to its
  // place. Example: with 3 alerts and i 0, rows 0 and 1 take the texts of rows 1 and 2, and row
  // 2's box is removed.
  const int count = r.AlertCounts;
  RemoveAlertEntry(r.AlertEntries, count, *i);
  for (int k = *i; k < count - 1; ++k)
    r.AlertRows[static_cast<std::size_t>(k)].Line->set_text(
        r.AlertRows[static_cast<std::size_t>(k + 1)].Line->text());
  DropFromFiredQueue(r.FiredQueue, r.FiredCount, r.LastFiredCount, *i);
  r.AlertCounts = count - 1;
  AlertRow& last = r.AlertRows[static_cast<std::size_t>(r.AlertCounts)];
  list->remove(last.Box);  // destroyed once the click is handled
  // The record is reset so it keeps no pointer to the removed box.
  last = {};
  list->set_focus();
}

void AlertEditorTab::DeleteAll(PopImportant& w) {
  PopImportantRecords& r = w.records();
  // Beeps on every press, before any check.
  dk::beep(0xFFFFFFFF);
  if (r.AlertCounts == 0) {
    ShowBox(w, {"当前没有任何交易提醒！", kNotice, false});
    return;
  }
  if (ShowBox(w, {"请确定要删除全部提醒吗？", kNotice, false}, dk::BoxButtons::ok_cancel) != dk::IDOK) return;
  // Only the counts are reset: the entries and the fired queue keep their contents, but with the
  // counts at 0 the list and the queue are empty.
  w.controls().Alert_List->remove_all();
  r.AlertRows = {};
  r.AlertEditing = false;
  r.AlertCounts = 0;
  r.LastFiredCount = 0;
  r.FiredCount = 0;  // nothing left to report
}

void AlertEditorTab::ClearCounts(PopImportant& w) {
  PopImportantRecords& r = w.records();
  // With no alert in the last report there is nothing to clear, and only the box is shown.
  if (r.LastFiredCount <= 0) {
    ShowBox(w, {"当前没有正在提醒的报警！", kNotice, true});
    return;
  }
  // Each alert of the last report gets Num 0 and its line rewritten in the report form.
  for (int i : AlertsOfLastReport(r.FiredQueue, r.LastFiredCount, r.AlertCounts)) {
    AlertEntry& entry = r.AlertEntries[static_cast<std::size_t>(i)];
    entry.Num = 0;
    r.AlertRows[static_cast<std::size_t>(i)].Line->set_text(AlertReportLineText(entry));
  }
  // A second press after this finds no report and shows the box above.
  r.LastFiredCount = 0;
  ShowBox(w, {"当前报警计数已清零！", kNotice, true});
}

void AlertEditorTab::Close(PopImportant& w) {
  // Hiding is refused while a modification is open.
  if (w.records().AlertEditing) {
    ShowBox(w, {"请保存后再退出！", kNotice, true});
    return;
  }
  Hide(w);
}

}  // namespace tolvane::market
