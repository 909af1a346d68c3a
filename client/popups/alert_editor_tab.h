#pragma once
// The TradeAlert page of the alert-and-settings window: the editor of the
// price alerts (Currency, TagPrice, Times, WaveName, the Check_ options,
// Alert_Content) and the list Alert_List, one row per alert with its
// modify and delete links. The rules are AlertEditor's (alert_editor.h);
// this tab reads the controls, shows the boxes and keeps the rows in step
// with the entries.
//
// - Opening the page puts the editor on the first board row (its symbol
//   and bid), unless an edit is open: that edit is kept.
// - A row is selected by a press on its text, opened for a modification by
//   its modify link and saved by the same link ("保存"); while a row is
//   open, adding, selecting, deleting one alert, opening another row and
//   closing are refused.
// - Deleting moves the later alerts up; deleting all also empties the
//   fired queue, so the alert check reports no alert that is gone.
// - Clearing the counts sets Num 0 on the alerts of the last report.

#include "client/popups/important_tab.h"

namespace tolvane::market {

class AlertEditorTab : public ImportantTab {
 public:
  AlertEditorTab(PopImportantInstance& important, const EditorLinks& links);

 private:
  void OpenPage(PopImportant& w);
  void OnCurrency(PopImportant& w);
  void OnSound(PopImportant& w);
  void Add(PopImportant& w);
  void Select(PopImportant& w, const platform::kit::Control* sender);
  void Modify(PopImportant& w, const platform::kit::Control* sender);
  void DeleteOne(PopImportant& w, const platform::kit::Control* sender);
  void DeleteAll(PopImportant& w);
  void ClearCounts(PopImportant& w);
  void Close(PopImportant& w);

  // The editor shows entry i.
  void Load(PopImportant& w, int i);
  AlertEditorFields Fields(const PopImportant& w) const;
  BoardQuotes Board(const PopImportant& w) const;
};

}  // namespace tolvane::market
