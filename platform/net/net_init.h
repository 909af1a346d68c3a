#pragma once

namespace platform::net {

// Process-wide set-up of the network library (libcurl's global state).
// The process calls this first, in main() before it starts any thread;
// later calls are cheap no-ops, and every download calls it as well so that
// a forgotten call still works (though then not before other threads exist).
void initialise();

}  // namespace platform::net
