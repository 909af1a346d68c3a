/*
 * A small topmost popup for one quote-board row. It shows the row's price split into a main and a
 * small part, the high and low, the rate, a rise-or-fall image, a close button and a voice option.
 * The window belongs to a PopPriceSet: it reads the set for the five-digit setting and its links,
 * and tells the set to forget it in on_final. Clicks on the price or the voice option become
 * WM_SETTINGS_COMMAND messages, carrying the row, to the settings window found through the set's
 * important handle. Nothing is sent while that handle's hwnd is 0. Each close path only hides the
 * window and reports the row's tile as off.
 */
#include "client/popups/pop_price.h"

#include "client/popups/pop_price_set.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

PopPrice* PopPrice::Create(int row, PopPriceSet* set, dk::Rect rect, std::vector<std::string>* missing) {
  auto* w = new PopPrice(row, set);
  const std::uint32_t style =
      dk::WS_POPUP | dk::WS_VISIBLE | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN | dk::WS_CAPTION | dk::WS_SYSMENU;
  // WS_EX_TOPMOST keeps the popup above other windows, and WS_EX_TOOLWINDOW keeps it off the
  // taskbar.
  const dk::Hwnd h = w->create(0, "", style, dk::WS_EX_TOPMOST | dk::WS_EX_TOOLWINDOW, rect);
  // A failed finish_create makes Create return nullptr.
  return finish_create(w, h, missing) ? w : nullptr;
}

// With set_ cleared, later paths such as on_final, the right click and the settings lookups no
// longer reach the set.
void PopPrice::creation_failed() { set_ = nullptr; }

void PopPrice::init_window() {
  // require may give nullptr for any control, so every later use checks its pointer first.
  button_ui3_ = require("ButtonUI3");
  low_price_ = require("LowPrice");
  high_price_ = require("HighPrice");
  price_ = require("Price");
  small_price_ = require("SmallPrice");
  rates_ = require("Rates");
  h_price_ = require("H_Price");
  voice_key_ = require<kit::Option>("Voicekey");
  // The voice option starts unselected, and SmallPrice is visible only when the set uses
  // five-digit prices.
  if (voice_key_ != nullptr) voice_key_->select(false);
  if (set_ != nullptr && small_price_ != nullptr) small_price_->set_visible(set_->five_digit_prices());
}

void PopPrice::SetTexts(const PopPriceTexts& texts) {
  // Rates and SmallPrice change only when a value is given; Price, HighPrice and LowPrice are
  // always written.
  if (texts.Rates && rates_ != nullptr) rates_->set_text(*texts.Rates);
  if (price_ != nullptr) price_->set_text(texts.Price);
  if (texts.SmallPrice && small_price_ != nullptr) small_price_->set_text(*texts.SmallPrice);
  if (high_price_ != nullptr) high_price_->set_text(texts.HighPrice);
  if (low_price_ != nullptr) low_price_->set_text(texts.LowPrice);
}

void PopPrice::ShowBid(std::string_view bid) {
  // Without a set, five-digit splitting is assumed.
  SplitPrice split = SplitBid(bid, set_ == nullptr || set_->five_digit_prices());
  if (price_ != nullptr) price_->set_text(split.Price);
  if (small_price_ != nullptr) small_price_->set_text(split.SmallPrice);
}

void PopPrice::SetDirection(int direction) {
  // A positive direction shows the rise image; zero and negative values show the fall image.
  if (h_price_ != nullptr) h_price_->set_bk_image(direction > 0 ? kPriceRoseImage : kPriceFellImage);
}

void PopPrice::SetVoiceKey(bool selected) {
  if (voice_key_ != nullptr) voice_key_->select(selected);
}

void PopPrice::ShowSmallPrice(bool five_digit_prices) {
  if (price_ == nullptr || small_price_ == nullptr) return;
  // The shown text is split again for the new digit setting, then the small part is shown or
  // hidden to match.
  SplitPrice shown = ResplitShownPrice(price_->text(), small_price_->text(), five_digit_prices);
  price_->set_text(shown.Price);
  small_price_->set_text(shown.SmallPrice);
  small_price_->set_visible(five_digit_prices);
}

void PopPrice::HideAndCloseTile() {
  // The set's set_tile link is told the row is off before the window hides.
  if (set_ != nullptr && set_->links().set_tile) set_->links().set_tile(row_, false);
  show(dk::ShowCommand::hide);
}

dk::Hwnd PopPrice::SettingsWindow() const {
  return set_ != nullptr && set_->links().important != nullptr ? set_->links().important->hwnd() : 0;
}

void PopPrice::SendSettingsCommand(dk::WParam command) {
  dk::Hwnd target = SettingsWindow();
  if (target == 0) return;
  dk::send(target, WM_SETTINGS_COMMAND, command, row_);
}

void PopPrice::notify(kit::Notification& n) {
  if (n.type != kit::kNotifyClick || n.sender == nullptr) return;
  if (n.sender == button_ui3_) {
    HideAndCloseTile();
  } else if (n.sender == price_) {
    dk::Hwnd target = SettingsWindow();
    // The settings window is shown normally before command 4 is sent to it with this row.
    if (target != 0) dk::show_window(target, dk::ShowCommand::show_normal);
    SendSettingsCommand(4);
  } else if (n.sender == voice_key_) {
    // The option toggles after this notification: its state is the old one.
    SendSettingsCommand(voice_key_->selected() ? 0 : 1);
  }
}

void PopPrice::OnRightButton() {
  // The toggle goes through the set only when the price control takes mouse input.
  if (price_ == nullptr || !price_->mouse_enabled() || set_ == nullptr) return;
  set_->ToggleFromWindow(*this);
}

dk::LResult PopPrice::on_message(const dk::Message& msg) {
  switch (msg.id) {
    // Every close path (WM_CLOSE, SC_CLOSE and Alt+F4) hides the window and returns 0, so the
    // window is never destroyed this way.
    case dk::WM_CLOSE:
      // The main window keeps using this window: closing only hides it.
      HideAndCloseTile();
      return 0;
    case dk::WM_SYSCOMMAND:
      // The low four bits of wparam are used by the system, so they are masked off before the
      // value is compared with SC_CLOSE.
      if ((msg.wparam & 0xFFF0) == dk::SC_CLOSE) {
        HideAndCloseTile();
        return 0;
      }
      break;
    case dk::WM_SYSKEYDOWN:
      if (msg.wparam == dk::VK_F4) {
        HideAndCloseTile();
        return 0;
      }
      break;
    case dk::WM_RBUTTONDOWN:
      OnRightButton();
      // The right click still falls through to PopupWindow after the toggle.
      break;
    default:
      break;
  }
  return PopupWindow::on_message(msg);
}

void PopPrice::on_final(dk::Hwnd hwnd) {
  // The set forgets this window before the base class deletes it.
  if (set_ != nullptr) set_->Forget(this);
  PopupWindow::on_final(hwnd);  // deletes this
}

}  // namespace tolvane::market
