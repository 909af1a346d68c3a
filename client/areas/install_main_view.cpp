/*
 * Builds the main view and the objects around it, then wires them to the main window's router.
 * FrameViewHost is the view's host: it answers the view from the frame and the shell context and
 * owns the alert-window handle, the login handle and the price windows. InstallMainView creates
 * the host, then the view, then points the host back at the view. Because of that order, the
 * callbacks that reach the view through the host check it for null. The returned AreaContext
 * refers into the host, so every area installed after it shares these objects.
 */
#include "client/areas/install_main_view.h"

#include "client/base/file_ids.h"
#include "client/base/messages.h"
#include "client/frame/pop_message.h"
#include "client/main_view/trade_master_commands.h"
#include "client/market/config_reports.h"
#include "client/popups/pop_price.h"
#include "client/popups/pop_price_set.h"
#include "platform/desktop/window.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

class FramePriceWindows : public PriceWindows {
 public:
  // view is a reference to the host's pointer, so the tile callback sees the view once
  // InstallMainView sets it and does nothing before.
  FramePriceWindows(TolvaneFrameWnd& frame, const market::PopImportantHandle& important, MainView*& view)
      : frame_(frame),
        // No main window in the links: the view closes the client itself
        // when a window can't be made.
        set_(market::PopPriceLinks{0,
                                   [&view](int row, bool selected) {
                                     if (view != nullptr) view->SetTile(row, selected);
                                   },
                                   &important}) {}

  bool CreateAll(dk::Rect work_area) override {
    const bool made = set_.CreateAll(work_area);
    // The frame's copy of the handles is refreshed after every attempt, also when not every window
    // was made.
    frame_.PopPriceHandles = set_.handles();
    return made;
  }
  dk::Hwnd handle(int row) const override {
    market::PopPrice* w = set_.window(row);
    // Rows with no window give handle 0; SetTexts and SetDirection skip such rows.
    return w != nullptr ? w->hwnd() : 0;
  }
  void SetTexts(int row, const market::PopPriceTexts& texts) override {
    if (market::PopPrice* w = set_.window(row)) w->SetTexts(texts);
  }
  void SetDirection(int row, int direction) override {
    if (market::PopPrice* w = set_.window(row)) w->SetDirection(direction);
  }
  bool five_digit_prices() const override { return set_.five_digit_prices(); }
  void SetFiveDigitPrices(bool on) override { set_.SetFiveDigitPrices(on); }

 private:
  TolvaneFrameWnd& frame_;
  market::PopPriceSet set_;
};

class FrameViewHost : public MainViewHost {
 public:
  FrameViewHost(TolvaneFrameWnd& frame, ShellContext& context)
      : frame_(frame), context_(context), prices_(frame, pop_important, view) {}

  dk::Hwnd main_window() const override { return frame_.hwnd(); }
  const std::filesystem::path& exe_folder() const override { return context_.exe_folder; }
  market::Settings& settings() override { return context_.settings; }
  market::ConfigStore& config() override { return context_.config; }
  bool logged_in() const override {
    // Logged in means a login window exists and its session's member_status is 1.
    return login.window != nullptr && login.window->session().member_status == 1;
  }
  void StartJob(int job) override { frame_.StartJobThread(job); }
  void EnableBalloons() override {
    // Enabling balloons turns their sound on as well.
    frame_.BalloonsEnabled = true;
    frame_.BalloonSound = true;
  }
  void StartFlashBalloons(int count) override { frame_.StartFlashBalloons(count); }
  void ShowBalloon(std::string_view title, std::string_view text) override {
    frame_.ShowBalloon(title, text);
  }
  PriceWindows& price_windows() override { return prices_; }
  market::PopImportantHandle& important() override { return pop_important; }

  bool CreatePopImportant() override {
    market::PopImportantLinks links;
    links.main_window = frame_.hwnd();
    links.settings = &context_.settings;
    links.board_bid = [this](int row) -> std::string {
      // Empty before the view is set, for rows outside the board, or when a row has no bid label.
      if (view == nullptr || row < 0 || row >= tolvane::kBoardRowCount) return {};
      const kit::Text* bid = view->board()[row].BidLabel;
      return bid != nullptr ? bid->text() : std::string();
    };
    // Trader names and validities are filled only when the login window exists; StoreValidityDates
    // runs before the session is read.
    if (login.window != nullptr) {
      login.window->StoreValidityDates();
      const shell::SessionState& s = login.window->session();
      links.traders = {s.system_trader_name, s.system_trader_validity, s.own_trader_name,
                       s.own_trader_validity};
    }
    return pop_important.Create(std::move(links));
  }

  MainView* view = nullptr;
  market::PopImportantInstance pop_important;
  LoginWindowHandle login;

 private:
  TolvaneFrameWnd& frame_;
  ShellContext& context_;
  FramePriceWindows prices_;
};

void CreateLogin(TolvaneFrameWnd& frame, ShellContext& context, FrameViewHost& host) {
  shell::LoginHost login;
  login.main_window = frame.hwnd();
  login.traders = &host.pop_important;
  // The login uses the router the host's handle has held from the start, so handlers registered on
  // it earlier reach the window.
  login.router = &host.login.router;
  login.exe_folder = context.exe_folder;
  login.server_address = context.hosts.server_address;
  login.server_port = static_cast<std::uint16_t>(context.hosts.server_port);
  login.web_server = context.hosts.web_server;
  login.show_message = [&frame](std::string_view text) {
    if (frame.PopMessageInstance != nullptr) frame.PopMessageInstance->ShowText(text);
  };
  login.member_online = [&frame] { return frame.MemberOnline; };
  host.login.window = shell::CreatePopLogin(std::move(login));
  // If the login window can't be made, the frame is closed and the jobs get no login window.
  if (host.login.window == nullptr) {
    frame.close(1);
    return;
  }
  // The login downloads report to the login window; the exits end its session.
  context.jobs.login_window = host.login.window->hwnd();
}

}  // namespace

AreaContext& InstallMainView(TolvaneFrameWnd& frame, ShellContext& context) {
  // They live for the process: windows and detached threads may reach them
  // until the end.
  auto* host = new FrameViewHost(frame, context);
  auto* view = new MainView(*host);
  // Until this line the host's view is null, which the price and board-bid callbacks allow for.
  host->view = view;
  auto* areas =
      new AreaContext{frame, context, *view, host->pop_important, host->login, host->price_windows()};

  Router& router = frame.router();
  // The login window is made only when IDT_CREATE_POPUPS fires, not here.
  router.OnTimer(IDT_CREATE_POPUPS, [&frame, &context, host] { CreateLogin(frame, context, *host); });
  router.OnTimer(IDT_MAIN_START, [view] { view->OnMainStart(); });
  router.OnTimer(IDT_PRICE_HIGHLIGHT, [view] { view->EndPriceHighlight(); });
  // Each of these five ids reaches the view under WM_MAIN_ACTION keyed by itself; id is captured
  // by value for each handler.
  for (FileReadyId id : {kReadSettings, kReadHeadNews, kReadNewNews, kReadNewsQuote, kReadRates}) {
    router.OnMessage(WM_MAIN_ACTION, id, [view, id](const dk::Message&) {
      view->OnFileReady(id);
      return true;
    });
  }
  // Only the quote file's id goes to the view here; the calendar registers kCalendarReady on the
  // same message.
  router.OnMessage(WM_FILE_READY, kNewsQuoteReady, [view](const dk::Message&) {
    view->OnNewsQuoteReady();
    return true;
  });
  router.OnMessage(WM_BOARD_ROW_CHANGED, [view](const dk::Message& msg) {
    view->OnBoardRowChanged(static_cast<int>(msg.wparam));
    return true;
  });
  InstallTradeMasterCommands(router, host->pop_important);

  // SaveConfig: what the alert-and-settings window holds goes back to the
  // model first; the store writes only once the start-up read has run.
  frame.save_config = [&frame, &context, host] {
    host->pop_important.CollectSettings(context.settings);
    market::SaveConfigTelling(context.config, context.settings, frame.hwnd());
  };
  frame.close_session = [host] {
    // With no login window, closing the session does nothing.
    if (host->login.window != nullptr) host->login.window->CloseSession();
  };
  // The context is never freed, so the installers that follow may keep references to it.
  return *areas;
}

}  // namespace tolvane
