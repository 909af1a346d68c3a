// The client's private messages (window messages and thread messages),
// numbered from WM_USER + 101, and the payloads that travel with them.
//
// Data that belongs to a message travels in its payload; no receiver reads a
// shared global that the sender wrote before posting. 1130 and 1133 carry no
// message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/base/table_sizes.h"
#include "platform/desktop/message.h"

namespace tolvane {

using platform::desktop::WM_USER;

// Main window: a TM_DOWNLOAD_FILE has ended (wParam 1, lParam = the
// request's sequence number), successful or not.
inline constexpr std::uint32_t WM_DOWNLOAD_DONE = WM_USER + 101;
// Download thread: fetch UrlTable[wParam] to the payload's target.
inline constexpr std::uint32_t TM_DOWNLOAD_FILE = WM_USER + 102;
// Main window: tab switches ('a', 'b', 'd'), terminal choice ('c', lParam
// 0-2) and the dispatch of a downloaded file by its id (any other value).
inline constexpr std::uint32_t WM_MAIN_ACTION = WM_USER + 103;
// Download thread: fetch the delayed-quote file (wParam not used).
inline constexpr std::uint32_t TM_DOWNLOAD_NEWSQUOTE = WM_USER + 104;
// Main window: a downloaded file is ready (wParam a ReadyFile).
inline constexpr std::uint32_t WM_FILE_READY = WM_USER + 105;
// Main window: the tray icon's callback message (wParam the icon id,
// kTrayIconId).
inline constexpr std::uint32_t WM_TRAY_NOTIFY = WM_USER + 107;
// Main window: a data release is due soon (0) or published (1); lParam the
// event index of day 0 (0-99).
inline constexpr std::uint32_t WM_CALENDAR_REMINDER = WM_USER + 108;
// Data-release notifier: upcoming / published event (lParam its index).
inline constexpr std::uint32_t WM_NOTIFIER_UPCOMING = WM_USER + 110;
inline constexpr std::uint32_t WM_NOTIFIER_PUBLISHED = WM_USER + 111;
// Main window: command (wParam) with an argument (lParam); texts in the
// payload.
inline constexpr std::uint32_t WM_MAIN_COMMAND = WM_USER + 112;
// Main window: quote-board row wParam (0-7) has a new price.
inline constexpr std::uint32_t WM_BOARD_ROW_CHANGED = WM_USER + 113;
// Alert-and-settings window: open a tab or switch a voice row.
inline constexpr std::uint32_t WM_SETTINGS_COMMAND = WM_USER + 114;
// Speech thread: job wParam 0-7 (SpeechJob); texts in the payload.
inline constexpr std::uint32_t TM_SPEECH_JOB = WM_USER + 115;
// Speech thread: speak a voice-price row (0 preview, 1 scheduled; lParam
// the row), its text in the payload.
inline constexpr std::uint32_t TM_SPEAK_VOICE_ROW = WM_USER + 116;
// Speech thread: speak an alert (0, lParam its index) or the market-hours
// text (1), the text in the payload.
inline constexpr std::uint32_t TM_SPEAK_ALERT = WM_USER + 117;
// Login window: progress code 0-6.
inline constexpr std::uint32_t WM_LOGIN_PROGRESS = WM_USER + 118;
// Main window: the update descriptor has been downloaded.
inline constexpr std::uint32_t WM_UPDATE_INFO_READY = WM_USER + 119;

// The jobs of TM_SPEECH_JOB (its wParam).
enum SpeechJob : platform::desktop::WParam {
  kSpeechJobTrainingPreview = 0,  // payload: the training text
  kSpeechJobTrainingLine = 1,     // payload: the line; lParam its index
  kSpeechJobStartUpdater = 2,     // ExeFolder/morvask
  kSpeechJobAlertPanes = 3,       // the alert-and-settings window's panes, info/alertbox.html
  kSpeechJobIndexPane = 4,
  kSpeechJobSiteNewsPane = 5,
  kSpeechJobStudyPage = 6,
  kSpeechJobTalkPage = 7,
};

// The main window's tray icon.
inline constexpr std::uint32_t kTrayIconId = 103;

// wParam of WM_FILE_READY.
enum ReadyFile : platform::desktop::WParam {
  kNewsQuoteReady = 4,  // temp/newsquote.xml: flash news and rates
  kCalendarReady = 5,   // temp/Calendar.xml
};

// The text payload of a message up to its first NUL; empty without one.
inline std::string PayloadText(const platform::desktop::Message& msg) {
  const std::string* text = msg.payload.text();
  if (text == nullptr) return {};
  return std::string(std::string_view(*text).substr(0, text->find('\0')));
}

// Payload of TM_DOWNLOAD_FILE: where the file goes, and the number that
// WM_DOWNLOAD_DONE hands back in its lParam.
struct DownloadFileRequest {
  std::filesystem::path target;
  std::int64_t sequence = 0;
};

// Commands of WM_MAIN_COMMAND (wParam).
namespace command {
inline constexpr std::uint32_t kReminderSound = 1;
inline constexpr std::uint32_t kPublishedSound = 2;
inline constexpr std::uint32_t kAlarmSound1 = 4;
inline constexpr std::uint32_t kAlarmSound2 = 5;
inline constexpr std::uint32_t kLoadWebsitePage = 6;
inline constexpr std::uint32_t kLoadQuotesForLogin = 7;
inline constexpr std::uint32_t kAlertBalloon = 10;       // payload: the alert's description
inline constexpr std::uint32_t kVoicePriceBalloon = 11;  // payload: the row's spoken text
inline constexpr std::uint32_t kTrainingBalloon = 12;    // payload: the training text
inline constexpr std::uint32_t kChatLine = 13;           // payload: "kind|line"
inline constexpr std::uint32_t kServerNotice = 14;       // payload: the notice
inline constexpr std::uint32_t kGuestLook = 15;
inline constexpr std::uint32_t kMemberLook = 16;
inline constexpr std::uint32_t kVoiceKeyFirst = 20;  // 20-27: board row wParam - 20
inline constexpr std::uint32_t kVoiceKeyLast = 27;
inline constexpr std::uint32_t kOwnTradeMaster = 28;  // payload: the own trade master's name
inline constexpr std::uint32_t kRelogin = 30;
inline constexpr std::uint32_t kSystemTradeMaster = 31;
inline constexpr std::uint32_t kOrderSoundFirst = 41;  // 41-49: jobs 11-19
inline constexpr std::uint32_t kOrderSoundLast = 49;
}  // namespace command

}  // namespace tolvane
