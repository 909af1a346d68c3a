#pragma once
// The server's notices and chat lines as the main window shows them, read
// from their texts (fields separated by "|", empty fields do not exist, so a
// missing field shifts the ones after it):
//
//   notice  title|red|green|blue|font|size|body
//   chat    user|time|red|green|blue|font|size|body   (without its kind)
//
// The body is everything after the last field (the separators right after
// it skipped), "|" included. Numbers are
// read as "%d" reads them and colours use the low byte of each. A missing
// colour is black, a missing font plain, a missing size (also 0, or one whose
// square in twips would not fit) the control's default height, a missing
// body empty. A notice's font and size are read and not used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::session {

// The notify flag of WM_MAIN_COMMAND 13 and 14: 1 a balloon with a sound,
// 0 the quiet form; kRenderOnly (the guest texts at start) neither balloon
// nor sound.
inline constexpr int kNotifyWithSound = 1;
inline constexpr int kRenderOnly = -1;

// Titles and names: red 30, green 70, blue 200.
inline constexpr std::uint32_t kTitleColour = 30u | (70u << 8) | (200u << 16);
inline constexpr int kNoticeTitleHeight = 200;  // twips
inline constexpr int kNoticeBodyHeight = 196;
inline constexpr int kChatBodyIndent = 200;  // twips
inline constexpr std::string_view kBoldFace = "黑体";
// A balloon's body at or past these GBK lengths shows kNewMessageText.
inline constexpr std::size_t kNoticeBalloonBytes = 120;
inline constexpr std::size_t kChatBalloonBytes = 150;
inline constexpr std::string_view kNewMessageText = "有新消息！";

struct ServerNotice {
  std::string title;
  std::uint32_t color = 0;  // 0x00BBGGRR
  std::string body;
};

struct ChatMessage {
  std::string user;
  std::string name_line;  // " 说：" + time + "\n", the time cut so the line fits 49 GBK bytes
  std::uint32_t color = 0;
  bool bold = false;          // font 11 and 21
  bool bold_face = false;     // font 20 and 21: kBoldFace
  std::optional<int> height;  // size × size twips
  std::string body;
};

ServerNotice ParseServerNotice(std::string_view text);
ChatMessage ParseChatMessage(std::string_view text);

// The balloon text of a body: the body while it is shorter than `limit` GBK
// bytes, else kNewMessageText.
std::string BalloonBody(std::string_view body, std::size_t limit);

}  // namespace tolvane::session
