/*
 * Writes parsed notices and chat messages into rich edits through selection-and-format calls,
 * sends balloons and the notice sound through optional callbacks, and turns link clicks into
 * addresses for the desktop opener. NoticeRenderer parses each text, decides the balloon and sound
 * from the notify flag, and then renders into the edit if one is given. For chat it also records
 * the length of each rendered line per edit, so the oldest lines can be cut from the front later.
 */
#include "client/session/notice_render.h"

#include "platform/desktop/message.h"
#include "platform/desktop/shell_open.h"
#include "platform/text/gbk.h"

namespace tolvane {

namespace kit = platform::kit;

namespace {

constexpr std::size_t kEnd = std::string::npos;

bool StartsWithWww(std::string_view text) {
  if (text.size() < 4) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (text[i] != 'w' && text[i] != 'W') return false;
  }
  return text[3] == '.';
}

}  // namespace

void RenderNotice(kit::RichEdit& edit, const ServerNotice& notice) {
  edit.set_text(notice.title);
  // The title is formatted while it is the whole text; the body is inserted only afterwards and
  // formatted from title_end, so neither format spills onto the other.
  edit.set_selection(0, kEnd);
  edit.set_selection_format({.bold = true, .height = kNoticeTitleHeight, .color = kTitleColour});
  const std::size_t title_end = edit.length();
  edit.set_selection(kEnd, kEnd);
  edit.replace_selection(notice.body);
  edit.set_selection(title_end, kEnd);
  edit.set_selection_format({.bold = true, .height = kNoticeBodyHeight, .color = notice.color});
  edit.set_selection(kEnd, kEnd);
  edit.scroll_to_bottom();
}

std::size_t RenderChatMessage(kit::RichEdit& edit, const ChatMessage& chat) {
  const std::size_t start = edit.length();
  edit.append(chat.user, {.color = kTitleColour});
  edit.append(chat.name_line, {}, 0);
  const std::size_t body_start = edit.length();
  edit.append(chat.body + "\n");
  edit.set_selection(body_start, kEnd);
  edit.set_selection_format({.bold = chat.bold,
                             .height = chat.height.value_or(0),
                             .color = chat.color,
                             .face = chat.bold_face ? std::string(kBoldFace) : std::string()});
  edit.set_selection_indent(kChatBodyIndent);
  edit.set_selection(kEnd, kEnd);
  edit.scroll_to_bottom();
  // The length covers the user, the name line and the body with its newline, which is exactly what
  // the history later deletes from the front.
  return edit.length() - start;
}

std::optional<std::string> LinkTarget(const kit::LinkEvent& event, std::string_view home_page) {
  if (event.mouse_message != platform::desktop::WM_LBUTTONDOWN) return std::nullopt;
  // A link of 250 GBK bytes or more opens the home page instead of its own text.
  if (platform::text::gbk_length(event.text) >= kLinkTextBytes) return std::string(home_page);
  if (StartsWithWww(event.text)) return "http://" + event.text;
  return event.text;
}

void OpenLinksOnClick(kit::RichEdit& edit, std::string home_page) {
  edit.set_link_handler([home = std::move(home_page)](kit::RichEdit& link_edit, const kit::LinkEvent& event) {
    const std::optional<std::string> target = LinkTarget(event, home);
    if (!target) return;
    link_edit.set_selection(event.range.start, event.range.end);
    platform::desktop::shell_open(*target);
  });
}

void NoticeRenderer::Balloon(std::string_view title, std::string_view text) const {
  // A missing callback is skipped, so a renderer built without outlets still renders.
  if (outlets_.balloon) outlets_.balloon(title, text);
}

void NoticeRenderer::Sound() const {
  if (outlets_.sound) outlets_.sound();
}

void NoticeRenderer::ShowServerNotice(kit::RichEdit* edit, std::string_view text, int notify) const {
  const ServerNotice notice = ParseServerNotice(text);
  if (notify == kNotifyWithSound) {
    Balloon(notice.title, BalloonBody(notice.body, kNoticeBalloonBytes));
    Sound();
  }
  if (edit != nullptr) RenderNotice(*edit, notice);
}

void NoticeRenderer::ShowChatMessage(kit::RichEdit* edit, std::string_view text, int notify) {
  const ChatMessage chat = ParseChatMessage(text);
  if (notify == kNotifyWithSound) {
    Balloon(chat.user, BalloonBody(chat.body, kChatBalloonBytes));
    Sound();
  } else if (notify != kRenderOnly) {
    // Notify 0 shows the whole body with no sound; kRenderOnly reaches neither branch.
    Balloon(chat.user, chat.body);
  }
  if (edit == nullptr) return;
  // operator[] creates an empty history the first time an edit is seen; histories are keyed by the
  // edit's address.
  std::deque<std::size_t>& lines = chat_lines_[edit];
  lines.push_back(RenderChatMessage(*edit, chat));
  while (lines.size() > kChatHistoryLines) {
    // The oldest line leaves the view; the caret and the view stay at the end.
    edit->set_selection(0, std::min(lines.front(), edit->length()));
    edit->replace_selection("");
    lines.pop_front();
  }
  edit->set_selection(kEnd, kEnd);
  edit->scroll_to_bottom();
}

}  // namespace tolvane
