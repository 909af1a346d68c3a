/*
 * Reads config.xml into Settings in two walks. GeneralVisitor sets the general settings and, when
 * SoftPath differs from the folder, rewrites it in the loaded document. When the count read there
 * is not 0, AlertVisitor fills the alert entries and composes their texts when Plan is met;
 * AfterWalk then sets the final count and the rows. ReadConfig loads the file, runs both walks
 * through ReadConfigDocument and saves the document only when SoftPath was rewritten.
 */
#include "client/market/config_reader.h"

#include <algorithm>

#include "client/market/alert_text.h"
#include "client/market/config_layout.h"
#include "client/market/number_text.h"
#include "client/market/version_text.h"

namespace tolvane::market {
namespace {

// Sets a flag from a number: set for 1, cleared for any other number, left
// alone for a text that is not a number.
void ReadFlag(std::string_view text, bool& flag) {
  // "1" sets the flag, "2" or "0" clears it, "abc" leaves it as it was.
  if (auto n = ReadInt(text)) flag = *n == 1;
}

// Takes the number when it parses and passes the check.
template <typename Check>
void ReadChecked(std::string_view text, int& value, Check valid) {
  // A value that parses but fails the check leaves the setting unchanged.
  if (auto n = ReadInt(text); n && valid(*n)) value = *n;
}

}  // namespace

void GeneralVisitor::OnChild(int /*index*/, const XmlChild& child) {
  const std::string_view name = child.name;
  const std::string_view text = child.text;
  Settings& s = settings_;
  if (name == "Ver") {
    s.Ver = CutVersion(text);
    // Presence alone counts as read, even with an empty text.
    ver_read_ = true;
  } else if (name == "SoftPer") {
    ReadFlag(text, s.SoftPer);
  } else if (name == "SoftPath") {
    // Only the document node changes; rewritten_ is what later makes ReadConfig save the file.
    if (text != soft_path_) {
      platform::xml::Node node = child.node;
      node.set_text(soft_path_);
      rewritten_ = true;
    }
  } else if (name == "NewsKey") {
    ReadFlag(text, s.NewsKey);
  } else if (name == "FinanceKey") {
    ReadFlag(text, s.FinanceKey);
  } else if (name == "OnlyAlert") {
    ReadFlag(text, s.OnlyAlert);
  } else if (name == "VoiceKey") {
    ReadFlag(text, s.VoiceKey);
  } else if (name == "AlertCounts") {
    // The count is clamped, so 15 becomes 10 and -1 becomes 0; it then bounds the alert walk.
    if (auto n = ReadInt(text)) s.AlertCounts = std::clamp(*n, 0, kMaxAlerts);
  } else if (name == "AlertTime") {
    // Kept as read: a value the window does not offer is saved without text.
    if (auto n = ReadInt(text)) s.AlertTime = *n;
  } else if (name == "VoiceType") {
    ReadFlag(text, s.VoiceByPoints);
  } else if (name == "PerDots") {
    // Kept as read: 0 speaks every move, a step the list lacks stays.
    ReadChecked(text, s.VoicePointStep, [](int points) { return points >= 0; });
  } else if (name == "PerTimes") {
    ReadChecked(text, s.VoiceMinuteStep, IsValidMinuteStep);
  } else if (name == "Times") {
    ReadChecked(text, s.TrainMinutes, IsValidMinuteStep);
  } else if (name == "Text") {
    s.TrainText = std::string(text);
  } else if (name == "RateSetup") {
    if (auto setup = ParseRateSetup(text)) s.BoardSetup = *setup;
  }
}

void AlertVisitor::OnChild(int index, const XmlChild& child) {
  // Entries beyond the array are skipped, so a larger walk cannot write past AlertEntries.
  if (index < 0 || index >= kMaxAlerts) return;
  AlertEntry& e = settings_.AlertEntries[static_cast<std::size_t>(index)];
  const std::string_view name = child.name;
  const std::string_view text = child.text;
  if (name == "Rats") {
    e.Rats = text;
  } else if (name == "Price") {
    e.Price = text;
    // A price that does not parse keeps its text but gets target 0.
    e.Target = ReadPrice(text).value_or(0.0f);
  } else if (name == "Alerted") {
    ReadFlag(text, e.Alerted);
  } else if (name == "SoundType") {
    // Kept as read and saved as read; only 1 and 2 have a sound.
    if (auto n = ReadInt(text)) e.SoundType = *n;
  } else if (name == "Voice") {
    ReadFlag(text, e.Voice);
  } else if (name == "Num") {
    if (auto n = ReadInt(text)) e.Num = *n;
  } else if (name == "Way") {
    if (auto n = ReadInt(text)) e.Way = *n;
  } else if (name == "Notify") {
    ReadFlag(text, e.Notify);
  } else if (name == "Sms") {
    ReadFlag(text, e.Sms);
  } else if (name == "Plan") {
    e.Plan = text;
    // Texts are composed at Plan, so children that come after it in the element are missing from
    // the description and line.
    ComposeTexts(index);
  }
}

void AlertVisitor::ComposeTexts(int index) {
  const auto i = static_cast<std::size_t>(index);
  AlertEntry& e = settings_.AlertEntries[i];
  // Without a namer the symbol code itself is shown.
  const std::string display = namer_ ? namer_(e.Rats) : e.Rats;
  e.Description = AlertDescription(display, e);
  lines_[i] = AlertLineText(e);
  composed_[i] = true;
}

void AlertVisitor::AfterWalk(int visited) {
  // AlertCounts becomes the number of entries walked, including those without Plan, which get no
  // row.
  const int count = std::min(visited, kMaxAlerts);
  rows_.clear();
  for (int i = 0; i < count; ++i)
    if (composed_[static_cast<std::size_t>(i)])
      rows_.push_back(AlertRowText{i, lines_[static_cast<std::size_t>(i)]});
  settings_.AlertCounts = count;
}

ConfigReadResult ReadConfigDocument(platform::xml::Document& document, const std::string& soft_path,
                                    Settings& settings, const SymbolNamer& namer) {
  ConfigReadResult result;
  result.Loaded = true;
  GeneralVisitor general(settings, soft_path);
  result.GeneralRead = WalkXmlDocument(document, kModeGeneral, general).walked;
  result.VerRead = general.ver_read();
  result.SoftPathRewritten = general.soft_path_rewritten();

  // A failed alert walk sets the count to 0, so no half-read entries are used.
  if (settings.AlertCounts != 0) {
    AlertVisitor alerts(settings, namer);
    result.AlertsRead = WalkXmlDocument(document, kModeAlerts, alerts, settings.AlertCounts).walked;
    if (result.AlertsRead) {
      result.AlertRows = alerts.rows();
    } else {
      settings.AlertCounts = 0;
    }
  }
  return result;
}

ConfigReadResult ReadConfig(const std::filesystem::path& exe_folder, Settings& settings,
                            const SymbolNamer& namer) {
  const std::filesystem::path file = ConfigFilePath(exe_folder);
  std::string error;
  auto document = platform::xml::Document::load(file, &error);
  // On a load failure Loaded stays false, settings are not touched, and only Error is filled.
  if (!document) {
    ConfigReadResult result;
    result.Error = std::move(error);
    return result;
  }
  ConfigReadResult result = ReadConfigDocument(*document, SoftPathText(exe_folder), settings, namer);
  if (result.SoftPathRewritten) {
    std::string why;
    result.FixupSaved = document->save(file, &why);
    // The read itself still counts as loaded; only Error tells that the save was lost.
    if (!result.FixupSaved) result.Error = "config: SoftPath fix-up not saved: " + why;
  }
  return result;
}

}  // namespace tolvane::market
