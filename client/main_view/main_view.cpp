// The main view built by IDT_MAIN_START, and the start-up step.
#include "client/main_view/main_view.h"

#include <cstdio>

#include "client/base/job_ids.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/kit/list.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {
// Each pane found is made visible at start; a missing one is skipped.
constexpr std::array<std::string_view, 6> kBrowserPanes = {"Website_ad", "Title_ad", "HeadNews",
                                                           "Index",      "FastNews", "SiteNews"};
// The controls of the main skin that the view works with. The lists
// Fastnews_list, Rates and ListUI1 and the browser panes may be missing:
// their rows are still built and kept.
const std::vector<std::string_view> kNeededControls = {
    "netstate",         "Option_Mon",         "Option_Tues",        "Option_Thr",
    "Option_Wes",       "Option_Fri",         "Finance_Event",      "V_Finance",
    "H_Finance",        "H_Listdata",         "ChooseNews_Fx",      "ChooseNews_Web",
    "ChooseNews_Hexun", "NewsCheckbox_Alert", "NewsCheckbox_Sound", "softver"};
}  // namespace

MainView::MainView(MainViewHost& host) : host_(host) {}

MainView::~MainView() = default;

void MainView::ReportMissingControls() const {
  // Runs once per build, since OnMainStart builds the view only once.
  const std::vector<std::string> missing = platform::kit::missing_controls(main(), kNeededControls);
  if (missing.empty()) return;
  // Without a main window there is no skin name, so a placeholder names it in the report.
  std::string skin = main() != 0 ? dk::window_skin(main()) : std::string();
  if (skin.empty()) skin = "(无窗口)";
  for (const std::string& name : missing)
    std::fprintf(stderr, "tolvane: 界面文件 %s 缺少控件 %s，相关操作已跳过\n", skin.c_str(), name.c_str());
  std::fflush(stderr);
}

kit::Control* MainView::Place(kit::Container* list, std::unique_ptr<kit::Control> control) {
  // The pointer is taken before the move; the control is then owned by the list or by unplaced_,
  // which lives as long as the view.
  kit::Control* placed = control.get();
  if (list != nullptr) {
    list->add(std::move(control));
  } else {
    unplaced_.push_back(std::move(control));
  }
  return placed;
}

void MainView::CloseMainWindow() {
  // The client is closing: the timers the start had armed already stop.
  for (std::uint32_t id : {IDT_MINUTE_TICK, IDT_DOWNLOAD_SEQUENCER, IDT_MT4_DISCOVER, IDT_LOADING_ANIMATION,
                           IDT_WELCOME_BALLOON})
    dk::kill_timer(main(), id);
  // Posted, so the close comes after the current handler returns.
  dk::post(main(), dk::WM_CLOSE, 1, 0);
}

void MainView::OnMainStart() {
  // A later tick of the start timer only stops it.
  if (MainViewBuilt) {
    dk::kill_timer(main(), IDT_MAIN_START);
    return;
  }
  // Set first: a modal box further down serves timers, and a second tick
  // must find the view taken.
  MainViewBuilt = true;
  ReportMissingControls();

  // Member or guest image, chosen by the login state.
  if (auto* net = Find("netstate")) net->set_bk_image(host_.logged_in() ? kMemberNetImage : kGuestNetImage);
  dk::kill_timer(main(), IDT_MAIN_START);
  host_.StartJob(kJobLoadPanes);
  for (std::string_view pane : kBrowserPanes)
    if (auto* c = Find(pane)) c->set_visible(true);
  for (std::string_view name : kWeekdayOptions)
    if (auto* option = Find<kit::Option>(name)) option->set_visible(false);

  // Computed before the clock step runs, so the step reads fresh values.
  clock_ = ComputeClockValues();
  if (steps_.update_clock_and_market_hours) steps_.update_clock_and_market_hours();
  // False means the main window is already closing; nothing more is built.
  if (!StartUp()) return;

  BuildFlashNewsList();
  if (!BuildQuoteBoard()) return;

  // Cleared before the discovery step, which may set them again.
  Mt4Attached = false;
  Mt4TerminalIndex = 0;
  if (steps_.discover_and_attach_terminal) steps_.discover_and_attach_terminal();
  ArmMainTimer(main(), IDT_MT4_DISCOVER);

  // The alert-and-settings window made its board lists itself.
  if (Mt4Attached) {
    if (steps_.read_market_watch) steps_.read_market_watch();
  } else {
    // Without a terminal, the rates come from the delayed-quote file. The board rows exist by now,
    // so the read shows them.
    OnFileReady(kReadRates);
  }
  // Cleared again by the feed cycle's holiday check.
  QuotesIdle = true;

  BuildCalendarRows();
  SelectCalendarWeekday();
  BuildLoadingIndicator();

  // Sent, so the voice command is handled before the lines below run.
  dk::send(main(), WM_MAIN_COMMAND, command::kVoiceKeyFirst, 1);
  // Posted, so the flash-news read runs after this start has returned.
  dk::post(main(), WM_FILE_READY, kNewsQuoteReady, 0);
  CalendarFullLoad = true;
  if (steps_.start_calendar_download) steps_.start_calendar_download(kCalendarFetchDay0);
  ArmMainTimer(main(), IDT_WELCOME_BALLOON);
}

void MainView::BuildFlashNewsList() {
  auto* list = Find<kit::Container>("Fastnews_list");
  if (auto* finance = Find("Finance_Event")) finance->set_show_html(true);
  LoadedWeekday = 0;
  for (int i = 0; i < kFlashNewsRows; ++i) {
    // Place returns the Control made by MakeFlashTitleLabel or MakeFlashContentLabel, so it is a
    // Text.
    flash_rows_[i].TitleLabel = static_cast<kit::Text*>(Place(list, MakeFlashTitleLabel()));
    flash_rows_[i].ContentLabel = static_cast<kit::Text*>(Place(list, MakeFlashContentLabel()));
  }
}

bool MainView::BuildQuoteBoard() {
  auto* list = Find<kit::Container>("Rates");
  // All rows are built before the price windows. If those windows fail, the main window closes and
  // the rows stay unselected.
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) Place(list, BuildBoardRow(r, board_[r]));
  if (!host_.price_windows().CreateAll(WorkArea)) {
    CloseMainWindow();
    return false;
  }
  // Only row 0's tile starts selected.
  for (int r = 0; r < tolvane::kBoardRowCount; ++r) board_[r].TileOption->select(r == 0);
  return true;
}

void MainView::BuildCalendarRows() {
  auto* main_list = Find<kit::Container>("ListUI1");
  market::PopImportantHandle& important = host_.important();
  for (int i = 0; i < kCalendarRows; ++i) {
    Place(main_list, BuildCalendarRow(i, calendar_rows_[static_cast<std::size_t>(i)]));
    // Kept here when the alert-and-settings window has no Important_List.
    if (auto row =
            important.AddImportantRow(BuildImportantRow(i, important_rows_[static_cast<std::size_t>(i)])))
      unplaced_.push_back(std::move(row));
  }
}

void MainView::SelectCalendarWeekday() {
  const CalendarDayChoice day = ChooseCalendarDay(clock_.BeijingNow);
  CalendarDate = day.CalendarDate;
  ShownWeekday = ClockWeekday = SelectedWeekday = day.Weekday;
  // The option index is Weekday - 1, so Weekday 3 selects entry 2 of kWeekdayOptions.
  if (auto* option = Find<kit::Option>(kWeekdayOptions[static_cast<std::size_t>(day.Weekday - 1)]))
    option->select(true);
}

void MainView::BuildLoadingIndicator() {
  // The animation starts again at its first frame.
  LoadingFrame = 0;
  auto text = std::make_unique<kit::Label>();
  text->set_float(true);
  text->set_float_pos(kit::Rect::from_size(330, 100, 100, 24));
  text->set_fixed_width(100);
  text->set_fixed_height(24);
  text->set_show_html(true);
  auto image = std::make_unique<kit::Control>();
  image->set_float(true);
  image->set_float_pos(kit::Rect::from_size(310, 104, 16, 16));
  image->set_fixed_width(16);
  image->set_fixed_height(16);
  ArmMainTimer(main(), IDT_LOADING_ANIMATION);
  auto* box = Find<kit::Container>("H_Listdata");
  // The icon is placed before the text; both float at fixed positions in H_Listdata.
  loading_image_ = Place(box, std::move(image));
  loading_text_ = Place(box, std::move(text));
}

void MainView::ApplyStartUpOptions() {
  auto* web = Find<kit::Option>("ChooseNews_Web");
  auto* hexun = Find<kit::Option>("ChooseNews_Hexun");
  auto* alert = Find<kit::Option>("NewsCheckbox_Alert");
  auto* sound = Find<kit::Option>("NewsCheckbox_Sound");
  // StartUp sets NewsSource to 0 just before this call, so both source choices start disabled.
  if (NewsSource == 0) {
    if (web != nullptr) web->set_enabled(false);
    if (hexun != nullptr) hexun->set_enabled(false);
  }
  // Balloons and their sound are on at start.
  if (alert != nullptr) alert->select(true);
  if (sound != nullptr) sound->select(true);
}

void MainView::ApplyGuestSession() {
  if (host_.logged_in()) return;
  host_.important().EnableOwnTraderEntry(false);
  host_.important().EnableTraderRequests(false);
  if (steps_.render_guest_notice) steps_.render_guest_notice(kGuestNotice);
  if (steps_.render_guest_chat_line) steps_.render_guest_chat_line(kGuestChatLine);
}

bool MainView::StartUp() {
  host_.EnableBalloons();
  NewsSource = 0;
  ApplyStartUpOptions();

  // Later handed to the price windows when BuildQuoteBoard creates them.
  WorkArea = dk::work_area(0);
  WorkWidth = WorkArea.width();
  WorkHeight = WorkArea.height();

  // With no notifier step set, start-up goes on; only a failing step stops it.
  if (steps_.create_notifier && !steps_.create_notifier()) {
    CloseMainWindow();
    return false;
  }
  if (!host_.CreatePopImportant()) {
    CloseMainWindow();
    return false;
  }
  ApplyGuestSession();

  market::Settings& settings = host_.settings();
  // Defaults are written before OnFileReady(kReadSettings) loads config.xml into the same
  // settings.
  settings.RateSetup = market::DefaultRateSetup();
  // Every board row starts from an empty state.
  for (auto& row : board_state_) row = market::QuoteBoardRowState{};
  settings.AlertTime = 5;
  settings.SoftPer = true;
  settings.Ver = "1.0.0";
  OnFileReady(kReadSettings);

  // The sequencer's constructor already loaded the head-news batch, so this first tick requests
  // the analysis feed.
  ArmMainTimer(main(), IDT_DOWNLOAD_SEQUENCER, 5000);
  host_.StartJob(kJobUpdateInfo);
  // The minute tick drives the clock and, through the feed cycle, the later batches.
  ArmMainTimer(main(), IDT_MINUTE_TICK);
  return true;
}

}  // namespace tolvane
