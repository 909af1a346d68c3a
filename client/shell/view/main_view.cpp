// The main view built by IDT_MAIN_START, and the start-up step.
#include "client/shell/view/main_view.h"

#include "client/market/symbol_list.h"
#include "client/shell/job_ids.h"
#include "client/shell/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/timer.h"
#include "platform/kit/combo.h"
#include "platform/kit/list.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {
// Browser panes made visible at start. A pane missing from the layout is skipped because it is
// looked up with Optional.
constexpr std::array<std::string_view, 6> kBrowserPanes = {"Website_ad", "Title_ad", "HeadNews",
                                                           "Index",      "FastNews", "SiteNews"};
}  // namespace

MainView::MainView(MainViewHost& host, MainViewHooks hooks) : host_(host), hooks_(std::move(hooks)) {
  // The view hooks only these two timers itself. The handlers capture this, so the view must
  // outlive the TimerRouter's dispatch.
  timers_.Hook(IDT_MAIN_START, [this] { OnMainStart(); });
  timers_.Hook(IDT_PRICE_HIGHLIGHT, [this] { EndPriceHighlight(); });
}

MainView::~MainView() = default;

// The control goes into the container when there is one. Otherwise unplaced_ keeps ownership of
// it. Either way, the returned raw pointer stays valid for the view's life.
kit::Control* MainView::Place(kit::Container* list, std::unique_ptr<kit::Control> control) {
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
  // The close is posted only after the timers are stopped, so no queued tick restarts work on a
  // closing window.
  dk::post(main(), dk::WM_CLOSE, 1, 0);
}

void MainView::OnMainStart() {
  // A tick that arrives after the build only stops the timer.
  if (MainViewBuilt) {
    dk::kill_timer(main(), IDT_MAIN_START);
    return;
  }
  // Set first: a modal box further down serves timers, and a second tick
  // must find the view taken.
  MainViewBuilt = true;

  // The network image reflects the login state at the first tick.
  if (auto* net = Required("netstate")) net->set_bk_image(host_.logged_in() ? kMemberNetImage : kGuestNetImage);
  dk::kill_timer(main(), IDT_MAIN_START);
  host_.StartJob(kJobLoadPanes);
  for (std::string_view pane : kBrowserPanes)
    if (auto* c = Optional(pane)) c->set_visible(true);
  for (std::string_view name : kWeekdayOptions)
    if (auto* option = Required<kit::Option>(name)) option->set_visible(false);

  // The clock values are computed before the hook runs and before SelectCalendarWeekday, which
  // reads clock_.BeijingNow.
  clock_ = ComputeClockValues();
  if (hooks_.update_clock_and_market_hours) hooks_.update_clock_and_market_hours();
  // False means StartUp has already started closing the main window, so the build stops here.
  if (!StartUp()) return;

  BuildFlashNewsList();
  if (!BuildQuoteBoard()) return;

  // The attach state is reset before discovery so that the branch below reflects only this
  // attempt.
  Mt4Attached = false;
  Mt4TerminalIndex = 0;
  if (hooks_.discover_and_attach_terminal) hooks_.discover_and_attach_terminal();
  ArmMainTimer(main(), IDT_MT4_DISCOVER);

  FillPopImportantLists();
  // With a terminal attached, quotes come from its market watch; otherwise the rates file is read
  // through kReadRates.
  if (Mt4Attached) {
    if (hooks_.read_market_watch) hooks_.read_market_watch();
  } else {
    OnFileReady(kReadRates);
  }
  QuotesIdle = true;

  // The important list is looked up in pop_important_, which StartUp has set by now.
  BuildCalendarRows();
  SelectCalendarWeekday();
  BuildLoadingIndicator();

  // send runs the voice-key command before continuing, while the news-quote file-ready message is
  // only queued.
  dk::send(main(), WM_MAIN_COMMAND, command::kVoiceKeyFirst, 1);
  dk::post(main(), WM_FILE_READY, kNewsQuoteReady, 0);
  CalendarFullLoad = true;
  if (hooks_.start_calendar_download) hooks_.start_calendar_download(kCalendarFetchDay0);
  ArmMainTimer(main(), IDT_WELCOME_BALLOON);
}

void MainView::BuildFlashNewsList() {
  auto* list = Optional<kit::Container>("Fastnews_list");
  if (auto* finance = Required("Finance_Event")) finance->set_show_html(true);
  LoadedWeekday = 0;
  for (int i = 0; i < kFlashNewsRows; ++i) {
    // Each flash row gets a title label and a content label. Without Fastnews_list they are kept
    // in unplaced_.
    flash_rows_[i].TitleLabel = static_cast<kit::Text*>(Place(list, MakeFlashTitleLabel()));
    flash_rows_[i].ContentLabel = static_cast<kit::Text*>(Place(list, MakeFlashContentLabel()));
  }
}

bool MainView::BuildQuoteBoard() {
  auto* list = Optional<kit::Container>("Rates");
  for (int r = 0; r < market::kBoardRowCount; ++r) Place(list, BuildBoardRow(r, board_[r]));
  // CreateAll lays the price windows out on the WorkArea that StartUp measured.
  if (!host_.price_windows().CreateAll(WorkArea)) {
    CloseMainWindow();
    return false;
  }
  // Only row 0's tile is selected, matching the price window that CreateAll shows.
  for (int r = 0; r < market::kBoardRowCount; ++r) board_[r].TileOption->select(r == 0);
  return true;
}

// The combos are filled only while empty: the alert-and-settings window may
// have made these items itself, and the readers address them by index.
void MainView::FillPopImportantLists() {
  if (auto* currency = lookup_.Required<kit::Combo>(pop_important_, "Currency"); currency && currency->count() == 0) {
    // Currency gets kBoardRowCount empty items, which are filled later by index.
    for (int r = 0; r < market::kBoardRowCount; ++r) currency->add_new<kit::ListLabelElement>();
  }
  // k runs from 1, so the combos are named Currency_1 to Currency_<kBoardRowCount>.
  for (int k = 1; k <= market::kBoardRowCount; ++k) {
    auto* combo = lookup_.Required<kit::Combo>(pop_important_, "Currency_" + std::to_string(k));
    if (combo == nullptr || combo->count() != 0) continue;
    for (std::string_view symbol : market::SymbolList) combo->add_new<kit::ListLabelElement>()->set_text(symbol);
  }
}

void MainView::BuildCalendarRows() {
  auto* main_list = Optional<kit::Container>("ListUI1");
  auto* important_list = lookup_.Optional<kit::Container>(pop_important_, "Important_List");
  for (int i = 0; i < kCalendarRows; ++i) {
    Place(main_list, BuildCalendarRow(i, calendar_rows_[static_cast<std::size_t>(i)]));
    Place(important_list, BuildImportantRow(i, important_rows_[static_cast<std::size_t>(i)]));
  }
}

void MainView::SelectCalendarWeekday() {
  // Weekday is 1-based: Weekday 1 selects kWeekdayOptions[0].
  const CalendarDayChoice day = ChooseCalendarDay(clock_.BeijingNow);
  CalendarDate = day.CalendarDate;
  // Shown, clock and selected weekday all start on the chosen day.
  ShownWeekday = ClockWeekday = SelectedWeekday = day.Weekday;
  if (auto* option = Required<kit::Option>(kWeekdayOptions[static_cast<std::size_t>(day.Weekday - 1)]))
    option->select(true);
}

void MainView::BuildLoadingIndicator() {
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
  // The animation timer is armed before the two controls are placed into H_Listdata.
  ArmMainTimer(main(), IDT_LOADING_ANIMATION);
  auto* box = Required<kit::Container>("H_Listdata");
  loading_image_ = Place(box, std::move(image));
  loading_text_ = Place(box, std::move(text));
}

void MainView::ApplyStartUpOptions() {
  auto* fx = Required<kit::Option>("ChooseNews_Fx");
  auto* web = Required<kit::Option>("ChooseNews_Web");
  auto* hexun = Required<kit::Option>("ChooseNews_Hexun");
  auto* alert = Required<kit::Option>("NewsCheckbox_Alert");
  auto* sound = Required<kit::Option>("NewsCheckbox_Sound");
  (void)fx;  // looked up for the report only: source 0 needs no change
  // StartUp sets NewsSource to 0 just before this call, so web and hexun are disabled at every
  // start.
  if (NewsSource == 0) {
    if (web != nullptr) web->set_enabled(false);
    if (hexun != nullptr) hexun->set_enabled(false);
  }
  // Balloons and their sound are on at start.
  if (alert != nullptr) alert->select(true);
  if (sound != nullptr) sound->select(true);
}

void MainView::ApplyGuestSession() {
  // A member keeps these controls. A guest gets three of them disabled and sees the guest notice
  // and chat line.
  if (host_.logged_in()) return;
  for (std::string_view name : {"My_Trader", "add_single", "del_single"})
    if (auto* c = lookup_.Required(pop_important_, name)) c->set_enabled(false);
  host_.RenderGuestNotice(kGuestNotice);
  host_.RenderGuestChatLine(kGuestChatLine);
}

bool MainView::StartUp() {
  host_.EnableBalloons();
  NewsSource = 0;
  ApplyStartUpOptions();

  WorkArea = dk::work_area(0);
  WorkWidth = WorkArea.width();
  WorkHeight = WorkArea.height();

  // nullopt, meaning no notifier window, lets the start go on. Only a made-and-failed notifier
  // closes the client.
  if (std::optional<bool> made = host_.CreateNotifier(); made && !*made) {
    CloseMainWindow();
    return false;
  }
  // pop_important_ must be set before ApplyGuestSession, FillPopImportantLists and
  // BuildCalendarRows look up controls in it.
  pop_important_ = host_.CreatePopImportant();
  if (pop_important_ == 0) {
    CloseMainWindow();
    return false;
  }
  ApplyGuestSession();

  market::Settings& settings = host_.settings();
  // The defaults are written just before the kReadSettings read, which may replace them.
  settings.BoardSetup = market::DefaultRateSetup();
  for (auto& row : board_state_) row = market::QuoteBoardRowState{};
  settings.AlertTime = 5;
  settings.SoftPer = true;
  settings.Ver = "1.0.0";
  OnFileReady(kReadSettings);

  // 5000 ms is passed explicitly, so it takes the place of the table's period for the download
  // sequencer.
  ArmMainTimer(main(), IDT_DOWNLOAD_SEQUENCER, 5000);
  host_.StartJob(kJobUpdateInfo);
  ArmMainTimer(main(), IDT_MINUTE_TICK);
  return true;
}

}  // namespace tolvane
