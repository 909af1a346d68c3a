/*
 * Builds the links that the alert-and-settings window's timers need and registers the three timer
 * handlers on that window's router. Board names are read from the main view's board row by row,
 * and the speech thread is fetched from the frame at each use.
 */
#include "client/areas/install_alert_timers.h"

#include "client/popups/pop_important_timers.h"
#include "client/base/timer_ids.h"

namespace tolvane {

void InstallAlertTimers(AreaContext& areas) {
  MainView& view = areas.view;
  TolvaneFrameWnd& frame = areas.frame;
  market::PopImportantTimerLinks links;
  links.board_name = [&view](int row) -> std::string {
    // Rows outside the board, or a row with no name label, give an empty name.
    if (row < 0 || row >= tolvane::kBoardRowCount) return {};
    const platform::kit::Text* name = view.board()[static_cast<std::size_t>(row)].NameLabel;
    return name != nullptr ? name->text() : std::string();
  };
  links.speech_thread = [&frame] { return frame.speech_thread(); };
  // Never freed; the router's handlers keep this pointer for the whole process.
  auto* timers = new market::PopImportantTimers(areas.important, std::move(links));  // lives for the process
  Router& router = areas.important.router();
  router.OnTimer(IDT_ALERT_CHECK, [timers] { timers->OnAlertCheck(); });
  router.OnTimer(IDT_VOICE_PRICE, [timers] { timers->OnVoicePrice(); });
  router.OnTimer(IDT_TRAINING_LINE, [timers] { timers->OnTrainingLine(); });
}

}  // namespace tolvane
