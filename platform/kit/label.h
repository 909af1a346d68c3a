// Text controls: label ("LabelUI"), static text ("TextUI") and button
// ("ButtonUI", raises "click" when released over itself).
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

 protected:
  bool clickable() const override { return true; }
};

}  // namespace platform::kit
