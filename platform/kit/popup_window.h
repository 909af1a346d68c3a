// The shared pop-up base (window class "MenuWnd"): a borderless skinned
// window. On creation the caption style is cleared, clip styles added, the
// skin loaded (with the subclass's builder callback, if any) and the window
// registered as its own notifier; then init_window() runs.
// - No non-client area: WM_NCCALCSIZE and WM_NCPAINT answer 0; WM_NCACTIVATE
//   answers 1 exactly when the window is being deactivated (default handling
//   while minimised).
// - Hit test: inside the skin's caption band a control that is not exempt
//   (by default: not a "ButtonUI") drags the window.
// - Size changes (unless minimised) give the rounded region of the skin.
// - close() posts WM_CLOSE; the default path destroys the window, and the
//   object deletes itself after the final message. Create pop-ups with new,
//   then end the creation with finish_create().
#pragma once

#include <string>
#include <vector>

#include "platform/kit/kit_window.h"

namespace platform::kit {

class PopupWindow : public KitWindow, public NotifyHandler {
 public:
  std::string window_class_name() const override { return "MenuWnd"; }
  void notify(Notification&) override {}

  // The end of a pop-up's creation: the window, made with new, and what its
  // create() answered. True when the window exists and its skin lacks none of
  // the controls it required; it then has the skin's rounded region.
  // Otherwise *missing (when given) names what was missing ("window" when no
  // window was made), creation_failed() runs, the window goes with its
  // object, and the answer is false.
  static bool finish_create(PopupWindow* window, platform::desktop::Hwnd created,
                            std::vector<std::string>* missing = nullptr);

 protected:
  virtual std::string skin_file() const = 0;
  // A skin the window makes itself (XML text); when not empty it is loaded
  // instead of the file, recorded under skin_file()'s name.
  virtual std::string skin_text() const { return {}; }
  virtual BuilderCallback* builder_callback() { return nullptr; }
  // After the skin is loaded (look up controls here).
  virtual void init_window() {}
  virtual bool caption_exempt(const Control& c) const { return c.class_name() == "ButtonUI"; }
  // A creation that finish_create() fails, before the window goes (hwnd() is
  // 0 when none was made).
  virtual void creation_failed() {}

  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;
  void on_final(platform::desktop::Hwnd) override { delete this; }
};

}  // namespace platform::kit
