/*
 * Gives the heap's free memory back to the system.
 */
#include "platform/os/resident_pages.h"

#include <malloc.h>

namespace platform::os {

// With a pad of 0, malloc_trim keeps no extra free space at the top of the heap.
void release_free_heap() { malloc_trim(0); }

}  // namespace platform::os
