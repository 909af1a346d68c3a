// Options ("OptionUI") and check boxes ("CheckBoxUI").
//
// A click raises "click" first and toggles afterwards, so a click handler
// still sees the state before the click. An option with a group is a radio
// button: a click selects it (never clears it) and clears the others of the
// same group in the same tree. Selecting from code raises no "click"; a
// change of state raises "selectchanged" on the option that became selected
// (or cleared, for an option without a group).
// - A selected option is painted with its selectedbkcolor and
//   selectedtextcolor when the skin gives them (tabs show which is chosen).
#pragma once

#include <string>

#include "platform/kit/label.h"

namespace platform::kit {

class Option : public Button {
 public:
  std::string_view class_name() const override { return "OptionUI"; }
  bool selected() const { return selected_; }
  // Sets the state from code. In a group, selecting clears the others.
  void select(bool selected = true);
  const std::string& group() const { return group_; }
  void set_group(std::string_view group) { group_ = std::string(group); }
  void set_attribute(std::string_view name, std::string_view value) override;
  void on_mouse_up(Point p, bool inside) override;
  // 0: none (the normal colours stay).
  Color selected_bk_color() const { return selected_bk_color_; }
  Color selected_text_color() const { return selected_text_color_; }

 private:
  std::string group_;
  bool selected_ = false;
  Color selected_bk_color_ = 0;
  Color selected_text_color_ = 0;
};

class CheckBox : public Option {
 public:
  std::string_view class_name() const override { return "CheckBoxUI"; }
};

}  // namespace platform::kit
