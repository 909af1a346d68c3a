/*
 * Hooks IDT_TRAINING_LINE on the alert-and-settings window, so each tick runs OnTrainingLineTick
 * with the frame's speech thread. A tick while that window doesn't exist is skipped.
 */
#include "client/shell/view/install_training_line.h"

#include "client/market/ui/training_line_timer.h"
#include "client/shell/timer_ids.h"

namespace tolvane {

void InstallTrainingLine(AreaContext& areas) {
  areas.important.router().OnTimer(IDT_TRAINING_LINE, [&important = areas.important, &frame = areas.frame] {
    if (market::PopImportant* window = important.window())
      market::OnTrainingLineTick(*window, frame.speech_thread());
  });
}

}  // namespace tolvane
