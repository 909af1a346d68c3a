// The main window on the headless desktop: its skin, its message table, the
// tray icon and balloons, and its exits.
#include <gtest/gtest.h>

#include "client/frame/pop_message.h"
#include "client/frame/tray_menu.h"
#include "frame_fixture.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/display_backend.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/modal_presenter.h"
#include "platform/desktop/tray.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/container.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/label.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/rich_edit.h"

namespace tolvane {
namespace {

namespace kit = platform::kit;
namespace dk = platform::desktop;
using namespace std::chrono_literals;
using testing::FrameTest;
using testing::LoopEndsByQuit;
using testing::PumpUntil;
using testing::SkinTextWindow;

constexpr const char* kPopPriceSkin =
    "<Window size=\"150,140\"><VerticalLayout><Option name=\"Voicekey\"/></VerticalLayout></Window>";

using FrameWindow = FrameTest;

// The window starts hidden, 1024 by 744 and without a caption. It has a tray icon whose callback
// is WM_TRAY_NOTIFY and running download and speech threads, and every listed control exists in
// the loaded skin.
TEST_F(FrameWindow, StartsHiddenFromTheMainSkinWithItsTrayIcon) {
  EXPECT_EQ(dk::window_class_name(hwnd_), "UIMainFrame");
  EXPECT_EQ(dk::window_title(hwnd_), "Tolvane");
  EXPECT_FALSE(dk::is_visible(hwnd_));
  EXPECT_EQ(dk::window_rect(hwnd_).width(), 1024);
  EXPECT_EQ(dk::window_rect(hwnd_).height(), 744);
  EXPECT_EQ(dk::window_style(hwnd_) & dk::WS_CAPTION, 0u);
  auto icon = dk::tray_icon(hwnd_, kTrayIconId);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->tip, "Tolvane,软件反馈:feedback@localhost");
  EXPECT_EQ(icon->callback_message, WM_TRAY_NOTIFY);
  EXPECT_NE(frame_->download_thread(), 0u);
  EXPECT_NE(frame_->speech_thread(), 0u);

  for (const char* name : {"Exit_btn",
                           "Min_btn",
                           "Set_btn",
                           "maxbtn",
                           "restorebtn",
                           "Login_btn",
                           "Register_btn",
                           "Reg_btn",
                           "username",
                           "netstate",
                           "softver",
                           "Mornews",
                           "Daily_linktext",
                           "switch",
                           "Option_Index",
                           "Option_Todaydata",
                           "Option_FastNews",
                           "Option_News",
                           "Option_Study",
                           "Option_Talk",
                           "Option_Home",
                           "Option_DataAert",
                           "Option_VoicePrice",
                           "Option_TradeAlert",
                           "Option_TradeTrs",
                           "Option_System",
                           "TradeAnnouncement",
                           "TradeInfo",
                           "Title_ad",
                           "Website_ad",
                           "HeadNews",
                           "FastNews",
                           "Index",
                           "SiteNews",
                           "stduy",
                           "Talk",
                           "HorizIndex",
                           "Option_Mon",
                           "Option_Tues",
                           "Option_Thr",
                           "Option_Wes",
                           "Option_Fri",
                           "H_Listdata",
                           "H_Finance",
                           "V_Finance",
                           "Finance_Event",
                           "ListUI1",
                           "Fastnews_list",
                           "Rates",
                           "ChooseNews_Fx",
                           "ChooseNews_Web",
                           "ChooseNews_Hexun",
                           "NewsCheckbox_Alert",
                           "NewsCheckbox_Sound"})
    EXPECT_NE(Find(name), nullptr) << name;

  // The panes wait for the login; HeadNews sits in its floating box.
  for (const char* pane : {"SiteNews", "FastNews", "HeadNews", "Title_ad", "Website_ad", "Index"})
    EXPECT_FALSE(Find(pane)->visible()) << pane;
  // The HeadNews box floats at 380 by 220 as a child of HorizIndex.
  kit::Control* box = Find("HeadNews")->parent();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->is_float());
  EXPECT_EQ(box->fixed_width(), 380);
  EXPECT_EQ(box->fixed_height(), 220);
  EXPECT_EQ(box->parent(), Find("HorizIndex"));
  // FastNews shows a local file from the program folder's info directory rather than a web
  // address.
  auto* fast = frame_->paint_manager().find<kit::BrowserPane>("FastNews");
  EXPECT_EQ(fast->address(), (folder_.path() / "info" / "fastnews.html").string());
  // TradeInfo is read-only and asks for link events.
  auto* info = frame_->paint_manager().find<kit::RichEdit>("TradeInfo");
  EXPECT_TRUE(info->read_only());
  EXPECT_NE(info->event_mask() & kit::kEventLink, 0u);
  EXPECT_EQ(info->bk_color2(), 0x00CFFBCFu);

  // IDT_CREATE_POPUPS makes the hidden message pop-up.
  ASSERT_TRUE(PumpUntil([&] { return frame_->PopMessageInstance != nullptr; }));
  // The pop-up is made by a timer some time after start, hence the pump; once made it stays
  // hidden.
  EXPECT_FALSE(dk::is_visible(frame_->PopMessageInstance->hwnd()));
}

// A handler returning true takes every WM_MAIN_COMMAND the window passes on. kGuestLook and
// kAlarmSound1 stay with the window and never appear; kRelogin is passed on and is also applied
// here. The notice's text is cut at its embedded zero byte.
TEST_F(FrameWindow, CommandsItDoesNotOwnGoToItsRouter) {
  // Chat lines, notices and the trade-master commands go to the areas that
  // registered them; a re-login also shows the member look here.
  std::vector<std::pair<dk::WParam, std::string>> routed;
  frame_->router().OnMessage(WM_MAIN_COMMAND, [&](const dk::Message& msg) {
    routed.emplace_back(msg.wparam, PayloadText(msg));
    return true;
  });
  Command(command::kChatLine, 1, "3|买入 EURUSD");
  // The length 11 keeps the zero byte and the tail after it in the payload.
  Command(command::kServerNotice, 0, std::string("公告\0tail", 11));
  Command(command::kOwnTradeMaster, 0, "老王");
  Command(command::kSystemTradeMaster, 1);
  Command(command::kGuestLook);
  Command(command::kRelogin);
  Command(99);
  Command(command::kAlarmSound1);  // the window's own
  EXPECT_EQ(routed, (std::vector<std::pair<dk::WParam, std::string>>{{command::kChatLine, "3|买入 EURUSD"},
                                                                     {command::kServerNotice, "公告"},
                                                                     {command::kOwnTradeMaster, "老王"},
                                                                     {command::kSystemTradeMaster, ""},
                                                                     {command::kRelogin, ""},
                                                                     {99, ""}}));
  EXPECT_EQ(frame_->MemberStatus, 1) << "the re-login's member look";
}

// A notice or a chat line moves the focus to Option_Home whenever one of these rich edits holds
// it. Item 3 of the switch layout is the page holding TradeAnnouncement, so that edit can take
// focus.
TEST_F(FrameWindow, NoticeAndChatTakeTheFocusFromTheirRichEdits) {
  std::string notice;
  frame_->router().OnMessage(WM_MAIN_COMMAND, command::kServerNotice, [&](const dk::Message& msg) {
    notice = PayloadText(msg);
    return true;
  });
  // The study page holds the notices.
  static_cast<kit::TabLayout*>(Find("switch"))->select_item(3);
  Find("TradeAnnouncement")->set_focus();
  ASSERT_TRUE(Find("TradeAnnouncement")->focused());
  Command(command::kServerNotice, 1, std::string("公告\0tail", 11));
  EXPECT_EQ(notice, "公告");
  EXPECT_TRUE(Find("Option_Home")->focused());
  Find("TradeInfo")->set_focus();
  ASSERT_TRUE(Find("TradeInfo")->focused());
  Command(command::kChatLine, 0, "0|x");
  EXPECT_TRUE(Find("Option_Home")->focused());
}

// kMemberLook sets status 1, marks the window online, hides both login buttons and picks one
// netstate image; kGuestLook sets -1 and offline and picks the other. kRelogin brings the member
// look back.
TEST_F(FrameWindow, GuestAndMemberLooks) {
  Command(command::kMemberLook);
  EXPECT_EQ(frame_->MemberStatus, 1);
  EXPECT_TRUE(frame_->MemberOnline);
  EXPECT_FALSE(Find("Login_btn")->visible());
  EXPECT_FALSE(Find("Register_btn")->visible());
  EXPECT_EQ(Find("netstate")->bk_image(), "file='softleft.png' source='0,210,23,220'");
  Command(command::kGuestLook);
  EXPECT_EQ(frame_->MemberStatus, -1);
  EXPECT_FALSE(frame_->MemberOnline);
  EXPECT_TRUE(Find("Login_btn")->visible());
  EXPECT_TRUE(Find("Register_btn")->visible());
  EXPECT_EQ(Find("netstate")->bk_image(), "file='softleft.png' source='23,210,46,220'");

  Command(command::kRelogin);
  EXPECT_FALSE(Find("Login_btn")->visible());
  EXPECT_EQ(frame_->MemberStatus, 1);
}

TEST_F(FrameWindow, VoiceKeyOfEachPriceWindow) {
  // Commands 20 to 27 reach price windows through PopPriceHandles; with no handles stored they do
  // nothing.
  for (dk::WParam cmd = 20; cmd <= 27; ++cmd) Command(cmd, 1);  // no price windows yet: nothing happens
  SkinTextWindow row2(kPopPriceSkin);
  frame_->PopPriceHandles[2] = row2.hwnd();
  // Command 22 reaches PopPriceHandles[2]; 23 addresses another slot, so window 2 keeps its state.
  Command(22, 1);
  EXPECT_TRUE(row2.option("Voicekey")->selected());
  Command(23, 0);
  EXPECT_TRUE(row2.option("Voicekey")->selected());
  Command(22, 0);
  EXPECT_FALSE(row2.option("Voicekey")->selected());
  Command(22, 5);  // anything but 1 unselects
  EXPECT_FALSE(row2.option("Voicekey")->selected());
}

// Each index just past its table, or negative, is dropped: no balloon, no routed message, no
// notifier post, and the reminder sound stays armed. The accepted calls then show the upper ends:
// 9 for alert balloons, 7 for price balloons and board rows, and 2 for terminals.
TEST_F(FrameWindow, IndexesOutsideTheirTablesAreIgnored) {
  int rows = 0, terminals = 0;
  frame_->router().OnMessage(WM_BOARD_ROW_CHANGED, [&](const dk::Message&) { return ++rows, true; });
  frame_->router().OnMessage(WM_MAIN_ACTION, 'c', [&](const dk::Message&) { return ++terminals, true; });
  testing::RecordingWindow notifier;
  frame_->NotifierWindow = notifier.hwnd();
  frame_->ArmReminderSound();

  std::size_t mark = dk::journal_mark();
  Command(command::kAlertBalloon, 10, "越界");
  Command(command::kAlertBalloon, -1, "越界");
  Command(command::kVoicePriceBalloon, 8, "越界");
  dk::send(hwnd_, WM_BOARD_ROW_CHANGED, 8);
  dk::send(hwnd_, WM_BOARD_ROW_CHANGED, ~0ull);
  dk::send(hwnd_, WM_MAIN_ACTION, 'c', 3);
  dk::send(hwnd_, WM_MAIN_ACTION, 'c', -1);
  dk::send(hwnd_, WM_CALENDAR_REMINDER, 0, 100);
  dk::send(hwnd_, WM_CALENDAR_REMINDER, 2, 5);
  PumpUntil([] { return false; }, 100ms);
  EXPECT_FALSE(dk::find_journal("balloon:", mark).has_value());
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(terminals, 0);
  EXPECT_TRUE(notifier.messages().empty());
  EXPECT_TRUE(frame_->ReminderSoundArmed());

  Command(command::kAlertBalloon, 9, "EURUSD 到达 1.1000");
  auto balloon = dk::shown_balloon();
  ASSERT_TRUE(balloon.has_value());
  EXPECT_EQ(balloon->balloon.title, "交易提醒：");
  EXPECT_EQ(balloon->balloon.text, "EURUSD 到达 1.1000");
  Command(command::kVoicePriceBalloon, 7, "欧元 1.1");
  EXPECT_EQ(dk::shown_balloon()->balloon.title, "价格提醒：");
  dk::send(hwnd_, WM_BOARD_ROW_CHANGED, 7);
  dk::send(hwnd_, WM_MAIN_ACTION, 'c', 2);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(terminals, 1);
}

// Before any reader registers, the window still answers these messages with 0. With catch-all
// handlers added, each file id and action id reaches the router unchanged.
TEST_F(FrameWindow, FileMessagesReachTheirReaders) {
  // Nothing registered yet: the files are dropped, the messages still handled.
  EXPECT_EQ(dk::send(hwnd_, WM_FILE_READY, kNewsQuoteReady).value, 0);
  EXPECT_EQ(dk::send(hwnd_, WM_MAIN_ACTION, kReadRates).value, 0);
  std::vector<int> ready, downloaded;
  frame_->router().OnMessage(WM_MAIN_ACTION, [&](const dk::Message& msg) {
    ready.push_back(static_cast<int>(msg.wparam));
    return true;
  });
  frame_->router().OnMessage(WM_FILE_READY, [&](const dk::Message& msg) {
    downloaded.push_back(static_cast<int>(msg.wparam));
    return true;
  });
  for (dk::WParam w : {4, 5, 6, 7}) dk::send(hwnd_, WM_FILE_READY, w);
  for (dk::WParam w : {2, 3, 10}) dk::send(hwnd_, WM_MAIN_ACTION, w);
  EXPECT_EQ(downloaded, (std::vector<int>{4, 5, 6, 7})) << "each reader registers the files it reads";
  EXPECT_EQ(ready, (std::vector<int>{2, 3, 10}));
  // WM_DOWNLOAD_DONE stays with the window: it sets DownloadDone and stores lParam, here 42, as
  // the last sequence.
  frame_->DownloadDone = false;
  dk::send(hwnd_, WM_DOWNLOAD_DONE, 1, 42);
  EXPECT_TRUE(frame_->DownloadDone);
  EXPECT_EQ(frame_->LastDownloadSequence, 42);
  // Tab switches select their options; the window stays hidden.
  dk::send(hwnd_, WM_MAIN_ACTION, 'd');
  EXPECT_TRUE(frame_->paint_manager().find<kit::Option>("Option_Todaydata")->selected());
  dk::send(hwnd_, WM_MAIN_ACTION, 'b');
  EXPECT_TRUE(frame_->paint_manager().find<kit::Option>("Option_FastNews")->selected());
  EXPECT_FALSE(dk::is_visible(hwnd_));
}

// Two reminders while armed post both to the notifier, as upcoming for wParam 0 and published for
// 1, each carrying its lParam. They play one sound between them and leave the sound disarmed.
TEST_F(FrameWindow, TwoRemindersInAMinutePlayOneSoundAndPostBoth) {
  testing::RecordingWindow notifier;
  frame_->NotifierWindow = notifier.hwnd();
  frame_->ArmReminderSound();
  dk::post(hwnd_, WM_CALENDAR_REMINDER, 0, 5);
  dk::post(hwnd_, WM_CALENDAR_REMINDER, 1, 6);
  ASSERT_TRUE(PumpUntil([&] { return notifier.messages().size() == 2 && Sounds().size() == 1; }));
  EXPECT_EQ(notifier.messages()[0].id, WM_NOTIFIER_UPCOMING);
  EXPECT_EQ(notifier.messages()[0].lparam, 5);
  EXPECT_EQ(notifier.messages()[1].id, WM_NOTIFIER_PUBLISHED);
  EXPECT_EQ(notifier.messages()[1].lparam, 6);
  // Another 200 ms, so a second sound would have shown up.
  PumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(Sounds(), (std::vector<int>{122}));
  EXPECT_FALSE(frame_->ReminderSoundArmed());

  frame_->NotifierWindow = 0;  // a reminder before the notifier exists is dropped
  // Sent rather than posted, so it is handled before TearDown.
  dk::send(hwnd_, WM_CALENDAR_REMINDER, 0, 1);
}

// Eight commands produce six sounds. Job threads may finish in any order, so the sounds are sorted
// before comparing.
TEST_F(FrameWindow, CommandsStartTheirSoundJobs) {
  for (dk::WParam cmd : {1, 2, 4, 5, 41, 49, 40, 50}) Command(cmd);
  ASSERT_TRUE(PumpUntil([&] { return Sounds().size() == 6; }));
  PumpUntil([] { return false; }, 200ms);
  auto sounds = Sounds();
  std::sort(sounds.begin(), sounds.end());
  EXPECT_EQ(sounds, (std::vector<int>{109, 110, 122, 126, 129, 137}));
}

// Job 10 runs on a job thread, yet the navigation is journaled, so it reached the panes. Index
// gets a page from the web server and Website_ad the downloaded local file.
TEST_F(FrameWindow, JobTenNavigatesThePanesOnTheUiThread) {
  std::size_t mark = dk::journal_mark();
  frame_->StartJobThread(10);
  ASSERT_TRUE(PumpUntil([&] { return dk::find_journal("navigate: SiteNews", mark).has_value(); }));
  auto* index = frame_->paint_manager().find<kit::BrowserPane>("Index");
  EXPECT_EQ(index->address(), "http://127.0.0.1:18080/soft/index.html");
  EXPECT_EQ(frame_->paint_manager().find<kit::BrowserPane>("Website_ad")->address(),
            (folder_.path() / "info" / "website.html").string());
}

// ShowBalloon returns 0 and shows nothing while balloons are switched off, and 1 when one is
// shown; an 80-character title is cut to 63.
TEST_F(FrameWindow, BalloonsAreCutAndCanBeSwitchedOff) {
  frame_->BalloonsEnabled = false;
  std::size_t mark = dk::journal_mark();
  EXPECT_EQ(frame_->ShowBalloon("t", "x"), 0);
  EXPECT_FALSE(dk::find_journal("balloon:", mark).has_value());
  frame_->BalloonsEnabled = true;
  EXPECT_EQ(frame_->ShowBalloon(std::string(80, 'T'), "text"), 1);
  EXPECT_EQ(dk::shown_balloon()->balloon.title, std::string(63, 'T'));
}

// A kNothing click leaves the window hidden. For open-link balloons the http link is journaled as
// opened, while the file: link never is.
TEST_F(FrameWindow, BalloonClickActions) {
  std::size_t mark = dk::journal_mark();
  frame_->ShowBalloon("提示", "无事", BalloonClick::kNothing);
  frame_->OnBalloonClick();
  EXPECT_FALSE(dk::is_visible(hwnd_));

  frame_->ShowBalloon("新闻", "文件", BalloonClick::kOpenLink, "file:///etc/passwd");
  dk::post(hwnd_, WM_TRAY_NOTIFY, kTrayIconId, dk::NIN_BALLOONUSERCLICK);
  frame_->ShowBalloon("新闻", "网页", BalloonClick::kOpenLink, "http://127.0.0.1:18080/news/1.html");
  dk::post(hwnd_, WM_TRAY_NOTIFY, 0, dk::NIN_BALLOONUSERCLICK);
  ASSERT_TRUE(PumpUntil(
      [&] { return dk::find_journal("link: http://127.0.0.1:18080/news/1.html", mark).has_value(); }));
  EXPECT_FALSE(dk::find_journal("link: file:", mark).has_value());

  // A click on the balloon itself, as the tray delivers it, with the main
  // window hidden.
  ASSERT_FALSE(dk::is_visible(hwnd_));
  ASSERT_FALSE(frame_->paint_manager().find<kit::Option>("Option_FastNews")->selected());
  ASSERT_EQ(frame_->ShowBalloon("金融快讯:", "快讯标题", BalloonClick::kFlashTab), 1);
  mark = dk::journal_mark();
  // The tray delivers this click itself. kFlashTab shows the window and selects the fast-news
  // option without opening any link.
  ASSERT_TRUE(dk::tray_click_balloon());
  ASSERT_TRUE(PumpUntil([&] { return dk::is_visible(hwnd_); }));
  EXPECT_TRUE(dk::find_journal("window-shown: Tolvane", mark).has_value());
  EXPECT_TRUE(frame_->paint_manager().find<kit::Option>("Option_FastNews")->selected());
  EXPECT_FALSE(dk::find_journal("link:", mark).has_value());
  frame_->ShowBalloon("公告", "学习", BalloonClick::kStudyTab);
  frame_->OnBalloonClick();
  EXPECT_TRUE(frame_->paint_manager().find<kit::Option>("Option_Study")->selected());
}

// A left click shows the window, and a right click opens the four-entry menu, dismissed here.
// ID_HELP opens the help link; ID_ABOUT opens a topmost About window that shows settings.Ver;
// other ids change nothing and the tray icon stays.
TEST_F(FrameWindow, TrayIconShowsTheWindowAndOpensItsMenu) {
  dk::post(hwnd_, WM_TRAY_NOTIFY, kTrayIconId, dk::WM_LBUTTONDOWN);
  ASSERT_TRUE(PumpUntil([&] { return dk::is_visible(hwnd_); }));
  std::size_t mark = dk::journal_mark();
  dk::queue_menu_choice(0);  // dismissed
  dk::post(hwnd_, WM_TRAY_NOTIFY, kTrayIconId, dk::WM_RBUTTONDOWN);
  ASSERT_TRUE(PumpUntil([&] {
    return dk::find_journal("menu: 关于软件 | 使用帮助 | - | 退出软件 -> none", mark).has_value();
  }));
  dk::send(hwnd_, dk::WM_COMMAND, ID_HELP);
  ASSERT_TRUE(dk::find_journal("link: http://127.0.0.1:18080/archives/2501.html", mark).has_value());
  context_->settings.Ver = "1.2.3";
  dk::send(hwnd_, dk::WM_COMMAND, ID_ABOUT);
  dk::Hwnd about = kit::find_skin_window("About.xml");
  ASSERT_NE(about, 0u);
  EXPECT_EQ(kit::find_paint_manager(about)->find_control("aboutver")->text(), "1.2.3");
  EXPECT_NE(dk::window_ex_style(about) & dk::WS_EX_TOPMOST, 0u);
  dk::destroy_window(about);
  dk::send(hwnd_, dk::WM_COMMAND, 12345);  // any other id: nothing
  EXPECT_TRUE(dk::tray_icon(hwnd_, kTrayIconId).has_value());
}

// A display a person looks at, and the person at it answering menus: where
// the menu was asked to open.
struct SeenDisplay : dk::DisplayBackend {
  // The only override: windows count as seen by someone, unlike the headless display the other
  // tests use.
  bool shows_windows() const override { return true; }
};
// Records where each menu is asked to open and dismisses it by returning 0; boxes get no answer
// and balloons are ignored.
struct MenuWatcher : dk::ModalPresenter {
  std::vector<dk::Point> menus;
  std::optional<int> show_box(dk::Hwnd, std::string_view, std::string_view, dk::BoxButtons) override {
    return std::nullopt;
  }
  std::uint32_t show_menu(dk::Hwnd, const std::vector<dk::MenuItem>&, dk::Point at) override {
    menus.push_back(at);
    return 0;
  }
  void show_balloon(const dk::ShownBalloon&, std::optional<dk::Rect>) override {}
  void hide_balloon() override {}
};

TEST_F(FrameWindow, TheTrayMenuOpensAtThePointer) {
  MenuWatcher person;
  dk::ModalPresenter* kit_presenter = dk::modal_presenter();
  dk::set_modal_presenter(&person);
  dk::set_display_backend(std::make_unique<SeenDisplay>());
  // The pointer sits below the work area; the menu is still expected to be asked to open at
  // exactly this point.
  dk::set_cursor_position({1700, 1060});  // on the task bar, below the work area
  dk::post(hwnd_, WM_TRAY_NOTIFY, kTrayIconId, dk::WM_RBUTTONDOWN);
  const bool opened = PumpUntil([&] { return !person.menus.empty(); });
  // Both are restored before the ASSERT, so a failed wait cannot leave this presenter and display
  // installed for later tests.
  dk::set_display_backend(nullptr);
  dk::set_modal_presenter(kit_presenter);
  ASSERT_TRUE(opened);
  EXPECT_EQ(person.menus.front(), (dk::Point{1700, 1060})) << "the menu keeps itself inside the work area";
}

// Each exit: whether config.xml is written (only after the start-up read)
// and whether the tray icon goes.
struct ExitCase {
  const char* name;
  std::uint32_t message;
  dk::WParam wparam;
  bool settings_read;
  bool writes;
  bool removes_tray;
};
// Prints the case's name in failure output instead of its raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class FrameExit : public FrameTest, public ::testing::WithParamInterface<ExitCase> {};

// Every exit must end the loop with a quit and keep the window. config.xml appears only when
// settings were read first and the exit saves: WM_CLOSE 1 quits without saving, and Alt+F4 leaves
// the tray icon.
TEST_P(FrameExit, SavesOnlyWhereItShould) {
  const ExitCase& c = GetParam();
  // Load counts as the start-up read; without it no exit writes config.xml.
  if (c.settings_read) context_->config.Load(context_->settings);
  const auto config = folder_.path() / "config.xml";
  dk::send(hwnd_, c.message, c.wparam);
  EXPECT_TRUE(LoopEndsByQuit()) << c.name;
  EXPECT_EQ(std::filesystem::exists(config), c.writes) << c.name;
  EXPECT_EQ(!dk::tray_icon(hwnd_, kTrayIconId).has_value(), c.removes_tray) << c.name;
  EXPECT_TRUE(dk::is_window(hwnd_)) << "the main window is never destroyed by an exit";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameExit,
    ::testing::Values(ExitCase{"tray exit", dk::WM_COMMAND, ID_EXIT, true, true, true},
                      ExitCase{"tray exit before the read", dk::WM_COMMAND, ID_EXIT, false, false, true},
                      ExitCase{"close 0", dk::WM_CLOSE, 0, true, true, true},
                      ExitCase{"close 1", dk::WM_CLOSE, 1, true, false, true},
                      ExitCase{"alt+f4", dk::WM_SYSCOMMAND, dk::SC_CLOSE, true, true, false},
                      ExitCase{"alt+f4 before the read", dk::WM_SYSCOMMAND, dk::SC_CLOSE, false, false,
                               false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "alt+f4 before the read"
      // becomes "alt_f4_before_the_read".
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The exit item of the Set_btn menu, sent as a notification, saves config.xml and quits as the
// tray exit does.
TEST_F(FrameWindow, MenuExitNotificationSaves) {
  context_->config.Load(context_->settings);
  frame_->paint_manager().send_notify(Find("Set_btn"), "menu_Exit");
  EXPECT_TRUE(LoopEndsByQuit());
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "config.xml"));
}

}  // namespace
}  // namespace tolvane
