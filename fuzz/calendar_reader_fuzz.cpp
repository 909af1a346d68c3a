// Fuzzes the calendar reader: any bytes as temp/Calendar.xml, read as a
// full load and then as an update load into tables that already hold a day.
// The reader must neither crash nor leave the counts outside the tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/market/calendar_reader.h"
#include "platform/xml/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvane::market;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto document = platform::xml::Document::parse(bytes, "Calendar.xml");
  if (!document) return 0;

  CalendarDays days{};
  days[0].dataCount = 3;
  days[0].dataEvents[2].event = "美国零售销售";
  days[0].dataEvents[2].alertState = kReminderSent;
  const std::int64_t now = 1'797'000'000;
  for (bool full : {true, false}) {
    bool flag = full;
    ReadCalendarDocument(*document, days, {now, true, flag});
    const CalendarDay& day = days[0];
    if (day.dataCount < 0 || day.dataCount > tolvane::kMaxDataEvents || day.financeCount < 0 ||
        day.financeCount > kMaxFinanceEvents)
      std::abort();
  }
  return 0;
}
