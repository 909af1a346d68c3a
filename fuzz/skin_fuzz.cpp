// The skin builder on any text, then the markup of every control's text and
// a layout of the tree; and the markup parser on the text itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/kit/container.h"
#include "platform/kit/markup.h"
#include "platform/kit/shown_text.h"
#include "platform/kit/skin_builder.h"

namespace kit = platform::kit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)kit::parse_markup(text, "/nonexistent-skin");

  kit::SkinBuilder builder;
  auto root = builder.build_from_text(text);
  if (!root) return 0;
  root->for_each([](kit::Control& control) {
    (void)kit::parse_markup(control.text(), "/nonexistent-skin");
    (void)kit::shown_text(control);
  });
  root->set_rect(kit::Rect{0, 0, 1024, 744});
  return 0;
}
