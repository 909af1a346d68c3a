// The eight rows of the quote board, built in code: per row a container of
// 310 x 22 holding the floating name, spare, bid, high and low texts and the
// tile option that shows or hides the row's price window.
#pragma once

#include <array>
#include <memory>

#include "client/market/rate_setup.h"
#include "platform/kit/container.h"
#include "platform/kit/label.h"
#include "platform/kit/option.h"

namespace tolvane {

inline constexpr char kTileNormalImage[] = "file='softleft.png' source='13,220,26,233'";
inline constexpr char kTileSelectedImage[] = "file='softleft.png' source='0,220,13,233'";
inline constexpr char kTileDisabledImage[] = "file='softleft.png' source='39,220,52,233'";
inline constexpr platform::kit::Color kRowGrey = 0xFFF3F3F3;

// The controls of one board row (owned by their row box).
struct QuoteBoardRow {
  platform::kit::Container* RowBox = nullptr;
  platform::kit::Text* NameLabel = nullptr;
  platform::kit::Text* HighLabel = nullptr;
  platform::kit::Text* LowLabel = nullptr;
  platform::kit::Text* BidLabel = nullptr;
  platform::kit::Text* SpareLabel = nullptr;
  platform::kit::Option* TileOption = nullptr;
};
using QuoteBoardRows = std::array<QuoteBoardRow, tolvane::kBoardRowCount>;

// Builds row r (children in the order name, spare, bid, high, low, tile;
// odd rows grey) and fills `row` with its controls.
std::unique_ptr<platform::kit::Container> BuildBoardRow(int r, QuoteBoardRow& row);

// The three images of the tile option, shared by the calendar options.
void SetTileImages(platform::kit::Option& option);

}  // namespace tolvane
