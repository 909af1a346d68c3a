// The training line of the alert-and-settings window (its timer
// IDT_TRAINING_LINE) wired to the client's speech thread.
#pragma once

#include "client/shell/view/area_context.h"

namespace tolvane {

void InstallTrainingLine(AreaContext& areas);

}  // namespace tolvane
