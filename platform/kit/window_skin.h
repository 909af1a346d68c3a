// Window-level values a skin file gives on its root Window element, and the
// fonts it declares (an index table).
#pragma once

#include <map>
#include <string>

#include "platform/kit/attribute_value.h"

namespace platform::kit {

struct FontSpec {
  std::string face;
  int size = 12;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool is_default = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct WindowSkin {
  Size size{};          // "size" w,h; 0,0 = not given
  Rect caption{};       // "caption" l,t,r,b: left margin, top, right margin, bottom
  Size round_corner{};  // "roundcorner" w,h
  Size min_size{};      // "mininfo" w,h
  Size max_size{};      // "maxinfo" w,h
  std::map<int, FontSpec> fonts;  // by "id" (or declaration order when absent)
};

}  // namespace platform::kit
