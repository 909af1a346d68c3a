// The client's side of the update: when the job thread has fetched the
// update descriptor (WM_UPDATE_INFO_READY), it is read with mode 11 against
// the installed Ver; in the order the descriptor gives them, another
// version beeps and asks the speech thread to start the updater (job 2,
// at most once per read), and a suspended service beeps and shows
// "亲爱的汇友，目前此软件暂停使用！详见软件首页公告！" / "系统维护声明" over
// the main window. The service flag goes into the settings (SaveConfig
// keeps it), the winter-time flags into the view.
//
// No text of the descriptor reaches the updater's start: job 2 starts a
// fixed program by its absolute path, without arguments.
#pragma once

#include <filesystem>

#include "client/market/settings.h"
#include "client/market/update_descriptor_reader.h"
#include "client/base/router.h"
#include "client/areas/area_context.h"
#include "platform/desktop/message.h"

namespace tolvane {

class UpdateCheck {
 public:
  UpdateCheck(platform::desktop::Hwnd main_window, platform::desktop::ThreadId speech_thread,
              std::filesystem::path descriptor, market::Settings& settings, market::WinterFlags& winter)
      : main_window_(main_window),
        speech_thread_(speech_thread),
        descriptor_(std::move(descriptor)),
        settings_(settings),
        winter_(winter) {}

  // Registers the reading with the main window's router.
  void Register(Router& main_router);
  void OnUpdateInfoReady();

 private:
  platform::desktop::Hwnd main_window_;
  platform::desktop::ThreadId speech_thread_;
  std::filesystem::path descriptor_;
  market::Settings& settings_;
  market::WinterFlags& winter_;
};

void InstallUpdateCheck(AreaContext& areas);

}  // namespace tolvane
