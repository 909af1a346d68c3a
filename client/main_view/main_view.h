// MainView: everything the main window builds once the user is let in, and
// the readers that fill it.
//
// - OnMainStart (IDT_MAIN_START) builds the view exactly once
//   (MainViewBuilt): a second tick only kills the timer. StartUp runs
//   inside it; a window that can't be made (a price window, the notifier,
//   the alert-and-settings window) closes the main window with WM_CLOSE 1
//   and nothing after it runs.
// - OnFileReady(id) is the file-ready dispatcher; id 0 (the settings read)
//   runs once. OnNewsQuoteReady is WM_FILE_READY 4: flash news and
//   rates, then the flash-news list and its balloons.
// - A rates read brings the board and the price windows up to date: a first
//   display in grey, a changed bid written and announced with
//   WM_BOARD_ROW_CHANGED (row order), IDT_PRICE_HIGHLIGHT armed once.
// - OnBoardRowChanged highlights the row's bid by direction and copies
//   symbol and bid into its voice-price row.
// - The main window's router reaches the view through InstallMainView
//   (install_main_view.h); steps() are the calls of the view's sequences
//   that other areas carry out.
//
// The main skin's controls that the view needs are checked once when the
// view is built, and each missing one is reported once on stderr; every
// lookup is null-checked, and a missing control skips its operation. UI
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/calendar_day.h"
#include "client/market/flash_news_item.h"
#include "client/market/news_item.h"
#include "client/market/quote_board_update.h"
#include "client/market/rate_table.h"
#include "client/market/update_descriptor_reader.h"
#include "client/market/winter_flags.h"
#include "client/main_view/board_rows.h"
#include "client/main_view/calendar_rows.h"
#include "client/main_view/clock_values.h"
#include "client/main_view/flash_news_rows.h"
#include "client/main_view/main_view_host.h"
#include "client/main_view/timer_table.h"
#include "platform/kit/paint_manager.h"
#include "platform/xml/document.h"

namespace tolvane {

inline constexpr char kMemberNetImage[] = "file='softleft.png' source='0,210,23,220'";
inline constexpr char kGuestNetImage[] = "file='softleft.png' source='23,210,46,220'";
inline constexpr char kGuestNotice[] = "系统：|255|0|70|10|220|游客无法显示该区内容,请登录后再试！";
inline constexpr char kGuestChatLine[] =
    "系统| |0|0|0|10|15|游客无法显示交易信息,详情请关注右栏公布信息，或请登录后再试！";
inline constexpr platform::kit::Color kBidFellColour = 0xFFC11496;
inline constexpr platform::kit::Color kBidRoseColour = 0xFF1F1490;

class MainView {
 public:
  explicit MainView(MainViewHost& host);
  ~MainView();
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  // IDT_MAIN_START.
  void OnMainStart();
  // The start-up step; false when a window could not be made (the main
  // window is then closing).
  bool StartUp();

  // WM_MAIN_ACTION with a file id (FileReadyId).
  void OnFileReady(int id);
  // WM_FILE_READY 4: the delayed-quote file is ready.
  void OnNewsQuoteReady();
  void StartNewsBalloons(int count);
  void OnBoardRowChanged(int row);
  // IDT_PRICE_HIGHLIGHT: once; every row changed since it was armed gets
  // its bid back in the colour of its direction, on no background.
  void EndPriceHighlight();
  // Every board row counts as not shown yet, so that the next rates read
  // makes a first display of it (the board's symbols changed); a highlight
  // still pending ends on it now.
  void ResetBoardRows();
  // Selects or unselects a row's tile (the price windows' hide button).
  void SetTile(int row, bool selected);

  MainViewSteps& steps() { return steps_; }
  // The services the view works with (and the areas that work on its board).
  MainViewHost& host() { return host_; }

  // The view's controls and data.
  const QuoteBoardRows& board() const { return board_; }
  market::QuoteBoardState& board_state() { return board_state_; }
  market::RateTable& rates() { return rates_; }
  market::FlashNewsItems& flash_items() { return flash_items_; }
  const FlashNewsRows& flash_rows() const { return flash_rows_; }
  const std::array<CalendarRow, kCalendarRows>& calendar_rows() const { return calendar_rows_; }
  const std::array<ImportantRow, kCalendarRows>& important_rows() const { return important_rows_; }
  platform::kit::Control* loading_text() const { return loading_text_; }
  platform::kit::Control* loading_image() const { return loading_image_; }
  const ClockValues& clock() const { return clock_; }
  // The minute tick's new clock values, read by every later handler.
  void SetClock(const ClockValues& clock) { clock_ = clock; }

  // State read and written by the main window's other handlers.
  bool MainViewBuilt = false;
  // Winter time of the markets, from the update descriptor (false until it
  // is read); the clock line reads it. Not saved.
  market::WinterFlags Winter;
  bool QuotesIdle = false;
  bool FlashNewsHasNew = false;
  int FlashBalloonCount = 0;
  int FlashNewsShown = 0;
  bool NoDelayedQuotesYet = true;
  bool Mt4Attached = false;
  int Mt4TerminalIndex = 0;
  int NewsSource = 0;
  // The feeds' items and what their last reads found (the change flags,
  // the balloon count, the first Fx item's older pubDate).
  market::NewsFeedState News;
  bool FirstNewsLoad = true;
  int NewsBalloonCountdown = 0;
  bool CalendarFullLoad = false;
  // The economic calendar: day 0 today's, filled by its reader.
  market::CalendarDays CalendarDays{};
  int LoadedWeekday = 0;
  int BeijingWeekday = 0;  // of the last minute tick, 0 Sunday
  int ShownWeekday = 0;    // 5 at weekends
  int ClockWeekday = 0;
  // The balloon saying no important release is left was shown since the
  // weekday last changed.
  bool NoMoreEventsBalloons = false;
  int SelectedWeekday = 0;
  std::int64_t CalendarDate = 0;
  int LoadingFrame = 0;
  platform::desktop::Rect WorkArea{};
  int WorkWidth = 0;
  int WorkHeight = 0;

 private:
  platform::desktop::Hwnd main() const { return host_.main_window(); }
  template <class T = platform::kit::Control>
  T* Find(std::string_view name) const {
    return platform::kit::find<T>(main(), name);
  }
  // Reports each control of the main skin that the view needs and that is
  // missing.
  void ReportMissingControls() const;
  // Adds a control built in code to a list, or keeps it when the list is
  // missing (the rows exist but are not shown).
  platform::kit::Control* Place(platform::kit::Container* list, std::unique_ptr<platform::kit::Control> control);
  void CloseMainWindow();

  void BuildFlashNewsList();
  bool BuildQuoteBoard();
  void BuildCalendarRows();
  void SelectCalendarWeekday();
  void BuildLoadingIndicator();
  void ApplyStartUpOptions();
  void ApplyGuestSession();

  void ReadSettings();
  // One read of the delayed-quote file, loaded once for both.
  void ReadDelayedQuotes(const market::PlannedRead& read, const platform::xml::Document& file);
  void ApplyRates();

  MainViewHost& host_;
  MainViewSteps steps_;
  ClockValues clock_;
  bool settings_read_ = false;

  QuoteBoardRows board_{};
  market::QuoteBoardState board_state_{};
  market::RateTable rates_{};
  market::FlashNewsItems flash_items_{};
  FlashNewsRows flash_rows_{};
  std::array<CalendarRow, kCalendarRows> calendar_rows_{};
  std::array<ImportantRow, kCalendarRows> important_rows_{};
  platform::kit::Control* loading_text_ = nullptr;
  platform::kit::Control* loading_image_ = nullptr;
  // Controls built for a list the skin lacks.
  std::vector<std::unique_ptr<platform::kit::Control>> unplaced_;
};

}  // namespace tolvane
