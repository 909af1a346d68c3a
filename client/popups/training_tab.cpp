/*
 * Wires the training page of the alert-and-settings window. The constructor registers one handler
 * per control or menu command, and the handlers read and write the window's records. OpenPage
 * restores the saved mode and minute step. Preview shows and speaks the typed text once. Start
 * splits the text into lines and, when Play is selected, arms IDT_TRAINING_LINE with a period of
 * TrainMinutes.
 */
#include "client/popups/training_tab.h"

#include "client/market/choice_lists.h"
#include "client/market/training_lines.h"
#include "client/popups/menu_wnd.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {
constexpr int kTrainPlaying = 1;
constexpr int kTrainStopped = 2;
constexpr std::uint32_t kMinuteMs = 60000;
}  // namespace

TrainingTab::TrainingTab(PopImportantInstance& important, const EditorLinks& links)
    : ImportantTab(important, links) {
  On(kit::kNotifyClick, "TradeTraing", [this](PopImportant& w, kit::Notification&) { OpenPage(w); });
  On(kit::kNotifyItemSelect, "TrainTimes", [](PopImportant& w, kit::Notification&) {
    // Used from the next start on.
    if (auto minutes = ChoiceValue(kMinuteStepChoices, w.controls().TrainTimes->text()))
      w.records().TrainMinutes = *minutes;
  });
  On(kit::kNotifyClick, "Play", [](PopImportant& w, kit::Notification&) {
    // TrainMode changes only when Play does not report itself selected. A stop also kills the line
    // timer at once, while a play waits for Start to arm it.
    if (!w.controls().Play->selected()) w.records().TrainMode = kTrainPlaying;
  });
  On(kit::kNotifyClick, "Stop", [](PopImportant& w, kit::Notification&) {
    if (w.controls().Stop->selected()) return;
    w.records().TrainMode = kTrainStopped;
    dk::kill_timer(w.hwnd(), IDT_TRAINING_LINE);
  });
  On(kit::kNotifyClick, "ButtonTrain_Apply", [this](PopImportant& w, kit::Notification&) { Preview(w); });
  On(kit::kNotifyClick, "ButtonTrain_Ok", [this](PopImportant& w, kit::Notification&) { Start(w); });
  On(kit::kNotifyClick, "ButtonTrain_Cancle", [](PopImportant& w, kit::Notification&) { Hide(w); });
  On(kit::kNotifyMenu, "TrainText", [this](PopImportant& w, kit::Notification& n) { OpenMenu(w, n); });
  On(kMenuCopy, "", [](PopImportant& w, kit::Notification&) { EditCommand(w, dk::WM_COPY); });
  On(kMenuPaste, "", [](PopImportant& w, kit::Notification&) { EditCommand(w, dk::WM_PASTE); });
  On(kMenuHelp, "", [](PopImportant&, kit::Notification&) {});
}

void TrainingTab::OpenPage(PopImportant& w) const {
  const PopImportantControls& c = w.controls();
  const PopImportantRecords& r = w.records();
  if (r.TrainMode == kTrainPlaying) c.Play->select(true);
  if (r.TrainMode == kTrainStopped) c.Stop->select(true);
  // A saved minute count that matches no choice leaves the list's selection as it is.
  if (auto item = ChoiceItemOf(kMinuteStepChoices, r.TrainMinutes)) c.TrainTimes->select_item(*item);
}

void TrainingTab::Preview(PopImportant& w) const {
  PopImportantRecords& r = w.records();
  kit::Control* button = w.controls().ButtonTrain_Apply;
  // When a preview is already active, this call only clears the flag and restores the label; it
  // does not enable the button again.
  if (r.TrainPreviewActive) {
    r.TrainPreviewActive = false;
    button->set_text(kPreviewButtonText);
    return;
  }
  r.TrainPreviewActive = true;
  button->set_text(kPreviewWaitText);
  button->set_enabled(false);
  r.TrainTextCopy = w.controls().TrainText->text();
  // send, not post, so the main window handles the balloon before the speech job is posted. Both
  // payloads are made from the copy stored in the records.
  dk::send(w.links().main_window, WM_MAIN_COMMAND, command::kTrainingBalloon, 0,
           dk::Payload::from_text(r.TrainTextCopy));
  // Without a speech_thread link, the job is posted to thread 0.
  dk::post_thread(links_.speech_thread ? links_.speech_thread() : 0, TM_SPEECH_JOB, 0, 0,
                  dk::Payload::from_text(r.TrainTextCopy));
}

void TrainingTab::Start(PopImportant& w) const {
  PopImportantRecords& r = w.records();
  Hide(w);
  // Any running line timer is stopped first, so a new start never leaves an older timer going.
  dk::kill_timer(w.hwnd(), IDT_TRAINING_LINE);
  r.TrainTextCopy = w.controls().TrainText->text();
  r.TrainingLines = SplitTrainingLines(r.TrainTextCopy);
  r.TrainLineCount = static_cast<int>(r.TrainingLines.size());
  // Lines are split and counted even when Stop is chosen; only the index reset and the timer
  // depend on Play.
  if (!w.controls().Play->selected()) return;
  r.TrainLineIndex = 0;
  // TrainMinutes 5 gives 5 × 60000 = 300000 ms.
  dk::set_timer(w.hwnd(), IDT_TRAINING_LINE, static_cast<std::uint32_t>(r.TrainMinutes) * kMinuteMs);
}

void TrainingTab::OpenMenu(PopImportant& w, kit::Notification& n) const {
  auto* menu = new CMenuWnd;
  // The notification point is in client coordinates, so it is converted to screen coordinates
  // before the menu is placed.
  menu->Init(n.sender, dk::client_to_screen(w.hwnd(), n.point));
}

void TrainingTab::EditCommand(PopImportant& w, std::uint32_t message) {
  kit::RichEdit* text = w.controls().TrainText;
  // Focus moves to TrainText before the clipboard message, so a copy or paste chosen from the menu
  // acts on that edit.
  text->set_focus();
  text->on_clipboard(message);
}

}  // namespace tolvane::market
