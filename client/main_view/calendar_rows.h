// The 100 rows of the economic calendar in the main window (CalendarRow, in
// ListUI1) and in the alert-and-settings window (ImportantRow, in
// Important_List), built hidden; the calendar rendering fills them.
#pragma once

#include <array>
#include <memory>

#include "platform/kit/container.h"
#include "platform/kit/label.h"
#include "platform/kit/option.h"

namespace tolvane {

inline constexpr int kCalendarRows = 100;

struct CalendarRow {
  platform::kit::Container* RowBox = nullptr;
  platform::kit::Text* DateTimeText = nullptr;
  platform::kit::Text* EventText = nullptr;
  platform::kit::Text* ValuesText = nullptr;
  platform::kit::Text* ActualText = nullptr;
  platform::kit::Text* ImportanceText = nullptr;
  platform::kit::Option* AlertOption = nullptr;  // p_AlertBox, user data = row number
  platform::kit::Option* SmsOption = nullptr;    // p_CheckSms, hidden for good
};

struct ImportantRow {
  platform::kit::Container* RowBox = nullptr;
  platform::kit::Text* TimeText = nullptr;
  platform::kit::Text* EventText = nullptr;
  platform::kit::Text* ValuesText = nullptr;
  platform::kit::Text* ImportanceText = nullptr;
};

// Row i, hidden; even rows grey.
std::unique_ptr<platform::kit::Container> BuildCalendarRow(int i, CalendarRow& row);
std::unique_ptr<platform::kit::Container> BuildImportantRow(int i, ImportantRow& row);

}  // namespace tolvane
