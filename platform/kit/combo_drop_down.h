// The drop-down list of a combo (window class "MenuWnd", skin "#combo"): a
// pop-up under the combo (above it when the work area has no room below),
// at least as wide as the combo and at most as tall as its dropboxsize, the
// rows scrolling when there are more. The row under the pointer is tinted and
// the chosen one marked; Up/Down move the mark. A click on a row, or Enter,
// chooses it: the pop-up closes and the combo selects it (raising its
// "itemselect" as a key choice does). Escape, a click outside and the loss
// of the keyboard close it without a choice.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/menu_window.h"

namespace platform::kit {

class Combo;

class ComboDropDown : public MenuWindowBase {
 public:
  // Opens the list of the combo (in a window); nullptr when it can't.
  static ComboDropDown* open_for_combo(Combo& combo);
  // The combo goes away first: the list closes without it.
  void forget_combo();
  // Where the list goes for a combo at `combo` (screen coordinates).
  static platform::desktop::Rect place(platform::desktop::Rect combo, Size list,
                                       platform::desktop::Rect work);

  void notify(Notification& n) override;

 protected:
  std::string skin_file() const override { return "#combo"; }
  std::string skin_text() const override { return skin_; }
  void init_window() override;
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  ComboDropDown(Combo& combo, std::string skin) : combo_(&combo), skin_(std::move(skin)) {}
  void choose(int row);

  Combo* combo_;
  std::string skin_;
  std::vector<int> items_;  // the combo's item index of each row
};

}  // namespace platform::kit
