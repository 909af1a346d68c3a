// TolvaneFrameWnd: the client's main window ("UIMainFrame", title
// "Tolvane"). It lives for the whole process: it owns the tray icon and its
// balloons, starts the download and speech threads, is the target of the
// private messages of every other window and thread, and runs every exit.
//
// The window handles its own cases (its standard messages, the tray, the
// tab switches, the balloons, the member look, the sounds of its commands,
// the pop-up creation) and hands everything else to its router
// (router()): WM_TIMER ticks, the private messages it does not own (file
// ids of WM_MAIN_ACTION and its 'c', WM_FILE_READY, WM_BOARD_ROW_CHANGED,
// WM_UPDATE_INFO_READY, WM_MAIN_COMMAND 13, 14, 28, 30, 31 and any other)
// and the notifications of the main skin. Other areas register there
// (client/areas/). Every window handle it uses may be 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/base/balloon_click.h"
#include "client/base/router.h"
#include "client/frame/shell_context.h"
#include "client/frame/skin_callbacks.h"
#include "platform/kit/kit_window.h"
#include "platform/kit/notification.h"
#include "platform/kit/option.h"
#include "platform/kit/rich_edit.h"

namespace tolvane {

class PopMessage;

class TolvaneFrameWnd : public platform::kit::KitWindow, public platform::kit::NotifyHandler {
 public:
  explicit TolvaneFrameWnd(ShellContext& context);

  // Makes the main window object and its window (1024 x 744), centres it,
  // sets icon 101 and hides it. Answers nullptr when creation failed, with
  // what failed in *error.
  static TolvaneFrameWnd* Create(ShellContext& context, std::string* error);

  std::string window_class_name() const override { return "UIMainFrame"; }
  std::uint32_t class_style() const override;
  void notify(platform::kit::Notification& n) override;

  // Shows a tray balloon and what a click on it does (the link for
  // kOpenLink); 0 when balloons are off or the icon is missing.
  int ShowBalloon(std::string_view title, std::string_view text, BalloonClick click = BalloonClick::kNothing,
                  std::string link = {});
  void OnBalloonClick();
  BalloonClick PendingBalloonClick() const { return balloon_click_; }
  void StartJobThread(int job);
  void StartFlashBalloons(int count);
  // The flash-news balloon to show next (counting down to 0), then a step
  // down to the one after it.
  int FlashBalloonCountdown() const { return flash_balloon_countdown_; }
  void CountDownFlashBalloon();
  // The next calendar reminder of this minute plays its sound (once a
  // minute: the reminder disarms it).
  void ArmReminderSound() { reminder_sound_armed_ = true; }
  bool ReminderSoundArmed() const { return reminder_sound_armed_; }
  // The study and talk pages load their panes once, at the first click or
  // when the speech thread has done it: answers whether it was still to do.
  bool TakeStudyPageLoad();
  bool TakeTalkPageLoad();
  bool StudyPagePending() const { return study_page_pending_; }
  bool TalkPagePending() const { return talk_page_pending_; }

  // Balloon settings (UI thread).
  bool BalloonsEnabled = true;
  bool BalloonSound = true;

  // State of the scheduler and the session that this window's handlers set.
  bool DownloadDone = true;
  std::int64_t LastDownloadSequence = 0;
  int FlashNewsShown = 0;
  int MemberStatus = 0;
  bool MemberOnline = false;

  // Windows of other areas (0 until they exist).
  platform::desktop::Hwnd NotifierWindow = 0;
  std::array<platform::desktop::Hwnd, kBoardRowCount> PopPriceHandles{};
  PopMessage* PopMessageInstance = nullptr;

  // The two steps of the exits that belong to other areas: SaveConfig (it
  // writes only after the start-up read) and the end of the server session.
  std::function<void()> save_config;
  std::function<void()> close_session;

  Router& router() { return router_; }
  ShellContext& context() { return context_; }
  platform::desktop::ThreadId download_thread() const { return download_thread_; }
  platform::desktop::ThreadId speech_thread() const { return speech_thread_; }

 protected:
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;
  // The object goes with its window; a window that failed to be created
  // leaves the object to Create.
  void on_final(platform::desktop::Hwnd) override {
    if (created_) delete this;
  }

 private:
  platform::desktop::LResult OnCreate();
  bool InitWindow();
  void OnClose(platform::desktop::WParam code);
  void OnDestroy();
  platform::desktop::LResult OnSysCommand(const platform::desktop::Message& msg);
  void OnCommand(std::uint32_t id);
  void OnTimer(std::uint32_t id);
  void OnTrayNotify(platform::desktop::WParam icon, platform::desktop::LParam event);
  void OrderlyExit(bool save, bool remove_tray, bool close_socket);

  void OnMainAction(const platform::desktop::Message& msg);
  void OnCalendarReminder(platform::desktop::WParam kind, platform::desktop::LParam index);
  void OnMainCommand(const platform::desktop::Message& msg);
  void SetMemberLook(bool member);
  void SwitchTab(platform::kit::Option* sender, std::string_view option_name);
  void MoveFocusHomeFrom(platform::kit::Control* control);

  platform::kit::Control* Find(std::string_view name) const;

  ShellContext& context_;
  Router router_;
  CDialogBuilderCallbackEx builder_callback_;
  std::string fatal_error_;
  bool created_ = false;
  platform::desktop::ThreadId download_thread_ = 0;
  platform::desktop::ThreadId speech_thread_ = 0;

  // Each written here only, through the intents above.
  BalloonClick balloon_click_ = BalloonClick::kNothing;
  std::string balloon_link_;
  int flash_balloon_countdown_ = 0;
  bool reminder_sound_armed_ = false;
  bool study_page_pending_ = true;
  bool talk_page_pending_ = true;

  platform::kit::Option* option_news_ = nullptr;
  platform::kit::Option* option_todaydata_ = nullptr;
  platform::kit::Option* option_study_ = nullptr;
  platform::kit::Option* option_home_ = nullptr;
  platform::kit::RichEdit* trade_announcement_ = nullptr;
  platform::kit::RichEdit* trade_info_ = nullptr;
  platform::kit::Control* netstate_ = nullptr;
  platform::kit::Control* login_btn_ = nullptr;
  platform::kit::Control* register_btn_ = nullptr;
  platform::kit::Control* set_btn_ = nullptr;
  platform::kit::Control* user_name_label_ = nullptr;
};

}  // namespace tolvane
