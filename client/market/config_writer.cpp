/*
 * Builds the whole config document from a Settings value and saves it to the config file beside
 * the program. BuildConfigDocument writes a root with the credit attribute, a General element
 * whose children come from settings fields in a fixed order, and a trade-alert element with one
 * child per alert entry. WriteConfig only builds the document, saves it and turns a failed save
 * into a message.
 */
#include "client/market/config_writer.h"

#include <algorithm>

#include "client/formats/config_layout.h"

namespace tolvane::market {
namespace {

// Every value goes in as the text of a new child element, so a repeated name is appended rather
// than merged.
void Add(platform::xml::Node& parent, std::string_view name, std::string_view text) {
  parent.append_element(name).set_text(text);
}

std::string_view Bit(bool flag) { return flag ? "1" : "0"; }

// An alert time that IsValidAlertTime rejects is written as an empty element rather than as a
// number.
std::string AlertTimeText(int minutes) { return IsValidAlertTime(minutes) ? std::to_string(minutes) : ""; }

}  // namespace

platform::xml::Document BuildConfigDocument(const Settings& s, const std::filesystem::path& exe_folder) {
  auto document = platform::xml::Document::create();
  platform::xml::Node root = document.create_root(kConfigRoot);
  root.set_attribute(kConfigCreditAttribute, kConfigCreditText);

  platform::xml::Node general = root.append_element(kConfigGeneral);
  Add(general, "Ver", s.Ver);
  Add(general, "SoftPer", Bit(s.SoftPer));
  Add(general, "SoftPath", SoftPathText(exe_folder));
  Add(general, "NewsKey", Bit(s.NewsKey));
  Add(general, "FinanceKey", Bit(s.FinanceKey));
  Add(general, "OnlyAlert", Bit(s.OnlyAlert));
  Add(general, "VoiceKey", Bit(s.VoiceKey));
  Add(general, "AlertCounts", std::to_string(s.AlertCounts));
  Add(general, "AlertTime", AlertTimeText(s.AlertTime));
  // The element name differs from the field: VoiceByPoints true is written as VoiceType 1.
  Add(general, "VoiceType", Bit(s.VoiceByPoints));
  Add(general, "PerDots", std::to_string(s.VoicePointStep));
  Add(general, "PerTimes", std::to_string(s.VoiceMinuteStep));
  Add(general, "Times", std::to_string(s.TrainMinutes));
  Add(general, "Text", s.TrainText.value_or(""));
  Add(general, "RateSetup", FormatRateSetup(s.RateSetup));

  platform::xml::Node alerts = root.append_element(kConfigTradeAlert);
  // AlertCounts itself is written unchanged above, and only the number of entries is bounded: -3
  // writes no entries, and a count above kMaxAlerts writes kMaxAlerts entries.
  const int count = std::clamp(s.AlertCounts, 0, kMaxAlerts);
  for (int i = 0; i < count; ++i) {
    const AlertEntry& e = s.AlertEntries[static_cast<std::size_t>(i)];
    platform::xml::Node child = alerts.append_element(kConfigAlertChild);
    Add(child, "Rats", e.Rats);
    Add(child, "Price", e.Price);
    Add(child, "Alerted", Bit(e.Alerted));
    Add(child, "SoundType", std::to_string(e.SoundType));
    Add(child, "Voice", Bit(e.Voice));
    Add(child, "Num", std::to_string(e.Num));
    Add(child, "Way", std::to_string(e.Way));
    Add(child, "Notify", Bit(e.Notify));
    Add(child, "Sms", Bit(e.Sms));
    Add(child, "Plan", e.Plan);
  }
  return document;
}

bool WriteConfig(const Settings& settings, const std::filesystem::path& exe_folder, std::string* error) {
  const std::filesystem::path file = ConfigFilePath(exe_folder);
  std::string why;
  if (!BuildConfigDocument(settings, exe_folder).save(file, &why)) {
    // The error is filled only when the caller passed one; the message names the target path and
    // the save's own reason.
    if (error) *error = "config: cannot write " + file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace tolvane::market
