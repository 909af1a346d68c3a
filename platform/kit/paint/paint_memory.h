// What painting and laying out freed, given back to the system: the heap's
// free pages (a window's pixels, a page's layout).
#pragma once

namespace platform::kit {

void release_paint_memory();

}  // namespace platform::kit
