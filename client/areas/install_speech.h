// The speech thread's handler wired in (before anything posts to it), and
// the main window's IDT_WELCOME_BALLOON: once, 3 s after the main view is
// built, the welcome balloon, then the speech thread loads the
// alert-and-settings window's panes and the alert-box page.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

void InstallSpeech(AreaContext& areas);

}  // namespace tolvane
