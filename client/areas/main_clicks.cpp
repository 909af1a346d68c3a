/*
 * Dispatches the main skin's click notifications by sender name. The actions cover minimising, web
 * pages, the login and settings windows, the balloon options, the calendar's weekday tabs and row
 * options, the board rows' price windows and the tab layout's pages. OnClick tries its groups in a
 * fixed order, stops at the first match and returns false for senders it does not know. It reaches
 * everything through the AreaContext: the frame's balloon and page-load flags, the view's calendar
 * state and steps, and the login, settings and price windows.
 */
#include "client/areas/main_clicks.h"

#include "client/login/pop_login.h"
#include "client/base/messages.h"
#include "client/main_view/calendar_clicks.h"
#include "client/main_view/clock_values.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/shell_open.h"
#include "platform/desktop/window.h"
#include "platform/kit/container.h"
#include "platform/kit/option.h"
#include "platform/kit/rich_edit.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

constexpr std::string_view kHomePath = "/";
constexpr std::string_view kDownloadPath = "/quilletdownload.html";
constexpr std::string_view kShareText =
    "Tolvane软件,非常好用的交易辅助工具。即时新闻推送，语音报价，强大的交易提醒，完美整合MT4。下载地址：";
constexpr std::string_view kShareDone = "链接复制成功！您可在输入文字时点击右键选择粘贴。感谢您的分享！";
constexpr std::string_view kExitBalloonTitle = "Tolvane：";
constexpr std::string_view kExitBalloonText = "软件正在为您实时监控市场动态，点击图标右键菜单退出！";
// The speech thread's jobs that load the study and talk panes.
constexpr dk::WParam kStudyPaneJob = 6;
constexpr dk::WParam kTalkPaneJob = 7;
// Login window progress code: open for a member login.
constexpr dk::WParam kReopenForLogin = 6;

// The pages of the tab layout "switch".
enum Page { kStartPage = 0, kCalendarPage = 1, kFlashNewsPage = 2, kStudyPage = 3, kTalkPage = 4 };

// Maps each settings-window tab option to the WM_SETTINGS_COMMAND wParam that opens that tab.
struct SettingsTab {
  std::string_view option;
  dk::WParam command;
};
constexpr SettingsTab kSettingsTabs[] = {{"Option_DataAert", 2},
                                         {"Option_VoicePrice", 3},
                                         {"Option_TradeAlert", 4},
                                         {"Option_TradeTrs", 6},
                                         {"Option_System", 5}};

}  // namespace

bool MainClicks::OnClick(kit::Notification& n) {
  // Runs before the null check, so even a click without a sender brings the calendar date up to
  // date.
  UpdateCalendarDate();
  if (n.sender == nullptr) return false;
  auto* option = dynamic_cast<kit::Option*>(n.sender);
  // Read before any handler acts: for a checkbox, the new state is !was_selected, e.g. a sound box
  // that was off turns the sound on.
  const bool was_selected = option != nullptr && option->selected();
  const std::string_view name = n.sender->name();

  if (OnButton(name)) return true;
  if (name == "NewsCheckbox_Sound") {
    areas_.frame.BalloonSound = !was_selected;
    return true;
  }
  if (name == "NewsCheckbox_Alert") {
    OnBalloonsOption(was_selected);
    return true;
  }
  // Tabs are numbered from 1: the option at index k gives tab k + 1.
  for (std::size_t k = 0; k < kWeekdayOptions.size(); ++k) {
    if (name == kWeekdayOptions[k]) {
      OnWeekdayTab(static_cast<int>(k) + 1);
      return true;
    }
  }
  if (OnBoardTile(n.sender, was_selected)) return true;
  if (name == "Mornews") {
    dk::shell_open(areas_.shell.urls.web_page(kHomePath));
    return true;
  }
  if (OnPage(name)) return true;
  if (name == "p_CheckSms" || name == "p_AlertBox") {
    OnCalendarRowOption(*n.sender, name == "p_AlertBox");
    return true;
  }
  return false;
}

void MainClicks::UpdateCalendarDate() {
  MainView& view = areas_.view;
  // ChooseCalendarDay maps the Beijing time to the calendar's day; ShownWeekday changes only when
  // that day differs from now.
  const std::int64_t now = view.clock().BeijingNow;
  const CalendarDayChoice day = ChooseCalendarDay(now);
  view.CalendarDate = day.CalendarDate;
  if (day.CalendarDate != now) view.ShownWeekday = day.Weekday;  // a weekend: Friday
}

bool MainClicks::OnButton(std::string_view name) {
  TolvaneFrameWnd& frame = areas_.frame;
  if (name == "Exit_btn") {
    Minimise();
    frame.ShowBalloon(kExitBalloonTitle, kExitBalloonText);
  } else if (name == "Register_btn") {
    dk::shell_open(areas_.shell.urls.web_page(shell::kRegisterPath));
  } else if (name == "Login_btn") {
    // The login window shows itself, in its re-login mode.
    if (areas_.login.window != nullptr)
      dk::send(areas_.login.window->hwnd(), WM_LOGIN_PROGRESS, kReopenForLogin);
  } else if (name == "Reg_btn") {
    ShareText();
  } else if (name == "Option_Home") {
    // A 0 handle means the settings window does not exist yet, and nothing is hidden.
    if (dk::Hwnd important = areas_.important.hwnd(); important != 0)
      dk::show_window(important, dk::ShowCommand::hide);
  } else if (name == "Min_btn") {
    Minimise();
  } else {
    // A name that matches no button and no settings tab returns false, so OnClick goes on to its
    // other groups.
    for (const SettingsTab& tab : kSettingsTabs) {
      if (name == tab.option) {
        ShowSettingsTab(tab.command);
        return true;
      }
    }
    return false;
  }
  return true;
}

bool MainClicks::OnBoardTile(const kit::Control* sender, bool was_selected) {
  const QuoteBoardRows& board = areas_.view.board();
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
    // Rows are matched by the control's identity, not its name; rows without a tile option are
    // skipped.
    if (board[r].TileOption == nullptr || board[r].TileOption != sender) continue;
    // A tile that was selected before the click means its window was shown, so the click hides it;
    // otherwise the window is shown. A row whose price window does not exist still counts as
    // handled.
    if (dk::Hwnd window = areas_.prices.handle(r); window != 0)
      dk::show_window(window, was_selected ? dk::ShowCommand::hide : dk::ShowCommand::show_normal);
    return true;
  }
  return false;
}

bool MainClicks::OnPage(std::string_view name) {
  // Both news options select the same flash-news page.
  if (name == "Option_News" || name == "Option_FastNews") {
    ShowPage(kFlashNewsPage);
  } else if (name == "Option_Index") {
    ShowPage(kStartPage);
  } else if (name == "Option_Todaydata") {
    ShowPage(kCalendarPage);
  } else if (name == "Option_Study") {
    OnStudyPage();
  } else if (name == "Option_Talk") {
    OnTalkPage();
  } else {
    return false;
  }
  return true;
}

void MainClicks::Minimise() { dk::send(main(), dk::WM_SYSCOMMAND, dk::SC_MINIMIZE); }

void MainClicks::ShareText() {
  dk::set_clipboard_text(std::string(kShareText) + areas_.shell.urls.web_page(kDownloadPath));
  dk::beep(0xFFFFFFFF);
  dk::message_box(main(), kShareDone, "提醒");
}

void MainClicks::ShowSettingsTab(dk::WParam tab) {
  // Before the start-up step made the window, nothing is shown.
  const dk::Hwnd important = areas_.important.hwnd();
  if (important == 0) return;
  dk::show_window(important, dk::ShowCommand::show_normal);
  // Sent after the window is shown, so the tab has switched by the time this returns.
  dk::send(important, WM_SETTINGS_COMMAND, tab, 0);
}

void MainClicks::OnBalloonsOption(bool was_selected) {
  TolvaneFrameWnd& frame = areas_.frame;
  // Turning the balloons off also turns their sound off and disables the sound box; turning them
  // on enables both, with the sound on.
  frame.BalloonsEnabled = !was_selected;
  frame.BalloonSound = !was_selected;
  if (auto* sound = Find<kit::Option>("NewsCheckbox_Sound")) {
    sound->select(!was_selected);
    sound->set_enabled(!was_selected);
  }
}

void MainClicks::OnWeekdayTab(int tab) {
  MainView& view = areas_.view;
  MainViewSteps& steps = view.steps();
  // PlanWeekdayTab weighs the clicked tab against the selected and shown weekdays. kNothing
  // returns before SelectedWeekday is set; both other cases record the tab.
  switch (PlanWeekdayTab(tab, view.SelectedWeekday, view.ShownWeekday)) {
    case WeekdayTabStep::kNothing:
      return;
    case WeekdayTabStep::kRenderToday:
      // Each step is optional in MainViewSteps and is skipped while it is unset.
      if (steps.render_calendar_day) steps.render_calendar_day(0);
      break;
    case WeekdayTabStep::kDownload:
      if (steps.clear_calendar_day) steps.clear_calendar_day(1);
      if (steps.start_calendar_download) steps.start_calendar_download(kCalendarFetchWeekday);
      break;
  }
  view.SelectedWeekday = tab;
}

void MainClicks::OnCalendarRowOption(const kit::Control& sender, bool alert) {
  MainView& view = areas_.view;
  // The sender's user data identifies the row; an empty plan ends the click with nothing changed.
  const auto choice = PlanCalendarRowChoice(sender.user_data(), view.ShownWeekday, view.SelectedWeekday);
  if (!choice) return;
  // The row's option decides (the state before this click).
  const CalendarRow& row = view.calendar_rows()[static_cast<std::size_t>(choice->row)];
  const kit::Option* option = alert ? row.AlertOption : row.SmsOption;
  // A missing or disabled option, or an unset step, leaves the click without effect.
  if (option == nullptr || !option->enabled() || !view.steps().set_calendar_choice) return;
  view.steps().set_calendar_choice(choice->day, choice->row, alert, CalendarChoiceState(option->selected()));
}

void MainClicks::ShowPage(int page) {
  // The page number is the tab layout's item index; without a "switch" layout the page does not
  // change.
  if (auto* pages = Find<kit::TabLayout>("switch")) pages->select_item(page);
}

void MainClicks::OnStudyPage() {
  TolvaneFrameWnd& frame = areas_.frame;
  // Taken here, on the UI thread, so a second click before the speech thread
  // reaches the job does not load the pane twice.
  if (frame.TakeStudyPageLoad()) {
    dk::post_thread(frame.speech_thread(), TM_SPEECH_JOB, kStudyPaneJob);
    if (auto* trade_info = Find<kit::RichEdit>("TradeInfo")) trade_info->scroll_to_top();
  }
  ShowPage(kStudyPage);
  if (auto* home = Find("Option_Home")) home->set_focus();
}

void MainClicks::OnTalkPage() {
  TolvaneFrameWnd& frame = areas_.frame;
  // The pane's job is posted only when TakeTalkPageLoad hands out the load; unlike the study page,
  // nothing is scrolled.
  if (frame.TakeTalkPageLoad()) {
    dk::post_thread(frame.speech_thread(), TM_SPEECH_JOB, kTalkPaneJob);
  }
  ShowPage(kTalkPage);
}

}  // namespace tolvane
