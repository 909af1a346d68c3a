// Memory the process holds but no longer uses, given back to the system.
#pragma once

namespace platform::os {

// The heap's free pages, of every malloc arena.
void release_free_heap();

}  // namespace platform::os
