// The main window's private messages: tab switches, file-ready dispatch,
// calendar reminders and the command table of WM_MAIN_COMMAND. Every index
// that arrives in a message is checked; one out of range does nothing.
#include "client/shell/frame/chat_line.h"
#include "client/shell/frame/frame_wnd.h"
#include "client/shell/job_ids.h"
#include "platform/desktop/message_loop.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

// Rejects negative values as well as count and above; e.g. count 3 accepts only 0, 1 and 2.
bool InRange(dk::LParam value, int count) { return value >= 0 && value < count; }

// A message without a text payload gives an empty string.
std::string PayloadText(const dk::Message& msg) {
  const std::string* text = msg.payload.text();
  return text != nullptr ? std::string(TextBeforeNul(*text)) : std::string();
}

}  // namespace

// Sends a click from the sender at point 100,20 through the paint manager first, so whatever
// handles that sender's clicks runs as for a real click, then selects the named option; each half
// is skipped when its control is missing.
void TolvaneFrameWnd::SwitchTab(kit::Option* sender, std::string_view option_name) {
  if (sender != nullptr) {
    kit::Notification click;
    click.type = "click";
    click.sender = sender;
    click.point = {100, 20};
    paint_manager().send_notify(click);
  }
  if (auto* option = paint_manager().find<kit::Option>(option_name)) option->select(true);
}

// Letters 'a', 'b' and 'd' switch tabs and 'c' attaches terminal arg when it lies in 0 to
// kTerminals-1; any other action up to 0xFFFF goes to on_file_ready as a file id, so file ids 97
// to 100 never reach it through here.
void TolvaneFrameWnd::OnMainAction(dk::WParam action, dk::LParam arg) {
  switch (action) {
    case 'a':
      SwitchTab(option_study_, "Option_Study");
      break;
    case 'b':
      SwitchTab(option_news_, "Option_FastNews");
      break;
    case 'd':
      SwitchTab(option_todaydata_, "Option_Todaydata");
      break;
    case 'c':
      if (InRange(arg, kTerminals) && attach_terminal) attach_terminal(static_cast<int>(arg));
      break;
    default:
      if (action <= 0xFFFF && on_file_ready) on_file_ready(static_cast<int>(action));
      break;
  }
}

// Only the news-quote and calendar ids pass; on_file_downloaded takes both when set, otherwise a
// news quote falls back to on_file_ready with kReadNewsQuote and a calendar id is dropped.
void TolvaneFrameWnd::OnFileReadyMessage(dk::WParam id) {
  if (id != kNewsQuoteReady && id != kCalendarReady) return;
  if (on_file_downloaded) on_file_downloaded(static_cast<int>(id));
  else if (id == kNewsQuoteReady && on_file_ready)
    on_file_ready(kReadNewsQuote);
}

// Kind 0 picks the reminder sound and the upcoming notice, kind 1 the published ones; the sound
// plays once until ReminderSoundArmed is set again, while the notice is posted on every call.
void TolvaneFrameWnd::OnCalendarReminder(dk::WParam kind, dk::LParam index) {
  if (kind > 1 || !InRange(index, kCalendarEvents)) return;
  if (ReminderSoundArmed) {
    StartJobThread(kind == 0 ? kJobReminderSound : kJobPublishedSound);
    ReminderSoundArmed = false;
  }
  dk::post(NotifierWindow, kind == 0 ? WM_NOTIFIER_UPCOMING : WM_NOTIFIER_PUBLISHED, 0, index);
}

// Focus moves to the home option only when it sits on the given control; focus elsewhere is left
// alone.
void TolvaneFrameWnd::MoveFocusHomeFrom(kit::Control* control) {
  if (control != nullptr && control->focused() && option_home_ != nullptr) option_home_->set_focus();
}

// Kind 0 shows with notice 0; kinds 3 and 6 show with the caller's notice only while Sys_TradeTip
// or My_TradeTip is selected, else with 0; other kinds or an unparsable payload show nothing, yet
// focus still leaves trade_info_.
void TolvaneFrameWnd::OnChatLine(std::string_view payload, dk::LParam notify) {
  if (auto line = ParseChatLine(payload)) {
    int with_notice = -1;
    if (line->kind == 0) {
      with_notice = 0;
    } else if (line->kind == 3 || line->kind == 6) {
      auto* tip = FindOptionIn(PopImportantHandle, line->kind == 3 ? "Sys_TradeTip" : "My_TradeTip");
      with_notice = (tip != nullptr && tip->selected()) ? static_cast<int>(notify) : 0;
    }
    if (with_notice >= 0 && show_chat_message) show_chat_message(trade_info_, line->text, with_notice);
  }
  MoveFocusHomeFrom(trade_info_);
}

// MemberStatus becomes 1 or -1, never 0; MemberOnline is set last, after the buttons and the
// network-state image (one of two 23-pixel-wide cuts of softleft.png) have changed.
void TolvaneFrameWnd::SetMemberLook(bool member) {
  MemberStatus = member ? 1 : -1;
  if (login_btn_ != nullptr) login_btn_->set_visible(!member);
  if (register_btn_ != nullptr) register_btn_->set_visible(!member);
  if (netstate_ != nullptr)
    netstate_->set_bk_image(member ? "file='softleft.png' source='0,210,23,220'"
                                   : "file='softleft.png' source='23,210,46,220'");
  MemberOnline = member;
}

// Named commands return from the switch; anything else falls through to the two numbered ranges,
// and a command in neither does nothing.
void TolvaneFrameWnd::OnMainCommand(const dk::Message& msg) {
  const dk::WParam cmd = msg.wparam;
  const dk::LParam arg = msg.lparam;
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
      // The index is only checked; the balloon text comes from the payload.
      if (!InRange(arg, kAlertEntries)) return;
      BalloonAction = 0;
      ShowBalloon("交易提醒：", PayloadText(msg));
      return;
    case command::kVoicePriceBalloon:
      if (!InRange(arg, kVoicePriceRows)) return;
      BalloonAction = 0;
      ShowBalloon("价格提醒：", PayloadText(msg));
      return;
    case command::kTrainingBalloon:
      BalloonAction = 0;
      ShowBalloon("潜意识：", PayloadText(msg));
      return;
    case command::kChatLine:
      OnChatLine(PayloadText(msg), arg);
      return;
    case command::kServerNotice:
      if (show_server_notice) show_server_notice(trade_announcement_, PayloadText(msg), static_cast<int>(arg));
      MoveFocusHomeFrom(trade_announcement_);
      return;
    case command::kGuestLook:
      SetMemberLook(false);
      return;
    case command::kMemberLook:
      SetMemberLook(true);
      return;
    case command::kOwnTradeMaster: {
      // Decides by the option's current state, as the session expects.
      auto* tip = FindOptionIn(PopImportantHandle, "My_TradeTip");
      auto* automatic = FindIn(PopImportantHandle, "My_TradeAuto");
      const std::string* name = msg.payload.text();
      const bool no_master = name == nullptr || name->empty();
      // Without the tip option nothing changes, not even the auto option.
      if (tip == nullptr) return;
      // A missing or empty name, or a tip already enabled, turns the tip and its auto option off;
      // so two named events in a row turn it on and then off again.
      if (no_master || tip->enabled()) {
        tip->select(false);
        tip->set_enabled(false);
        if (automatic != nullptr) automatic->set_enabled(false);
      } else {
        tip->set_enabled(true);
        tip->select(true);
        if (automatic != nullptr) automatic->set_enabled(true);
      }
      return;
    }
    case command::kRelogin:
      // The add and remove buttons are re-enabled before the member look is set.
      if (auto* c = FindIn(PopImportantHandle, "add_single")) c->set_enabled(true);
      if (auto* c = FindIn(PopImportantHandle, "del_single")) c->set_enabled(true);
      SetMemberLook(true);
      return;
    case command::kSystemTradeMaster: {
      auto* tip = FindOptionIn(PopImportantHandle, "Sys_TradeTip");
      auto* automatic = FindIn(PopImportantHandle, "Sys_TradeAuto");
      // arg 0 only disables the auto option and leaves the tip as it is; any other arg enables and
      // selects the tip and enables the auto option.
      if (arg == 0) {
        if (automatic != nullptr) automatic->set_enabled(false);
      } else {
        if (tip != nullptr) {
          tip->set_enabled(true);
          tip->select(true);
        }
        if (automatic != nullptr) automatic->set_enabled(true);
      }
      return;
    }
    default:
      break;
  }
  if (cmd >= command::kVoiceKeyFirst && cmd <= command::kVoiceKeyLast) {
    // cmd - kVoiceKeyFirst indexes PopPriceHandles; the key is selected only when arg is 1, and
    // any other arg clears it.
    if (auto* key = FindOptionIn(PopPriceHandles[cmd - command::kVoiceKeyFirst], "Voicekey")) key->select(arg == 1);
    return;
  }
  // Order sounds map one-to-one onto jobs from kJobOrderSoundFirst; e.g. the third command in the
  // range starts kJobOrderSoundFirst + 2.
  if (cmd >= command::kOrderSoundFirst && cmd <= command::kOrderSoundLast)
    StartJobThread(static_cast<int>(cmd - command::kOrderSoundFirst + kJobOrderSoundFirst));
}

}  // namespace tolvane
