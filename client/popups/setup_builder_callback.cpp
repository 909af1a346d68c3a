/*
 * Builds each nested skin file into the child tree of its container, and tells the builder which
 * custom container the ShowSetup and ShowVoice tags make.
 */
#include "client/popups/setup_builder_callback.h"

#include "platform/desktop/journal.h"

namespace tolvane::market {

NestedSkinContainer::NestedSkinContainer(std::string_view skin_file) {
  platform::kit::SkinBuilder builder;
  auto root = builder.build(skin_file);
  if (root) {
    add(std::move(root));
  } else {
    remove_all();
    platform::desktop::journal("skin-error", builder.error());
  }
}

std::unique_ptr<platform::kit::Control> SetupBuilderCallbackEx::create_control(std::string_view tag) {
  if (tag == "ShowSetup") return std::make_unique<UISkin_ShowSetup>();
  if (tag == "ShowVoice") return std::make_unique<UISkin_ShowVoice>();
  // Any other tag gets no control from this callback.
  return nullptr;
}

}  // namespace tolvane::market
