#pragma once
// The base of the updater's dialogs: a captioned desktop window of the
// dialog class "#32770" whose controls come from skin text, with itself as
// the notifier. A dialog runs modally with RunModal: its owner's thread
// serves every message until the dialog is gone.

#include <string_view>

#include "platform/kit/kit_window.h"
#include "platform/kit/notification.h"

namespace morvask {

// The program's icon (resource 128), on every dialog's caption and task-bar entry.
inline constexpr std::string_view kProgramIcon = "128";

class SkinDialog : public platform::kit::KitWindow, public platform::kit::NotifyHandler {
 public:
  SkinDialog(std::string_view skin_name, std::string_view skin_text)
      : skin_name_(skin_name), skin_text_(skin_text) {}
  std::string window_class_name() const override { return "#32770"; }
  void notify(platform::kit::Notification&) override {}

  // Creates the dialog hidden; false when the window or its skin failed.
  bool Create(platform::desktop::Hwnd owner, std::string_view title);

 protected:
  // After the controls exist (look them up here).
  virtual void InitDialog() {}
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

  template <class T = platform::kit::Control>
  T* Find(std::string_view name) const {
    return const_cast<SkinDialog*>(this)->paint_manager().find<T>(name);
  }

 private:
  std::string_view skin_name_;
  std::string_view skin_text_;
  bool skin_loaded_ = false;
};

// Centres and shows the dialog and serves messages until it is gone (or a
// quit arrives, which stays for the loop below). False when it ended by quit.
bool RunModal(SkinDialog& dialog);

}  // namespace morvask
