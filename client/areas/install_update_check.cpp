/*
 * Reads the downloaded update descriptor when the job thread reports it ready, and acts on each
 * event the reader yields. UpdateCheck holds the main window, the speech thread, the descriptor's
 * path, and references to the settings and the view's winter flags, which it hands to the reader.
 */
#include "client/areas/install_update_check.h"

#include "client/base/downloaded_files.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"

namespace tolvane {

namespace dk = platform::desktop;

void UpdateCheck::Register(Router& main_router) {
  main_router.OnMessage(WM_UPDATE_INFO_READY, [this](const dk::Message&) {
    OnUpdateInfoReady();
    return true;
  });
}

void UpdateCheck::OnUpdateInfoReady() {
  const market::UpdateDescriptorRead read =
      market::ReadUpdateDescriptor(descriptor_, settings_.Ver, settings_.SoftPer, winter_);
  // Events are handled in the reader's order; each one beeps, and any event other than
  // kStartUpdater shows the modal suspension box.
  for (market::DescriptorEvent event : read.Events) {
    dk::beep(0xFFFFFFFF);
    if (event == market::DescriptorEvent::kStartUpdater) {
      dk::post_thread(speech_thread_, TM_SPEECH_JOB, kSpeechJobStartUpdater, 0);
    } else {
      dk::message_box(main_window_, "亲爱的汇友，目前此软件暂停使用！详见软件首页公告！", "系统维护声明");
    }
  }
}

void InstallUpdateCheck(AreaContext& areas) {
  // Lives for the process, like the windows it serves.
  auto* check = new UpdateCheck(areas.frame.hwnd(), areas.frame.speech_thread(),
                                areas.shell.exe_folder / files::kUpdateInfo.target, areas.shell.settings,
                                areas.view.Winter);
  check->Register(areas.frame.router());
}

}  // namespace tolvane
