#pragma once
// The rows of the alert list: a 420 x 18 box holding the delete link, the
// modify link and the row text, each with markup on and the row index as
// its user data.

#include <string_view>

#include "client/popups/pop_important_records.h"
#include "platform/kit/list.h"

namespace tolvane::market {

// Where the links stand: rows read from the settings file, or added in the
// editor.
enum class AlertRowPlacement { kFromFile, kFromEditor };

// Adds the row of entry `index` at the end of the list.
AlertRow AddAlertRow(platform::kit::List& list, int index, std::string_view line, AlertRowPlacement placement);

}  // namespace tolvane::market
