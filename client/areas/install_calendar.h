// Wires the economic calendar into the main window: the calendar file's
// WM_FILE_READY, the calendar's handler of the minute tick and the hold
// timer, the first download and the notifier of the start-up step.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

// Call once, after InstallMainView and InstallSchedule (whose minute-tick
// handler leaves the clock values the calendar's reads), before the loop runs.
void InstallCalendar(AreaContext& areas);

}  // namespace tolvane
