// The main window's private messages: tab switches, calendar reminders and
// the window's own part of the command table of WM_MAIN_COMMAND; the rest
// goes to the router. Every index that arrives in a message is checked; one
// out of range does nothing.
#include "client/frame/frame_wnd.h"
#include "client/base/job_ids.h"
#include "platform/desktop/message_loop.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// True for 0 up to count - 1; with count 10, both 10 and -1 are out.
bool InRange(dk::LParam value, int count) { return value >= 0 && value < count; }

}  // namespace

// Sends a click notification as if it came from the option, then selects the option found by name;
// a null sender skips the click but still selects.
void TolvaneFrameWnd::SwitchTab(kit::Option* sender, std::string_view option_name) {
  if (sender != nullptr) {
    kit::Notification click;
    click.type = kit::kNotifyClick;
    click.sender = sender;
    click.point = {100, 20};
    paint_manager().send_notify(click);
  }
  if (auto* option = paint_manager().find<kit::Option>(option_name)) option->select(true);
}

void TolvaneFrameWnd::OnMainAction(const dk::Message& msg) {
  // The letters a, b and d switch tabs; 'c' carries a terminal index in lparam.
  switch (msg.wparam) {
    case 'a':
      SwitchTab(option_study_, "Option_Study");
      break;
    case 'b':
      SwitchTab(option_news_, "Option_FastNews");
      break;
    case 'd':
      SwitchTab(option_todaydata_, "Option_Todaydata");
      break;
    case 'c':  // the terminal choice
      if (InRange(msg.lparam, kMaxTerminals)) router_.Message(msg);
      break;
    default:  // a file id for the file-ready dispatcher
      router_.Message(msg);
      break;
  }
}

// Only kinds 0 (upcoming) and 1 (published) pass, and only with an index below kMaxDataEvents.
void TolvaneFrameWnd::OnCalendarReminder(dk::WParam kind, dk::LParam index) {
  if (kind > 1 || !InRange(index, kMaxDataEvents)) return;
  // The sound plays only while armed, and playing disarms it, so later reminders reach the
  // notifier without sound.
  if (reminder_sound_armed_) {
    StartJobThread(kind == 0 ? kJobReminderSound : kJobPublishedSound);
    reminder_sound_armed_ = false;
  }
  dk::post(NotifierWindow, kind == 0 ? WM_NOTIFIER_UPCOMING : WM_NOTIFIER_PUBLISHED, 0, index);
}

void TolvaneFrameWnd::MoveFocusHomeFrom(kit::Control* control) {
  if (control != nullptr && control->focused() && option_home_ != nullptr) option_home_->set_focus();
}

// MemberStatus becomes 1 for a member and -1 for a guest. The login and register buttons show only
// for guests, and the net-state icon takes the other slice of softleft.png.
void TolvaneFrameWnd::SetMemberLook(bool member) {
  MemberStatus = member ? 1 : -1;
  if (login_btn_ != nullptr) login_btn_->set_visible(!member);
  if (register_btn_ != nullptr) register_btn_->set_visible(!member);
  if (netstate_ != nullptr)
    netstate_->set_bk_image(member ? "file='softleft.png' source='0,210,23,220'"
                                   : "file='softleft.png' source='23,210,46,220'");
  MemberOnline = member;
}

void TolvaneFrameWnd::OnMainCommand(const dk::Message& msg) {
  const dk::WParam cmd = msg.wparam;
  const dk::LParam arg = msg.lparam;
  // These commands start the job thread whose job id is the command number itself.
  switch (cmd) {
    case command::kReminderSound:
    case command::kPublishedSound:
    case command::kAlarmSound1:
    case command::kAlarmSound2:
    case command::kLoadWebsitePage:
    case command::kLoadQuotesForLogin:
      StartJobThread(static_cast<int>(cmd));
      return;
    case command::kAlertBalloon:
      // An alert index out of range shows no balloon.
      if (!InRange(arg, kMaxAlerts)) return;
      ShowBalloon("交易提醒：", PayloadText(msg));
      return;
    case command::kVoicePriceBalloon:
      if (!InRange(arg, kBoardRowCount)) return;
      ShowBalloon("价格提醒：", PayloadText(msg));
      return;
    case command::kTrainingBalloon:
      ShowBalloon("潜意识：", PayloadText(msg));
      return;
    case command::kChatLine:
      router_.Message(msg);  // the chat renderer
      // After the router renders the line, focus moves from the read-only box to the home tab, but
      // only if the box had it.
      MoveFocusHomeFrom(trade_info_);
      return;
    case command::kServerNotice:
      router_.Message(msg);  // the notice renderer
      MoveFocusHomeFrom(trade_announcement_);
      return;
    case command::kGuestLook:
      SetMemberLook(false);
      return;
    case command::kMemberLook:
      SetMemberLook(true);
      return;
    // A relogin shows the member look before the router handles the message.
    case command::kRelogin:
      SetMemberLook(true);
      router_.Message(msg);  // the trade-master requests
      return;
    default:
      break;
  }
  // Voice key commands map to PopPriceHandles by their offset from kVoiceKeyFirst; arg 1 selects
  // the key and any other value deselects it.
  if (cmd >= command::kVoiceKeyFirst && cmd <= command::kVoiceKeyLast) {
    if (auto* key = kit::find<kit::Option>(PopPriceHandles[cmd - command::kVoiceKeyFirst], "Voicekey"))
      key->select(arg == 1);
    return;
  }
  if (cmd >= command::kOrderSoundFirst && cmd <= command::kOrderSoundLast) {
    // Order sound commands map to job ids by offset: kOrderSoundFirst + 2 starts
    // kJobOrderSoundFirst + 2.
    StartJobThread(static_cast<int>(cmd - command::kOrderSoundFirst + kJobOrderSoundFirst));
    return;
  }
  // 28 and 31 (the trade masters) and any other command.
  router_.Message(msg);
}

}  // namespace tolvane
