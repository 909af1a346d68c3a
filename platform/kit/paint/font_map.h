// The one pango font map of the process. Pango's default map is one per
// thread, and each map shapes with a mapping of its own of every font file
// it uses, so the pages a Chinese font's tables touch were held once more
// per painting or measuring thread; one map shared by every thread holds
// them once. Pango's objects are not thread-safe: every use of pango (a
// layout, a context, a font of this map, also their release) holds the
// font lock.
#pragma once

#include <pango/pangocairo.h>

#include <mutex>

namespace platform::kit {

// Held around every pango call; the same thread may take it again.
[[nodiscard]] std::unique_lock<std::recursive_mutex> lock_fonts();

// A new context on the shared map. Call with the font lock held.
PangoContext* new_font_context();
// A new layout on the shared map for drawing into (or measuring for) `cr`.
// Call with the font lock held.
PangoLayout* new_font_layout(cairo_t* cr);

}  // namespace platform::kit
