// The alert-and-settings window's timers wired in: the alert check (14),
// the spoken prices (16) and the training lines (117), on the board the
// main view keeps and the speech thread.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

void InstallAlertTimers(AreaContext& areas);

}  // namespace tolvane
