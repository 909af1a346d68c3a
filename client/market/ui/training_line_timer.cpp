/*
 * One tick of the training-line timer. It takes the next line from the window's records and posts
 * it with its index to the given speech thread. It then sends the line to the main window as the
 * training balloon.
 */
#include "client/market/ui/training_line_timer.h"

#include "client/market/training_cycle.h"
#include "client/shell/messages.h"
#include "platform/desktop/message_loop.h"

namespace tolvane::market {

namespace dk = platform::desktop;

void OnTrainingLineTick(PopImportant& window, dk::ThreadId speech_thread) {
  PopImportantRecords& r = window.records();
  // The records' index moves on here, so the next tick gets the following line.
  const std::optional<TrainingTurn> turn = NextTrainingLine(r.TrainingLines, r.TrainLineCount, r.TrainLineIndex);
  if (!turn) return;
  dk::post_thread(speech_thread, TM_SPEECH_JOB, 1, turn->Index, dk::Payload::from_text(turn->Line));
  dk::send(window.links().main_window, WM_MAIN_COMMAND, command::kTrainingBalloon, 0,
           dk::Payload::from_text(turn->Line));
}

}  // namespace tolvane::market
