// The text a control shows: its text, with the kit's markup applied when
// showhtml is on (tags removed, images resolved in the skin folder).
#pragma once

#include <string>

#include "platform/kit/control.h"
#include "platform/kit/markup.h"

namespace platform::kit {

MarkupText shown_markup(const Control& control);
std::string shown_text(const Control& control);

}  // namespace platform::kit
