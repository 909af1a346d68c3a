// The main skin's builder callback and the two custom containers it makes:
// "Index" -> UISkin_Index (one empty container), "Border" -> UISkin_Border
// (the tree of UISkin_Border.xml, built without a paint manager or a
// callback). Any other tag makes nothing. A container whose content can't be
// made stays empty.
#pragma once

#include <memory>
#include <string_view>

#include "platform/kit/container.h"
#include "platform/kit/skin_builder.h"

namespace tolvane {

class UISkin_Index : public platform::kit::Container {
 public:
  UISkin_Index();
};

class UISkin_Border : public platform::kit::Container {
 public:
  UISkin_Border();
};

class CDialogBuilderCallbackEx : public platform::kit::BuilderCallback {
 public:
  std::unique_ptr<platform::kit::Control> create_control(std::string_view tag) override;
};

}  // namespace tolvane
