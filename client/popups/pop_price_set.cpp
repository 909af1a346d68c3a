/*
 * Builds and keeps the eight price pop-ups in board-row order. CreateAll makes each missing window
 * at its computed rectangle, stores it and sets the matching tile on the main window.
 * SetFiveDigitPrices and ToggleFromWindow keep the shared five-digit flag and every window's last
 * digit in step. The set and its windows each drop their pointer to the other: the destructor
 * calls ForgetSet on every live window, and a window's final message calls Forget.
 */
#include "client/popups/pop_price_set.h"

#include "client/popups/pop_price.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/window.h"

namespace tolvane::market {

namespace dk = platform::desktop;

dk::Rect PopPriceRect(int row, dk::Rect work_area) {
  const int column = row % 4;
  const int line = row / 4;
  return dk::Rect::from_size(work_area.right - 170 - 155 * column, work_area.height() - 400 - 150 * line,
                             kPopPriceWidth, kPopPriceHeight);
}

SplitPrice ResplitShownPrice(std::string_view price, std::string_view small_price, bool five_digit_prices) {
  std::string whole = std::string(price) + std::string(small_price);
  if (!five_digit_prices) return {whole, ""};
  // Turning five digits on splits only when SmallPrice is still empty and the joined text starts
  // with a digit. With "1.2345" and "6", off gives "1.23456" and "". With "1.23456" and "", on
  // hands the text to SplitBid. A placeholder such as "--" is kept as shown.
  if (!small_price.empty() || whole.empty() || whole[0] < '0' || whole[0] > '9')
    return {std::string(price), std::string(small_price)};
  return SplitBid(whole, true);
}

PopPriceSet::~PopPriceSet() {
  for (PopPrice* w : windows_)
    if (w != nullptr) w->ForgetSet();
}

bool PopPriceSet::CreateAll(dk::Rect work_area) {
  for (int r = 0; r < kBoardRowCount; ++r) {
    // Rows already made are skipped, so a second call builds only the rows that are still missing.
    if (windows_[r] != nullptr) continue;
    std::vector<std::string> missing;
    PopPrice* w = PopPrice::Create(r, this, PopPriceRect(r, work_area), &missing);
    if (w == nullptr) {
      std::string text = "界面文件" + std::string(kPopPriceSkin) + "无法使用，缺少：";
      for (std::size_t i = 0; i < missing.size(); ++i) text += (i == 0 ? "" : "、") + missing[i];
      dk::message_box(0, text, "错误");
      if (links_.main_window != 0) dk::post(links_.main_window, dk::WM_CLOSE, 1);
      return false;
    }
    windows_[r] = w;
    const bool first = r == 0;
    if (links_.set_tile) links_.set_tile(r, first);
    // Only row 0 stays visible and gets a selected tile; every other window is hidden right after
    // creation, matching its unselected tile.
    if (!first) w->show(dk::ShowCommand::hide);
  }
  return true;
}

PopPrice* PopPriceSet::window(int row) const {
  return row >= 0 && row < kBoardRowCount ? windows_[row] : nullptr;
}

std::array<dk::Hwnd, kBoardRowCount> PopPriceSet::handles() const {
  std::array<dk::Hwnd, kBoardRowCount> out{};
  for (int r = 0; r < kBoardRowCount; ++r) out[r] = windows_[r] != nullptr ? windows_[r]->hwnd() : 0;
  return out;
}

void PopPriceSet::SetFiveDigitPrices(bool on) {
  five_digit_prices_ = on;
  for (PopPrice* w : windows_)
    if (w != nullptr) w->ShowSmallPrice(on);
}

void PopPriceSet::ToggleFromWindow(PopPrice& window) {
  // The clicked window alone decides the direction: if its last digit shows, all eight switch to
  // four digits. A window with no SmallPrice control counts as hidden, so the switch turns five
  // digits on.
  const bool small_shown = window.small_price() != nullptr && window.small_price()->visible();
  SetFiveDigitPrices(!small_shown);
  dk::beep(0);
  if (small_shown)
    dk::message_box(window.hwnd(), "转换为4位数平台显示，再次右击则恢复5位数显示！", "提示");
  else
    dk::message_box(window.hwnd(), "恢复5位数平台显示！", "提示");
}

void PopPriceSet::Forget(PopPrice* window) {
  for (auto& w : windows_)
    if (w == window) w = nullptr;
}

}  // namespace tolvane::market
