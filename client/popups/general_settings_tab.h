#pragma once
// The SystemSetup page of the alert-and-settings window: the flash-news,
// calendar-reminder and spoken-price options, the reminder kind and lead
// time, the trading terminal's list and autostart (Bootallow).
//
// - The options write the settings model at once; the rest of the client
//   reads them there.
// - Opening the page refreshes only the terminal list (enabled and on the
//   attached terminal only while one is attached), the lead time and
//   Bootallow, from a fresh look at the autostart entry.
// - ButtonSetup_Ok writes the entry when Bootallow was ticked and it was
//   absent at that look, removes it when unticked and present, and hides
//   the window. Failures show their box ("提示"); a removal that could not
//   even open the folder while the entry is still there is one too.
// (Choosing a terminal in Select_Mt4 belongs to the terminal bridge.)

#include "client/popups/important_tab.h"

namespace tolvane::market {

class GeneralSettingsTab : public ImportantTab {
 public:
  GeneralSettingsTab(PopImportantInstance& important, const EditorLinks& links);

 private:
  // The autostart operations: the query sets AutostartPresent (kept when the
  // entry can't be looked at); set and delete leave it.
  void QueryAutostart(PopImportant& w) const;
  void SetAutostart(PopImportant& w) const;
  void DeleteAutostart(PopImportant& w) const;
  void OpenPage(PopImportant& w) const;
  void Apply(PopImportant& w) const;
  // A click on an on/off option writes the state it is about to take.
  void OnOption(std::string_view name, bool Settings::*setting);
};

}  // namespace tolvane::market
