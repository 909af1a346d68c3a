// config.xml: read with the start-up read (settings, SoftPath fix-up,
// alerts), then written by the exit save and read back; the second read
// must give what the first one did.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/formats/config_layout.h"
#include "client/market/config_reader.h"
#include "client/market/config_writer.h"
#include "platform/xml/document.h"

namespace market = tolvane::market;

namespace {

bool SameAlert(const market::AlertEntry& a, const market::AlertEntry& b) {
  return a.Rats == b.Rats && a.Price == b.Price && a.Alerted == b.Alerted && a.SoundType == b.SoundType &&
         a.Voice == b.Voice && a.Num == b.Num && a.Way == b.Way && a.Notify == b.Notify && a.Sms == b.Sms &&
         a.Plan == b.Plan;
}

bool SameSettings(const market::Settings& a, const market::Settings& b) {
  if (a.Ver != b.Ver || a.SoftPer != b.SoftPer || a.NewsKey != b.NewsKey || a.FinanceKey != b.FinanceKey ||
      a.OnlyAlert != b.OnlyAlert || a.VoiceKey != b.VoiceKey || a.VoiceByPoints != b.VoiceByPoints ||
      a.VoicePointStep != b.VoicePointStep || a.VoiceMinuteStep != b.VoiceMinuteStep ||
      a.TrainMinutes != b.TrainMinutes || a.TrainText.value_or("") != b.TrainText.value_or("") ||
      a.RateSetup != b.RateSetup || a.AlertCounts != b.AlertCounts)
    return false;
  // An alert time the window cannot offer is written without text.
  if (market::IsValidAlertTime(a.AlertTime) && a.AlertTime != b.AlertTime) return false;
  for (int i = 0; i < a.AlertCounts; ++i)
    if (!SameAlert(a.AlertEntries[i], b.AlertEntries[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto document = platform::xml::Document::parse(bytes, "config.xml");
  if (!document) return 0;
  const std::filesystem::path folder = "/opt/tolvane";
  market::Settings first;
  market::ReadConfigDocument(*document, market::SoftPathText(folder), first);
  // The fixed-up document saves and loads again.
  if (!document->serialize()) std::abort();

  const auto saved = market::BuildConfigDocument(first, folder).serialize();
  if (!saved) std::abort();
  auto reloaded = platform::xml::Document::parse(*saved, "config.xml");
  if (!reloaded) std::abort();
  market::Settings second;
  const market::ConfigReadResult again =
      market::ReadConfigDocument(*reloaded, market::SoftPathText(folder), second);
  if (again.SoftPathRewritten || !SameSettings(first, second)) std::abort();
  return 0;
}
