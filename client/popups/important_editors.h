#pragma once
// The editors of the alert-and-settings window, one per tab: the price
// alerts, the board and voice prices, the general settings with autostart,
// the trade-master requests and the training text. Made once, before the
// window, they register with its router and live as long as it does.

#include <memory>

#include "client/popups/alert_editor_tab.h"
#include "client/popups/general_settings_tab.h"
#include "client/popups/trade_master_tab.h"
#include "client/popups/training_tab.h"
#include "client/popups/voice_settings_tab.h"

namespace tolvane::market {

class ImportantEditors {
 public:
  ImportantEditors(PopImportantInstance& important, EditorLinks links)
      : links_(std::move(links)),
        alerts_(important, links_),
        voice_(important, links_),
        general_(important, links_),
        trade_masters_(important, links_),
        training_(important, links_) {}

 private:
  EditorLinks links_;
  AlertEditorTab alerts_;
  VoiceSettingsTab voice_;
  GeneralSettingsTab general_;
  TradeMasterTab trade_masters_;
  TrainingTab training_;
};

}  // namespace tolvane::market
