/*
 * Checks a value read from config.xml against the settings window's choice list; any value missing
 * from its list is not valid.
 */
#include "client/market/settings.h"

#include "client/market/choice_lists.h"

namespace tolvane::market {

bool IsValidAlertTime(int minutes) { return ChoiceItemOf(kAlertTimeChoices, minutes).has_value(); }
bool IsValidMinuteStep(int minutes) { return ChoiceItemOf(kMinuteStepChoices, minutes).has_value(); }

}  // namespace tolvane::market
