// Text controls: label ("LabelUI"), static text ("TextUI") and button
// ("ButtonUI", raises "click" when released over itself).
//
// A button marked default="true" is what Enter presses in its window, one
// marked cancel="true" what Escape presses (PaintManager).
#pragma once

#include "platform/kit/control.h"

namespace platform::kit {

class Label : public Control {
 public:
  std::string_view class_name() const override { return "LabelUI"; }
};

class Text : public Label {
 public:
  std::string_view class_name() const override { return "TextUI"; }
};

class Button : public Label {
 public:
  std::string_view class_name() const override { return "ButtonUI"; }
  bool is_default() const { return default_; }
  bool is_cancel() const { return cancel_; }
  // Pressed from the keyboard: the same "click" a mouse click raises.
  void press() { notify(kNotifyClick); }
  void set_attribute(std::string_view name, std::string_view value) override {
    if (name == "default" || name == "cancel") {
      if (auto b = parse_bool_value(value)) (name == "default" ? default_ : cancel_) = *b;
    } else {
      Label::set_attribute(name, value);
    }
  }

 protected:
  bool clickable() const override { return true; }

 private:
  bool default_ = false, cancel_ = false;
};

}  // namespace platform::kit
