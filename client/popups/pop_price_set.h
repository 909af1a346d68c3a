#pragma once
// PopPriceSet: the eight PopPrice windows in board-row order, and the
// process-wide FiveDigitPrices flag together with the last-digit display of
// every window. Made and kept by the main view; UI thread only.
//
// Placement: row r goes to column k = r mod 4 and line l = r div 4; its left
// edge is the work area's right edge - 170 - 155 k and its top the work
// area's bottom - 400 - 150 l; 150 x 140 pixels. Row 0 is left shown, rows
// 1 to 7 hidden, and the main window's tiles are set to match.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/quote_board_update.h"
#include "client/market/rate_setup.h"
#include "client/popups/pop_important_handle.h"
#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

class PopPrice;

inline constexpr int kPopPriceWidth = 150;
inline constexpr int kPopPriceHeight = 140;

struct PopPriceLinks {
  // The main window: a window that can't be built closes it (WM_CLOSE 1).
  platform::desktop::Hwnd main_window = 0;
  // Selects or unselects the TileOption of a board row on the main window.
  std::function<void(int row, bool selected)> set_tile;
  // The alert-and-settings window (target of WM_SETTINGS_COMMAND); may be
  // null.
  const PopImportantHandle* important = nullptr;
};

// The window rectangle of board row r: from the work area's right edge and
// from its height (not its bottom), as the pop-ups have always been placed.
platform::desktop::Rect PopPriceRect(int row, platform::desktop::Rect work_area);

// What Price and SmallPrice show after the five-digit display is switched:
// off joins the two into Price; on splits a price (a text starting with a
// digit) again. Placeholders stay as they are.
SplitPrice ResplitShownPrice(std::string_view price, std::string_view small_price, bool five_digit_prices);

class PopPriceSet {
 public:
  explicit PopPriceSet(PopPriceLinks links) : links_(std::move(links)) {}
  ~PopPriceSet();
  PopPriceSet(const PopPriceSet&) = delete;
  PopPriceSet& operator=(const PopPriceSet&) = delete;

  // Creates the eight windows. When one can't be built, shows the box that
  // names the skin and its missing controls, closes the main window with
  // WM_CLOSE 1 and answers false.
  bool CreateAll(platform::desktop::Rect work_area);

  PopPrice* window(int row) const;
  std::array<platform::desktop::Hwnd, kBoardRowCount> handles() const;

  bool five_digit_prices() const { return five_digit_prices_; }
  // Sets the flag and shows or hides the last digit of all eight windows.
  void SetFiveDigitPrices(bool on);
  // The right-click switch of one window: its last digit decides the way.
  void ToggleFromWindow(PopPrice& window);

  const PopPriceLinks& links() const { return links_; }
  // A window's final message (process end): drop it.
  void Forget(PopPrice* window);

 private:
  PopPriceLinks links_;
  std::array<PopPrice*, kBoardRowCount> windows_{};
  bool five_digit_prices_ = true;
};

}  // namespace tolvane::market
