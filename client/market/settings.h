#pragma once
// Everything config.xml holds, with the values in force before the file is
// read (the defaults of the start-up step and of the alert-and-settings
// window).
//
// The windows keep some of these in controls; they apply the model to the
// controls after the read and take it back from them before a save:
//   NewsKey: CheckNews       FinanceKey: CheckFina   VoiceKey: CheckVoice
//   OnlyAlert: ChooseAll selected (else ChooseAlert)
//   VoiceByPoints: ChooseDots selected (else ChooseTime) and ByPoints of all
//     eight voice rows
//   TrainText: the TrainText box
//   RateSetup: also copied into PendingRateSetup after the read

#include <array>
#include <optional>
#include <string>

#include "client/market/alert_entry.h"
#include "client/market/rate_setup.h"

namespace tolvane::market {

struct Settings {
  std::string Ver = "1.0.0";             // installed version, at most kVerMaxBytes
  bool SoftPer = true;                   // service on
  bool NewsKey = false;                  // flash-news option
  bool FinanceKey = false;               // data-release reminder option
  bool OnlyAlert = false;                // also a notice when a reminded release is published
  bool VoiceKey = false;                 // spoken prices
  int AlertTime = 5;                     // minutes before a release: 5, 10 or 30 (else as read)
  bool VoiceByPoints = true;             // VoiceType 1 by points, 0 by time
  int VoicePointStep = 5;                // PerDots: 5, 10, 15 or 20 (else as read; 0 every move)
  int VoiceMinuteStep = 1;               // PerTimes: 1, 3, 5 or 10
  int TrainMinutes = 1;                  // Times: 1, 3, 5 or 10
  std::optional<std::string> TrainText;  // Text; nothing: the skin's text stays
  market::RateSetup RateSetup = DefaultRateSetup();  // config.xml RateSetup
  int AlertCounts = 0;                   // entries in use, 0 to kMaxAlerts
  std::array<AlertEntry, kMaxAlerts> AlertEntries{};
};

// Whether a value read from the file is one the settings window can produce.
bool IsValidAlertTime(int minutes);      // 5, 10, 30
bool IsValidMinuteStep(int minutes);     // 1, 3, 5, 10 (PerTimes and Times)

}  // namespace tolvane::market
