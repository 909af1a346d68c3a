#pragma once
// The skin-builder callback of QuilletAlertUI.xml and its two custom
// containers: the tag ShowSetup becomes a UISkin_ShowSetup holding the tree
// of Setup_UI.xml, the tag ShowVoice a UISkin_ShowVoice holding Voice_UI.xml.
// The nested files are built without a paint manager or callback; a file
// that gives no tree leaves its container empty (and is journaled as a
// skin error).

#include <memory>
#include <string_view>

#include "platform/kit/container.h"
#include "platform/kit/skin_builder.h"

namespace tolvane::market {

class NestedSkinContainer : public platform::kit::Container {
 protected:
  explicit NestedSkinContainer(std::string_view skin_file);
};

class UISkin_ShowSetup : public NestedSkinContainer {
 public:
  UISkin_ShowSetup() : NestedSkinContainer("Setup_UI.xml") {}
};

class UISkin_ShowVoice : public NestedSkinContainer {
 public:
  UISkin_ShowVoice() : NestedSkinContainer("Voice_UI.xml") {}
};

class SetupBuilderCallbackEx : public platform::kit::BuilderCallback {
 public:
  std::unique_ptr<platform::kit::Control> create_control(std::string_view tag) override;
};

}  // namespace tolvane::market
