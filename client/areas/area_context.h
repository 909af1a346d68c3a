// What an area of the client works with once it is wired in: the windows it
// may register handlers with (each through its router) and the services it
// may call. Made once by InstallMainView, before the message loop runs, and
// kept for the whole process; an area's installer (Install<Area>) takes it
// and registers what the area owns.
//
//   frame      the main window: router(), hwnd(), ShowBalloon (with what
//              its click does), StartJobThread, download_thread() and
//              speech_thread() (post_thread targets), StartFlashBalloons,
//              ArmReminderSound, TakeStudyPageLoad and TakeTalkPageLoad
//   shell      program folder, hosts and UrlTable, settings model and its
//              store, the speech thread's handler (shell.speech.handle)
//   view       the main view: board, rates, flags, steps()
//   important  the alert-and-settings window: router() from the start,
//              intents, window() once the start-up step made it
//   login      the login window: router from the start, window once
//              IDT_CREATE_POPUPS made it
//   prices     the eight price windows (once IDT_MAIN_START made them)
//
// UI thread only.
#pragma once

#include "client/popups/pop_important_instance.h"
#include "client/frame/frame_wnd.h"
#include "client/frame/shell_context.h"
#include "client/login/pop_login.h"
#include "client/base/router.h"
#include "client/main_view/main_view.h"

namespace tolvane {

// The login window's router exists before the window does.
struct LoginWindowHandle {
  Router router;
  shell::PopLogin* window = nullptr;
};

struct AreaContext {
  TolvaneFrameWnd& frame;
  ShellContext& shell;
  MainView& view;
  market::PopImportantInstance& important;
  LoginWindowHandle& login;
  PriceWindows& prices;
};

}  // namespace tolvane
