/*
 * Forwards to the OS layer's release of the heap's free pages, touching no paint state.
 */
#include "platform/kit/paint/paint_memory.h"

#include "platform/os/resident_pages.h"

namespace platform::kit {

void release_paint_memory() { platform::os::release_free_heap(); }

}  // namespace platform::kit
