#pragma once
// The records the alert-and-settings window owns, apart from its controls:
// the ten price alerts with their list rows, the eight spoken-price rows, the
// board choices not yet applied, the training lines and the counters of the
// alert check and the voice-price scheduler, with their start values.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/alert_entry.h"
#include "client/market/rate_setup.h"
#include "client/market/voice_price_scheduler.h"
#include "platform/kit/container.h"
#include "platform/kit/label.h"
#include "platform/kit/option.h"

namespace tolvane::market {

// One spoken-price row, bound to the quote-board row of the same index: the
// scheduler's part and the row's two options.
struct VoicePriceRow : VoiceRowState {
  platform::kit::Option* VoiceOption = nullptr;  // CheckV1 ... CheckV8
  platform::kit::Option* NameOption = nullptr;   // CheckName1 ... CheckName8
};

// The controls of one row of Alert_List.
struct AlertRow {
  platform::kit::Control* Modify = nullptr;    // p_Modify
  platform::kit::Control* Delete = nullptr;    // p_Delete
  platform::kit::Container* Box = nullptr;     // the row's container
  platform::kit::Control* Line = nullptr;      // p_Line
  bool exists() const { return Box != nullptr; }
};

struct PopImportantRecords {
  std::array<VoicePriceRow, kBoardRowCount> VoiceRows{};
  RateSetup PendingRateSetup = DefaultRateSetup();
  std::vector<std::string> TrainingLines;
  int VoicePointStep = 5;
  int VoiceMinuteStep = 1;
  int AlertCounts = 0;
  std::string TrainTextCopy;
  int TrainMode = 2;  // 1 playing, 2 stopped
  int TrainMinutes = 1;
  int TrainLineCount = 0;
  std::array<AlertEntry, kMaxAlerts> AlertEntries{};
  std::array<AlertRow, kMaxAlerts> AlertRows{};
  int TrainLineIndex = 0;
  bool TrainPreviewActive = false;
  // SymbolDisplayName's results: the name, the decimals (kept from the
  // previous lookup for codes without their own), whether one part named
  // the whole symbol, and the last part or code looked up.
  std::string SymbolNameText;
  bool SymbolNameWhole = false;
  std::string_view SymbolNamePart;
  int AlertSoundChoice = 1;
  int FiredCount = 0;
  int LastFiredCount = 0;
  int SymbolDecimals = 4;
  int EditedAlert = -1;
  int VoiceTick = 0;
  bool AlertEditing = false;
  int AlertTick = 0;
  std::array<int, kMaxAlerts> FiredQueue{};
  int DeleteIndex = 0;
  bool AutostartPresent = false;  // the autostart entry was there at the last query
};

}  // namespace tolvane::market
