// What the main view needs from the rest of the client. The main window
// implements MainViewHost; the eight price windows sit behind PriceWindows.
// Parts of the client that come later (the trading-terminal bridge, the
// calendar, the feeds, the clock line, the alert-and-settings window's own
// state) plug in through MainViewHooks; an empty hook does nothing.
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
  virtual PriceWindows& price_windows() = 0;
  // Creates the alert-and-settings window centred and hidden; 0 when it
  // could not be made.
  virtual platform::desktop::Hwnd CreatePopImportant() = 0;
  // Creates the data-release notifier hidden: nothing while the client has
  // no notifier window, else whether it was made.
  virtual std::optional<bool> CreateNotifier() { return std::nullopt; }
  // The guest texts, rendered without balloon and without sound.
  virtual void RenderGuestNotice(std::string_view /*notice*/) {}
  virtual void RenderGuestChatLine(std::string_view /*line*/) {}
};

struct MainViewHooks {
  std::function<void()> update_clock_and_market_hours;
  // Finds the trading terminals and attaches one when it can.
  std::function<void()> discover_and_attach_terminal;
  std::function<void()> read_market_watch;
  std::function<void(int file_id)> start_calendar_download;
  // WM_FILE_READY 5: the calendar file is ready.
  std::function<void()> calendar_file_ready;
  // After the start-up read of config.xml: the settings applied to the
  // controls of the alert-and-settings window, its alert rows, and the
  // pending board setup.
  std::function<void(const market::ConfigReadResult&)> settings_loaded;
  // The feed reads of file ids 2 and 3 (their readers set the members of
  // the view they report through).
  std::function<void(const market::PlannedRead&, const std::filesystem::path&)> read_feed;
  std::function<void()> write_head_news_page;
  std::function<void()> write_fast_news_page;
  // The voice-price row of a board row: symbol and bid, live.
  std::function<void(int row, std::string_view symbol, std::string_view bid)> set_voice_price_row;
};

}  // namespace tolvane
