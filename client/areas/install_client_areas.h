// Every area of the client wired into the main view, in the order the
// areas rely on: the program and the benchmarks make the same client.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

void InstallClientAreas(AreaContext& areas);

}  // namespace tolvane
