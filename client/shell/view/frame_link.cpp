/*
 * Connects the main view to the main window and to the shell context. FrameViewHost answers the
 * view's requests from the frame, the context and the login window, and owns FramePriceWindows,
 * which drives a PopPriceSet and passes its handles on to the frame. InstallMainView creates the
 * host and the view on the heap and links the view back into the host. It then installs frame
 * callbacks that forward timers, file-ready messages, board-row changes, the config save and login
 * creation into the view. The login window comes later, from create_login, which stores it in the
 * host so that logged_in and CreatePopImportant can read its session.
 */
#include "client/shell/view/frame_link.h"

#include "client/market/ui/pop_important.h"
#include "client/market/ui/pop_important_handle.h"
#include "client/market/ui/pop_price.h"
#include "client/market/ui/pop_price_set.h"
#include "client/shell/frame/pop_message.h"
#include "client/shell/login/pop_login.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"
#include "platform/kit/rich_edit.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// PriceWindows over a PopPriceSet. A row with no window gives handle 0, and texts or directions
// sent to that row are dropped.
class FramePriceWindows : public PriceWindows {
 public:
  // The view is taken as a reference to the host's pointer, not as its value. The lambda therefore
  // reads whatever the pointer holds at call time, including the view set later by
  // InstallMainView.
  FramePriceWindows(TolvaneFrameWnd& frame, MainView*& view)
      : frame_(frame),
        // No main window in the links: the view closes the client itself
        // when a window can't be made.
        set_(market::PopPriceLinks{0, [&view](int row, bool selected) {
                                      // Each selection report from the set goes to the view's
                                      // SetTile. While the pointer is still null, the report is
                                      // ignored.
                                      if (view != nullptr) view->SetTile(row, selected);
                                    }}) {}

  bool CreateAll(dk::Rect work_area) override {
    const bool made = set_.CreateAll(work_area);
    // The handles are copied into the frame after every CreateAll, even when it failed, so the
    // frame holds whatever windows were made.
    frame_.PopPriceHandles = set_.handles();
    return made;
  }
  dk::Hwnd handle(int row) const override {
    market::PopPrice* w = set_.window(row);
    return w != nullptr ? w->hwnd() : 0;
  }
  void SetTexts(int row, const market::PopPriceTexts& texts) override {
    if (market::PopPrice* w = set_.window(row)) w->SetTexts(texts);
  }
  void SetDirection(int row, int direction) override {
    if (market::PopPrice* w = set_.window(row)) w->SetDirection(direction);
  }
  bool five_digit_prices() const override { return set_.five_digit_prices(); }

 private:
  TolvaneFrameWnd& frame_;
  market::PopPriceSet set_;
};

// MainViewHost over the frame window and the shell context. Its two public pointers start null and
// are filled by InstallMainView and by create_login.
class FrameViewHost : public MainViewHost {
 public:
  // The view member is declared before the private members, so it is already nullptr when prices_
  // captures a reference to it.
  FrameViewHost(TolvaneFrameWnd& frame, ShellContext& context)
      : frame_(frame), context_(context), prices_(frame, view) {}

  dk::Hwnd main_window() const override { return frame_.hwnd(); }
  const std::filesystem::path& exe_folder() const override { return context_.exe_folder; }
  market::Settings& settings() override { return context_.settings; }
  market::ConfigStore& config() override { return context_.config; }
  // This is false until create_login has made a login window. After that it is true only while the
  // session's member_status is 1.
  bool logged_in() const override { return login != nullptr && login->session().member_status == 1; }
  void StartJob(int job) override { frame_.StartJobThread(job); }
  void EnableBalloons() override {
    frame_.BalloonsEnabled = true;
    frame_.BalloonSound = true;
  }
  void StartFlashBalloons(int count) override { frame_.StartFlashBalloons(count); }
  PriceWindows& price_windows() override { return prices_; }

  dk::Hwnd CreatePopImportant() override {
    market::PopImportantLinks links;
    links.main_window = frame_.hwnd();
    links.settings = &context_.settings;
    // An empty bid comes back for a row outside 0..kBoardRowCount-1, before the view is linked, or
    // when the row has no bid label.
    links.board_bid = [this](int row) -> std::string {
      if (view == nullptr || row < 0 || row >= market::kBoardRowCount) return {};
      const kit::Text* bid = view->board()[row].BidLabel;
      return bid != nullptr ? bid->text() : std::string();
    };
    // The trader names and validities are filled only once a login window exists; otherwise
    // links.traders keeps its default.
    if (login != nullptr) {
      const shell::SessionState& s = login->session();
      links.traders = {s.system_trader_name, s.system_trader_validity, s.own_trader_name, s.own_trader_validity};
    }
    market::PopImportant* window = market::PopImportant::Create(std::move(links));
    // The frame keeps the handle, or 0 on failure. StartUp treats 0 as failure and closes the
    // client.
    frame_.PopImportantHandle = window != nullptr ? window->hwnd() : 0;
    return frame_.PopImportantHandle;
  }

  void RenderGuestNotice(std::string_view notice) override {
    // Nothing is rendered when the frame has no renderer installed. kRenderOnly keeps balloon and
    // sound off.
    if (frame_.show_server_notice)
      frame_.show_server_notice(frame_.paint_manager().find<kit::RichEdit>("TradeAnnouncement"), notice, kRenderOnly);
  }
  void RenderGuestChatLine(std::string_view line) override {
    if (frame_.show_chat_message)
      frame_.show_chat_message(frame_.paint_manager().find<kit::RichEdit>("TradeInfo"), line, kRenderOnly);
  }

  // Set after construction: view by InstallMainView, login by the create_login callback.
  MainView* view = nullptr;
  shell::PopLogin* login = nullptr;

 private:
  TolvaneFrameWnd& frame_;
  ShellContext& context_;
  FramePriceWindows prices_;
};

// Each hook acts only while the alert-and-settings window exists, and does nothing otherwise.
MainViewHooks ViewHooks() {
  MainViewHooks hooks;
  hooks.settings_loaded = [](const market::ConfigReadResult& result) {
    if (market::PopImportant* w = market::PopImportant::Instance()) {
      // The window's controls are reapplied from its own settings pointer, together with the alert
      // rows the read just produced.
      w->ApplySettings(*w->links().settings, &result.AlertRows);
    }
  };
  hooks.set_voice_price_row = [](int row, std::string_view symbol, std::string_view bid) {
    market::PopImportant* w = market::PopImportant::Instance();
    // The row is checked against the board size before it indexes VoiceRows. Out-of-range rows are
    // skipped.
    if (w == nullptr || row < 0 || row >= market::kBoardRowCount) return;
    market::VoicePriceRow& voice = w->records().VoiceRows[static_cast<std::size_t>(row)];
    voice.Symbol = symbol;
    voice.CurrentPrice = bid;
    voice.Live = true;
  };
  return hooks;
}

}  // namespace

MainView& InstallMainView(TolvaneFrameWnd& frame, ShellContext& context) {
  // Both live for the process: windows and detached threads may reach them
  // until the end.
  auto* host = new FrameViewHost(frame, context);
  auto* view = new MainView(*host, ViewHooks());
  // Until this assignment, the price-window selection reports and board_bid both see a null view.
  host->view = view;

  // SaveConfig: what the alert-and-settings window holds goes back to the
  // model first; the store writes only once the start-up read has run.
  frame.save_config = [&context] {
    // The window's values are collected into the settings before the store writes them, so the
    // save holds what the window shows.
    if (market::PopImportant* w = market::PopImportant::Instance()) w->CollectSettings(context.settings);
    context.config.Save(context.settings);
  };
  // These callbacks keep the raw view pointer, which stays valid because the view is never
  // deleted.
  frame.on_timer = [view](std::uint32_t id) { view->OnTimer(id); };
  frame.on_file_ready = [view](int id) { view->OnFileReady(id); };
  frame.on_file_downloaded = [view](int which) { view->OnFileReadyMessage(which); };
  frame.on_board_row_changed = [view](int row) { view->OnBoardRowChanged(row); };
  // frame and context are captured by reference, so both must outlive the frame's callbacks.
  frame.create_login = [host, &frame, &context] {
    shell::LoginHost login;
    login.main_window = frame.hwnd();
    // The settings window handle is looked up each time it is asked for, not when the login is
    // built.
    login.settings_window = [] { return market::PopImportantHandle(); };
    login.exe_folder = context.exe_folder;
    login.server_address = context.hosts.server_address;
    // The cast keeps only the low 16 bits of the port: for example, 65536 becomes 0.
    login.server_port = static_cast<std::uint16_t>(context.hosts.server_port);
    login.web_server = context.hosts.web_server;
    login.show_message = [&frame](std::string_view text) {
      if (frame.PopMessageInstance != nullptr) frame.PopMessageInstance->ShowText(text);
    };
    login.member_online = [&frame] { return frame.MemberOnline; };
    host->login = shell::CreatePopLogin(std::move(login));
    // When the login window cannot be made, the frame closes with 1, and neither the job target
    // nor close_session is set.
    if (host->login == nullptr) {
      frame.close(1);
      return;
    }
    // The login downloads report to the login window; the exits end its session.
    context.jobs.login_window = host->login->hwnd();
    // close_session exists only once a login window does, so it never reaches a null login.
    frame.close_session = [host] { host->login->CloseSession(); };
  };
  return *view;
}

}  // namespace tolvane
