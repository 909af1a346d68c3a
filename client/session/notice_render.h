#pragma once
// Notices and chat lines in the main window's rich edits, and what a click
// on a link in them opens.
//
// - A notice replaces the whole content: its title bold, 200 twips, in the
//   title colour, then its body (no line break between) bold, 196 twips, in
//   the notice's colour.
// - A chat line is appended: the user name takes only the title colour
//   (bold, face and height continue from the text before it); the name line
//   " 说：<time>" starts a paragraph at indent 0; the body and a line break
//   follow in the line's colour, bold and face as its font says, its height
//   from its size (or the default), at indent 200. The chat view keeps the
//   last kChatHistoryLines chat lines: beyond them the oldest leaves it, so a
//   server that floods chat lines never grows the view without end (the
//   notice view holds one notice).
// - Both scroll to the bottom.
// - Balloons: a notice with notify 1 shows title and body (kNewMessageText
//   from 120 GBK bytes) and plays the notice sound; other flags show none. A
//   chat line always shows user and body: with notify 1 kNewMessageText from
//   150 GBK bytes and the sound, otherwise the whole body and no sound. With
//   kRenderOnly neither shows a balloon nor plays.
// - A left-button press on a link opens it (shorter than 250 GBK bytes), or
//   the home page (longer); a "www." link opens as "http://" + its text. What
//   is opened goes through the desktop's opener, which takes only http and
//   https. Every other link event does nothing.
// UI thread only.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/session/notice_lines.h"
#include "platform/kit/rich_edit.h"

namespace tolvane {

inline constexpr std::size_t kLinkTextBytes = 250;
inline constexpr std::size_t kChatHistoryLines = 200;

void RenderNotice(platform::kit::RichEdit& edit, const ServerNotice& notice);
// Answers the length the line took in the edit.
std::size_t RenderChatMessage(platform::kit::RichEdit& edit, const ChatMessage& chat);

// The address a link event opens, or nothing for an event that opens nothing.
std::optional<std::string> LinkTarget(const platform::kit::LinkEvent& event, std::string_view home_page);
// Makes a left-button press on a link of the rich edit select it and open it.
void OpenLinksOnClick(platform::kit::RichEdit& edit, std::string home_page);

class NoticeRenderer {
 public:
  struct Outlets {
    // The balloon of a notice or chat line (a click on it leads to the
    // study page).
    std::function<void(std::string_view title, std::string_view text)> balloon;
    // The notice sound.
    std::function<void()> sound;
  };
  explicit NoticeRenderer(Outlets outlets) : outlets_(std::move(outlets)) {}

  // `edit` may be null: only the balloon and the sound are left.
  void ShowServerNotice(platform::kit::RichEdit* edit, std::string_view text, int notify) const;
  // The chat line without its kind.
  void ShowChatMessage(platform::kit::RichEdit* edit, std::string_view text, int notify);

 private:
  void Balloon(std::string_view title, std::string_view text) const;
  void Sound() const;

  Outlets outlets_;
  // The lengths of the chat lines each chat view holds, oldest first.
  std::map<const platform::kit::RichEdit*, std::deque<std::size_t>> chat_lines_;
};

}  // namespace tolvane
