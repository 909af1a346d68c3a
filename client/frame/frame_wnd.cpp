// Creation, standard messages, tray icon, balloons and exits of the main
// window.
#include "client/frame/frame_wnd.h"

#include <utility>

#include "client/base/messages.h"
#include "client/base/timer_ids.h"
#include "client/frame/pop_about.h"
#include "client/frame/pop_message.h"
#include "client/frame/serving_thread.h"
#include "client/frame/sys_menu_wnd.h"
#include "client/frame/tray_menu.h"
#include "client/market/config_reports.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/shell_open.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/container.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {
// Paths that context_.urls.web_page joins to the web host for the help and about pages.
constexpr const char* kHelpPage = "/archives/2501.html";
constexpr const char* kAboutPage = "/archives/2498.html";
}  // namespace

TolvaneFrameWnd::TolvaneFrameWnd(ShellContext& context) : context_(context) {
  // Saves through SaveConfigTelling with this window's handle; each orderly exit that asks for the
  // save calls it.
  save_config = [this, &context] { market::SaveConfigTelling(context.config, context.settings, hwnd()); };
}

std::uint32_t TolvaneFrameWnd::class_style() const { return dk::CS_DBLCLKS; }

// Creates the 1024x744 window, whose WM_CREATE runs OnCreate. On failure the caller gets the
// reason left in fatal_error_, and the object is deleted.
TolvaneFrameWnd* TolvaneFrameWnd::Create(ShellContext& context, std::string* error) {
  auto* frame = new TolvaneFrameWnd(context);
  if (frame->create(0, "Tolvane", dk::WS_VISIBLE | dk::WS_OVERLAPPEDWINDOW, 0,
                    dk::Rect::from_size(0, 0, 1024, 744)) == 0) {
    if (error != nullptr) *error = frame->fatal_error_;
    delete frame;
    return nullptr;
  }
  // The router watches the window only once creation has succeeded.
  frame->created_ = true;
  frame->router_.Watch(frame->hwnd());
  frame->center();
  dk::set_window_icon(frame->hwnd(), dk::IconSize::big_icon, std::to_string(kWindowIconId));
  dk::set_window_icon(frame->hwnd(), dk::IconSize::small_icon, std::to_string(kWindowIconId));
  // The window starts hidden; a tray left-click or a balloon click shows it.
  frame->show(dk::ShowCommand::hide);
  return frame;
}

dk::LResult TolvaneFrameWnd::OnCreate() {
  // Drops the system caption; the WM_NCHITTEST case below finds the caption area from the skin.
  dk::set_window_style(
      hwnd(), (dk::window_style(hwnd()) & ~dk::WS_CAPTION) | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN);
  // Returning -1 fails the creation, and Create then reports fatal_error_.
  if (load_skin("UISkin_main.xml", &builder_callback_) == nullptr) {
    fatal_error_ = "界面文件UISkin_main.xml加载失败: " + skin_error();
    return -1;
  }
  paint_manager().add_notifier(this);
  // The icon reports through WM_TRAY_NOTIFY with kTrayIconId, which OnTrayNotify handles.
  dk::tray_add(dk::TrayIcon{hwnd(), kTrayIconId, std::to_string(kTrayIconId), WM_TRAY_NOTIFY,
                            TrayTip(context_.hosts.feedback_email)});
  return InitWindow() ? 0 : -1;
}

// Starts the download and speech serving threads, then finds the skin's controls by name. Any
// control may be null, and each use below checks for it. A thread that fails to start fails the
// creation, with its message in fatal_error_.
bool TolvaneFrameWnd::InitWindow() {
  // The download thread first, then the speech thread; each one's queue
  // exists before anybody posts to it.
  context_.downloads.window = hwnd();
  // The thread keeps a pointer into context_, so context_ must outlive it.
  const DownloadContext* downloads = &context_.downloads;
  auto download = StartServingThread("下载线程", [downloads] { FeedDownloadThreadProc(downloads); });
  if (!download) {
    fatal_error_ = "创建下载线程失败!";
    return false;
  }
  download_thread_ = *download;
  context_.speech.window = hwnd();
  const SpeechContext* speech = &context_.speech;
  auto speaker = StartServingThread("语音线程", [speech] { SpeechThreadProc(speech); });
  if (!speaker) {
    fatal_error_ = "创建语音线程失败!";
    return false;
  }
  speech_thread_ = *speaker;

  // DownloadDone starts true, the same state that WM_DOWNLOAD_DONE sets after each request.
  DownloadDone = true;
  MemberOnline = false;
  option_news_ = paint_manager().find<kit::Option>("Option_News");
  option_todaydata_ = paint_manager().find<kit::Option>("Option_Todaydata");
  option_study_ = paint_manager().find<kit::Option>("Option_Study");
  option_home_ = paint_manager().find<kit::Option>("Option_Home");
  trade_announcement_ = paint_manager().find<kit::RichEdit>("TradeAnnouncement");
  trade_info_ = paint_manager().find<kit::RichEdit>("TradeInfo");
  netstate_ = Find("netstate");
  login_btn_ = Find("Login_btn");
  register_btn_ = Find("Register_btn");
  set_btn_ = Find("Set_btn");
  user_name_label_ = Find("username");

  // Both boxes are read-only rich edits that report link, mouse, scroll and key events and detect
  // URLs.
  const std::uint32_t events = kit::kEventLink | kit::kEventMouse | kit::kEventScroll | kit::kEventKeys;
  if (trade_info_ != nullptr) {
    trade_info_->set_read_only(true);
    trade_info_->set_bk_color(0xFFFFFFFF);
    trade_info_->set_bk_color2(0x00CFFBCF);
    trade_info_->set_bk_color3(0xFFFFFFFF);
    trade_info_->set_event_mask(trade_info_->event_mask() | events);
    trade_info_->set_auto_url_detect(true);
  }
  if (trade_announcement_ != nullptr) {
    trade_announcement_->set_read_only(true);
    trade_announcement_->set_event_mask(trade_announcement_->event_mask() | events);
    trade_announcement_->set_auto_url_detect(true);
  }
  // Each page load is handed out once, through TakeStudyPageLoad and TakeTalkPageLoad.
  study_page_pending_ = true;
  talk_page_pending_ = true;
  for (const char* pane : {"SiteNews", "FastNews", "HeadNews", "Title_ad", "Website_ad", "Index"})
    if (auto* c = Find(pane)) c->set_visible(false);

  // HeadNews moves into a new floating 380x220 box inside HorizIndex at (13, 217); without
  // HorizIndex it stays where the skin put it.
  auto* horiz_index = dynamic_cast<kit::Container*>(Find("HorizIndex"));
  auto* head_news = Find("HeadNews");
  if (horiz_index != nullptr) {
    auto box = std::make_unique<kit::Container>();
    box->set_fixed_height(220);
    box->set_fixed_width(380);
    box->set_float(true);
    // add returns the control it took, which is the Container made above.
    auto* head_box = static_cast<kit::Container*>(horiz_index->add(std::move(box)));
    if (head_news != nullptr) {
      if (auto moved = head_news->detach_from_parent()) head_box->add(std::move(moved));
    }
    head_box->set_float_position({13, 217});
  }
  const std::filesystem::path info = context_.exe_folder / "info";
  // A pane without a browser gets no page.
  if (auto* pane = paint_manager().find<kit::BrowserPane>("FastNews"); pane != nullptr && pane->has_browser())
    pane->navigate((info / "fastnews.html").string());
  if (auto* pane = paint_manager().find<kit::BrowserPane>("HeadNews"); pane != nullptr && pane->has_browser())
    pane->navigate((info / "headnews.html").string());
  FlashNewsShown = 0;
  // A 1 ms timer creates the pop-up window from the message loop, after creation has returned.
  dk::set_timer(hwnd(), IDT_CREATE_POPUPS, 1);
  return true;
}

kit::Control* TolvaneFrameWnd::Find(std::string_view name) const {
  return const_cast<TolvaneFrameWnd*>(this)->paint_manager().find_control(name);
}

// Handles the standard and private messages. Anything left over goes to the router first, and to
// KitWindow only if the router doesn't take it.
dk::LResult TolvaneFrameWnd::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_CREATE:
      return OnCreate();
    case dk::WM_DESTROY:
      OnDestroy();
      return KitWindow::on_message(msg);
    case dk::WM_SIZE:
      // The round region is applied again on every size change except minimising.
      if (msg.wparam != dk::SIZE_MINIMIZED) kit::apply_round_region(hwnd(), paint_manager());
      return KitWindow::on_message(msg);
    case dk::WM_CLOSE:
      OnClose(msg.wparam);
      return 0;
    case dk::WM_GETMINMAXINFO:
      // Maximising fills the work area given by dk::work_area for this window.
      if (auto* info = msg.payload.get<dk::MinMaxInfo>()) {
        dk::Rect work = dk::work_area(hwnd());
        info->max_position = {0, 0};
        info->max_size = {work.width(), work.height()};
      }
      return KitWindow::on_message(msg);
    // Returning 0 leaves no system frame to calculate or paint.
    case dk::WM_NOTIFY:
    case dk::WM_NCCALCSIZE:
    case dk::WM_NCPAINT:
      return 0;
    case dk::WM_NCHITTEST:
      // Controls of the classes ButtonUI, OptionUI and TextUI are excluded from the caption hit
      // test.
      return kit::caption_hit_test(paint_manager(), hwnd(), msg.lparam, [](const kit::Control& c) {
        return c.class_name() == "ButtonUI" || c.class_name() == "OptionUI" || c.class_name() == "TextUI";
      });
    case dk::WM_NCACTIVATE:
      if (dk::is_minimized(hwnd())) return KitWindow::on_message(msg);
      // While not minimised, a deactivation returns 1 and an activation returns 0.
      return msg.wparam == 0 ? 1 : 0;
    case dk::WM_COMMAND:
      // Only the low 16 bits of wparam carry the command id.
      OnCommand(static_cast<std::uint32_t>(msg.wparam & 0xFFFF));
      return 0;
    case dk::WM_SYSCOMMAND:
      return OnSysCommand(msg);
    case dk::WM_SYSKEYDOWN:
      // Alt+F4 is the system's close command.
      if (msg.wparam == dk::VK_F4)
        return OnSysCommand(dk::Message{hwnd(), dk::WM_SYSCOMMAND, dk::SC_CLOSE, 0, {}});
      return KitWindow::on_message(msg);
    case dk::WM_TIMER:
      OnTimer(static_cast<std::uint32_t>(msg.wparam));
      return KitWindow::on_message(msg);
    case WM_DOWNLOAD_DONE:
      DownloadDone = true;
      // This is the lparam that DownloadToTarget posts: the request's sequence, or 0 when there
      // was no request.
      LastDownloadSequence = msg.lparam;
      return 0;
    case WM_MAIN_ACTION:
      OnMainAction(msg);
      return 0;
    case WM_FILE_READY:
    case WM_UPDATE_INFO_READY:
      router_.Message(msg);
      return 0;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(msg.wparam, msg.lparam);
      return 0;
    case WM_CALENDAR_REMINDER:
      OnCalendarReminder(msg.wparam, msg.lparam);
      return 0;
    case WM_MAIN_COMMAND:
      OnMainCommand(msg);
      return 0;
    case WM_BOARD_ROW_CHANGED:
      // Rows at or beyond kBoardRowCount are dropped.
      if (msg.wparam < static_cast<dk::WParam>(kBoardRowCount)) router_.Message(msg);
      return 0;
    default:
      if (router_.Message(msg)) return 0;
      return KitWindow::on_message(msg);
  }
}

void TolvaneFrameWnd::OnTimer(std::uint32_t id) {
  // The timer fires once: it is killed before the pop-up is made. A failed pop-up closes the
  // window with code 1, which skips the save.
  if (id == IDT_CREATE_POPUPS) {
    dk::kill_timer(hwnd(), IDT_CREATE_POPUPS);
    PopMessageInstance = PopMessage::Create();
    if (PopMessageInstance == nullptr) {
      close(1);
      return;
    }
  }
  // The login window's area makes it on the same tick.
  router_.Timer(id);
}

// Exits. Every exit but the close with a non-zero code asks for the save;
// the store writes only once the start-up read of config.xml has run.
void TolvaneFrameWnd::OrderlyExit(bool save, bool remove_tray, bool close_socket) {
  // Order: the tray icon, the save, the session, then the quit message that ends the loop.
  if (remove_tray) dk::tray_delete(hwnd(), kTrayIconId);
  if (save && save_config) save_config();
  if (close_socket && close_session) close_session();
  dk::post_quit(0);
}

// Code 0 saves; any other code, such as the 1 of a failed pop-up, exits without saving.
void TolvaneFrameWnd::OnClose(dk::WParam code) { OrderlyExit(code == 0, true, true); }

void TolvaneFrameWnd::OnDestroy() {
  // Destruction removes the tray icon and quits, but neither saves nor closes the session.
  dk::tray_delete(hwnd(), kTrayIconId);
  dk::post_quit(0);
}

dk::LResult TolvaneFrameWnd::OnSysCommand(const dk::Message& msg) {
  // The low 4 bits of wparam are masked off before the comparison with SC_CLOSE.
  if ((msg.wparam & 0xFFF0) == dk::SC_CLOSE) {
    // Alt+F4: the tray icon and the session stay until the process ends.
    OrderlyExit(true, false, false);
    return 0;
  }
  // The default handling runs between two maximised checks, so the max and restore buttons swap
  // only when the state really changed.
  const bool was_maximized = dk::is_maximized(hwnd());
  dk::LResult r = dk::default_window_proc(msg);
  const bool maximized = dk::is_maximized(hwnd());
  if (was_maximized != maximized) {
    if (auto* c = Find("maxbtn")) c->set_visible(!maximized);
    if (auto* c = Find("restorebtn")) c->set_visible(maximized);
  }
  return r;
}

void TolvaneFrameWnd::OnCommand(std::uint32_t id) {
  switch (id) {
    case ID_ABOUT:
      // A failed about box closes the window with code 1, without saving.
      if (PopAbout::Open(context_.settings.Ver, context_.urls.web_page(kAboutPage)) == nullptr) close(1);
      break;
    case ID_HELP:
      dk::shell_open(context_.urls.web_page(kHelpPage));
      break;
    case ID_EXIT:
      OrderlyExit(true, true, true);
      break;
    default:
      break;
  }
}

void TolvaneFrameWnd::OnTrayNotify(dk::WParam icon, dk::LParam event) {
  // Balloon clicks are handled whatever icon id comes with them; other events only for
  // kTrayIconId.
  if (event == static_cast<dk::LParam>(dk::NIN_BALLOONUSERCLICK)) {
    OnBalloonClick();
    return;
  }
  if (icon != kTrayIconId) return;
  if (event == dk::WM_LBUTTONDOWN) {
    show(dk::ShowCommand::show_normal);
    dk::set_foreground_window(hwnd());
  } else if (event == dk::WM_RBUTTONDOWN) {
    // At the pointer (the menu keeps itself inside the work area); the work
    // area's corner when the pointer is nowhere known.
    dk::Point at = dk::cursor_position();
    // A work area with right 1920 and bottom 1040 puts the menu at (1919, 1039).
    if (at == dk::kCursorNowhere) {
      const dk::Rect work = dk::work_area(0);
      at = {work.right - 1, work.bottom - 1};
    }
    dk::track_menu(hwnd(), TrayMenuItems(), at);
  }
}

int TolvaneFrameWnd::ShowBalloon(std::string_view title, std::string_view text, BalloonClick click,
                                 std::string link) {
  // The click action and link are stored even when balloons are off, so a click on an earlier
  // balloon then acts on them. Returns 1 only when the tray takes the balloon.
  balloon_click_ = click;
  balloon_link_ = std::move(link);
  if (!BalloonsEnabled) return 0;
  return dk::tray_modify(hwnd(), kTrayIconId, std::nullopt,
                         dk::Balloon{BalloonTitle(title), BalloonText(text), 0})
             ? 1
             : 0;
}

void TolvaneFrameWnd::OnBalloonClick() {
  switch (balloon_click_) {
    case BalloonClick::kOpenLink:
      dk::shell_open(balloon_link_);  // http and https links only
      break;
    case BalloonClick::kFlashTab:
    case BalloonClick::kStudyTab:
      show(dk::ShowCommand::show_normal);
      dk::set_foreground_window(hwnd());
      // send runs the tab switch at once through OnMainAction: 'b' for the flash tab, 'a' for
      // study.
      dk::send(hwnd(), WM_MAIN_ACTION, balloon_click_ == BalloonClick::kFlashTab ? 'b' : 'a');
      break;
    case BalloonClick::kNothing:
      break;
  }
}

// Runs the job on a job thread with this window and context_.jobs.
void TolvaneFrameWnd::StartJobThread(int job) { tolvane::StartJobThread(job, hwnd(), context_.jobs); }

void TolvaneFrameWnd::StartFlashBalloons(int count) {
  // With a count of 3 the countdown starts at 2; a count of 0 starts it at -1.
  flash_balloon_countdown_ = count - 1;
  dk::set_timer(hwnd(), IDT_FLASH_BALLOONS, 8000);
}

void TolvaneFrameWnd::CountDownFlashBalloon() {
  // Stops at 0, and a negative start stays as it is.
  if (flash_balloon_countdown_ > 0) --flash_balloon_countdown_;
}

// True only on the first call after InitWindow; each later call returns false.
bool TolvaneFrameWnd::TakeStudyPageLoad() { return std::exchange(study_page_pending_, false); }

bool TolvaneFrameWnd::TakeTalkPageLoad() { return std::exchange(talk_page_pending_, false); }

void TolvaneFrameWnd::notify(kit::Notification& n) {
  if (n.type == kMenuExit) {
    OrderlyExit(true, true, true);
    return;
  }
  // The settings button drops a system menu at the click point, turned into screen coordinates.
  if (n.type == kit::kNotifyClick && n.sender != nullptr && n.sender == set_btn_) {
    dk::Point drop = dk::client_to_screen(hwnd(), n.point);
    auto* menu = new CSysMenuWnd(SysMenuLinks{context_.settings.Ver, context_.urls.web_page(kAboutPage),
                                              context_.urls.web_page(kHelpPage)});
    menu->Init(set_btn_, drop);
    return;
  }
  router_.Notify(n);
}

}  // namespace tolvane
