/*
 * Routes the server's notices and chat lines into the main window's two rich edits, and hands the
 * main skin's clicks to MainClicks. One NoticeRenderer serves both WM_MAIN_COMMAND handlers and
 * the two guest-text steps. Its outlets show a balloon that opens the study tab and start the
 * notice-sound job. The steps pass kRenderOnly, so texts rendered at start raise no balloon or
 * sound. Both rich edits are looked up once by name and captured; either may be null, and the link
 * wiring skips a null one.
 */
#include "client/areas/install_notices.h"

#include "client/session/chat_line.h"
#include "client/base/job_ids.h"
#include "client/base/messages.h"
#include "client/session/notice_render.h"
#include "client/areas/main_clicks.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// Only 1 asks for the balloon with its sound; anything else is the quiet form.
int NotifyFlag(const dk::Message& msg) {
  return msg.lparam == session::kNotifyWithSound ? session::kNotifyWithSound : 0;
}

}  // namespace

void InstallNotices(AreaContext& areas) {
  TolvaneFrameWnd& frame = areas.frame;
  // They live for the process, like the windows.
  auto* renderer = new session::NoticeRenderer(
      session::NoticeRenderer::Outlets{[&frame](std::string_view title, std::string_view text) {
                                         frame.ShowBalloon(title, text, BalloonClick::kStudyTab);
                                       },
                                       [&frame] { frame.StartJobThread(kJobNoticeSound); }});
  // MainClicks keeps a reference to the context, so the context must outlive it.
  auto* clicks = new MainClicks(areas);
  kit::RichEdit* announcement = kit::find<kit::RichEdit>(frame.hwnd(), "TradeAnnouncement");
  kit::RichEdit* trade_info = kit::find<kit::RichEdit>(frame.hwnd(), "TradeInfo");
  const std::string home_page = areas.shell.urls.web_page("/");
  for (kit::RichEdit* edit : {announcement, trade_info})
    if (edit != nullptr) session::OpenLinksOnClick(*edit, home_page);

  Router& main = frame.router();
  main.OnMessage(WM_MAIN_COMMAND, command::kServerNotice, [renderer, announcement](const dk::Message& msg) {
    renderer->ShowServerNotice(announcement, PayloadText(msg), NotifyFlag(msg));
    return true;
  });
  market::PopImportantHandle& important = areas.important;
  main.OnMessage(
      WM_MAIN_COMMAND, command::kChatLine, [renderer, trade_info, &important](const dk::Message& msg) {
        const std::optional<session::ChatLine> line = session::ParseChatLine(PayloadText(msg));
        // An unparsable payload is dropped, but returning true still marks the message as handled.
        if (!line) return true;
        // ChatLineNotice gets the line's kind, both trade masters' tip options and the lParam
        // flag, and returns the flag to render with; an empty result means the line is not shown
        // at all.
        const std::optional<int> notify = session::ChatLineNotice(
            line->kind, important.TradeTipSelected(false), important.TradeTipSelected(true), NotifyFlag(msg));
        if (notify) renderer->ShowChatMessage(trade_info, line->text, *notify);
        return true;
      });
  // The empty name matches every click, and a false from MainClicks leaves unknown senders to the
  // router's later handlers.
  main.OnNotify(kit::kNotifyClick, "", [clicks](kit::Notification& n) { return clicks->OnClick(n); });

  MainViewSteps& steps = areas.view.steps();
  steps.render_guest_notice = [renderer, announcement](std::string_view notice) {
    renderer->ShowServerNotice(announcement, notice, session::kRenderOnly);
  };
  steps.render_guest_chat_line = [renderer, trade_info](std::string_view line) {
    renderer->ShowChatMessage(trade_info, line, session::kRenderOnly);
  };
}

}  // namespace tolvane
