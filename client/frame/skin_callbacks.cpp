/*
 * Makes the main skin's two custom containers for the builder, chosen by tag.
 */
#include "client/frame/skin_callbacks.h"

namespace tolvane {

UISkin_Index::UISkin_Index() { add(std::make_unique<platform::kit::Container>()); }

UISkin_Border::UISkin_Border() {
  platform::kit::SkinBuilder builder;
  // The tree comes from a fresh local builder and is moved in whole as one child.
  if (auto tree = builder.build("UISkin_Border.xml")) add(std::move(tree));
}

std::unique_ptr<platform::kit::Control> CDialogBuilderCallbackEx::create_control(std::string_view tag) {
  if (tag == "Index") return std::make_unique<UISkin_Index>();
  if (tag == "Border") return std::make_unique<UISkin_Border>();
  return nullptr;
}

}  // namespace tolvane
