#pragma once
// The names of config.xml, shared by its reader and its writer. The file is
// shared with the updater, which reads Ver, SoftPer and SoftPath of the
// first General and writes a new Ver: the layout must not change.
//
//   <Config Tolvane="credit">
//     <General> Ver SoftPer SoftPath NewsKey FinanceKey OnlyAlert VoiceKey
//               AlertCounts AlertTime VoiceType PerDots PerTimes Times Text
//               RateSetup </General>
//     <TradeAlert>
//       <TradeAlert_child> Rats Price Alerted SoundType Voice Num Way
//                          Notify Sms Plan </TradeAlert_child> ...
//     </TradeAlert>
//   </Config>
//
// UTF-8, no XML declaration; every value is the text of an element.

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::market {

inline constexpr std::string_view kConfigFileName = "config.xml";
inline constexpr std::string_view kConfigRoot = "Config";
inline constexpr std::string_view kConfigCreditAttribute = "Tolvane";
inline constexpr std::string_view kConfigCreditText = "Tolvane 外汇交易助手";
inline constexpr std::string_view kConfigGeneral = "General";
inline constexpr std::string_view kConfigTradeAlert = "TradeAlert";
inline constexpr std::string_view kConfigAlertChild = "TradeAlert_child";

// exe_folder / "config.xml": the file is read and written there.
std::filesystem::path ConfigFilePath(const std::filesystem::path& exe_folder);

// The SoftPath text of a folder: its path with one trailing separator.
std::string SoftPathText(const std::filesystem::path& exe_folder);

}  // namespace tolvane::market
