// What the main view needs from the rest of the client. The main window's
// wiring implements MainViewHost; the eight price windows sit behind
// PriceWindows, the alert-and-settings window behind its handle. The steps
// of the view's own sequences that other areas carry out (the clock line,
// the trading-terminal bridge, the calendar, the feeds and news pages, the
// notice renderer) are MainViewSteps, set by each area's installer; an
// empty step does nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "client/market/config_reader.h"
#include "client/market/config_store.h"
#include "client/market/file_ready_plan.h"
#include "client/market/quote_board_update.h"
#include "client/market/settings.h"
#include "client/popups/pop_important_handle.h"
#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace tolvane {

class PriceWindows {
 public:
  virtual ~PriceWindows() = default;
  // Creates the eight windows placed along the work area, row 0 shown and
  // the others hidden. False when one could not be made; the main view then
  // closes the main window.
  virtual bool CreateAll(platform::desktop::Rect work_area) = 0;
  virtual platform::desktop::Hwnd handle(int row) const = 0;
  virtual void SetTexts(int row, const market::PopPriceTexts& texts) = 0;
  // The background of the last move: 1 rose, -1 fell.
  virtual void SetDirection(int row, int direction) = 0;
  // FiveDigitPrices: the bid is shown split into Price and SmallPrice.
  virtual bool five_digit_prices() const = 0;
  virtual void SetFiveDigitPrices(bool on) = 0;
};

class MainViewHost {
 public:
  virtual ~MainViewHost() = default;
  virtual platform::desktop::Hwnd main_window() const = 0;
  virtual const std::filesystem::path& exe_folder() const = 0;
  virtual market::Settings& settings() = 0;
  virtual market::ConfigStore& config() = 0;
  // LoggedIn: the entry was a member login.
  virtual bool logged_in() const = 0;
  virtual void StartJob(int job) = 0;
  // BalloonsEnabled and BalloonSound on.
  virtual void EnableBalloons() = 0;
  virtual void StartFlashBalloons(int count) = 0;
  // A tray balloon whose click does nothing.
  virtual void ShowBalloon(std::string_view /*title*/, std::string_view /*text*/) {}
  virtual PriceWindows& price_windows() = 0;
  // The alert-and-settings window's handle (the window exists once
  // CreatePopImportant succeeded).
  virtual market::PopImportantHandle& important() = 0;
  // Creates the alert-and-settings window centred and hidden; false when it
  // could not be made.
  virtual bool CreatePopImportant() = 0;
};

struct MainViewSteps {
  // IDT_MAIN_START, before the start-up step.
  std::function<void()> update_clock_and_market_hours;
  // IDT_MAIN_START: finds the trading terminals and attaches one when it
  // can (setting the view's Mt4Attached); then, when attached, the first
  // read of its Market Watch list.
  std::function<void()> discover_and_attach_terminal;
  std::function<void()> read_market_watch;
  // The start-up step: makes the data-release notifier hidden; false when
  // it could not be made (the main window then closes).
  std::function<bool()> create_notifier;
  // IDT_MAIN_START, last but one: the first calendar download.
  std::function<void(int fetch)> start_calendar_download;
  // The news pages, after the feed reads of file ids 2 and 3 changed them.
  std::function<void()> write_head_news_page;
  std::function<void()> write_fast_news_page;
  // The start-up step of a guest: the guest texts, rendered without balloon
  // and without sound.
  std::function<void(std::string_view notice)> render_guest_notice;
  std::function<void(std::string_view line)> render_guest_chat_line;
  // The calendar's side of the main window's calendar clicks. Day 0 is the
  // calendar of ShownWeekday, day 1 that of another weekday.
  // render_calendar_day draws a day; clear_calendar_day empties a day when
  // it holds finance events; set_calendar_choice sets the alert state
  // (p_AlertBox, alert true) or the SMS state (p_CheckSms) of a day's
  // release and answers false when the day has no release at that row.
  std::function<void(int day)> render_calendar_day;
  std::function<void(int day)> clear_calendar_day;
  std::function<bool(int day, int row, bool alert, int state)> set_calendar_choice;
};

}  // namespace tolvane
