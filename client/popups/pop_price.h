#pragma once
// PopPrice: the small floating window of one quote-board row: symbol, bid
// with its last digit set apart, high, low, a background that shows the
// direction of the last move, the row's spoken-price switch and a hide
// button. Eight of them live for the whole process in a PopPriceSet; each
// knows its board row from creation.
//
// - The hide button, the close message and Alt+F4 unselect the row's tile on
//   the main window and hide the window; the window is never destroyed while
//   the set holds it.
// - A click on the price opens the alert-and-settings window on its alert
//   page for this row; a click on the voice switch turns the row's spoken
//   price on or off there (WM_SETTINGS_COMMAND 4, 1 or 0 with the row).
// - A right click switches the five-digit display of all eight windows
//   together (through the set) and tells the user with a box.

#include <string>
#include <string_view>
#include <vector>

#include "client/market/quote_board_update.h"
#include "platform/kit/option.h"
#include "platform/kit/popup_window.h"

namespace tolvane::market {

class PopPriceSet;

inline constexpr std::string_view kPopPriceSkin = "PopPrice_UI.xml";
inline constexpr std::string_view kPriceRoseImage = "file='price.png' source='0,23,140,83'";
inline constexpr std::string_view kPriceFellImage = "file='price.png' source='0,83,140,143'";

class PopPrice : public platform::kit::PopupWindow {
 public:
  // Creates the window of board row `row` at the given screen rectangle
  // (visible, topmost tool window). Answers nullptr when the window could not
  // be made; missing() then names what the skin lacked.
  static PopPrice* Create(int row, PopPriceSet* set, platform::desktop::Rect rect,
                          std::vector<std::string>* missing = nullptr);

  int row() const { return row_; }

  // Texts written by the price sources. Rates nothing keeps the symbol.
  void SetTexts(const PopPriceTexts& texts);
  // Writes a whole bid, split by the set's five-digit flag.
  void ShowBid(std::string_view bid);
  // Background by the direction of the last move (above 0 rose, else fell).
  void SetDirection(int direction);
  // WM_MAIN_COMMAND 20-27: the voice switch of this row.
  void SetVoiceKey(bool selected);
  // Shows or hides the last digit (the set calls it for every window).
  void ShowSmallPrice(bool five_digit_prices);

  platform::kit::Control* rates() const { return rates_; }
  platform::kit::Control* price() const { return price_; }
  platform::kit::Control* small_price() const { return small_price_; }
  platform::kit::Control* high_price() const { return high_price_; }
  platform::kit::Control* low_price() const { return low_price_; }
  platform::kit::Control* h_price() const { return h_price_; }
  platform::kit::Option* voice_key() const { return voice_key_; }

  void notify(platform::kit::Notification& n) override;
  // Called by the set when it goes away first.
  void ForgetSet() { set_ = nullptr; }

 protected:
  std::string skin_file() const override { return std::string(kPopPriceSkin); }
  void init_window() override;
  void creation_failed() override;  // its set is not told of a window that never was
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;
  void on_final(platform::desktop::Hwnd hwnd) override;

 private:
  PopPrice(int row, PopPriceSet* set) : row_(row), set_(set) {}
  void HideAndCloseTile();
  void OnRightButton();
  void SendSettingsCommand(platform::desktop::WParam command);
  platform::desktop::Hwnd SettingsWindow() const;

  int row_ = 0;
  PopPriceSet* set_ = nullptr;
  platform::kit::Control* button_ui3_ = nullptr;
  platform::kit::Control* low_price_ = nullptr;
  platform::kit::Control* high_price_ = nullptr;
  platform::kit::Control* price_ = nullptr;
  platform::kit::Control* small_price_ = nullptr;
  platform::kit::Control* rates_ = nullptr;
  platform::kit::Control* h_price_ = nullptr;
  platform::kit::Option* voice_key_ = nullptr;
};

}  // namespace tolvane::market
