// The kit window base: a desktop window with a paint manager and a skin.
//
// A subclass names its window class, handles the messages it wants in
// on_message() and passes the rest to KitWindow::on_message(), the kit
// fallback (paint manager, then the desktop's default window procedure).
// The paint manager is bound to the window before the first message reaches
// on_message(). After the window's final message on_final() runs; a window
// object made with new deletes itself there (the pop-up bases do).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"

namespace platform::kit {

class KitWindow : public platform::desktop::WindowHandler {
 public:
  KitWindow() = default;
  // A window still alive is destroyed first, so the desktop never keeps a
  // handler that is gone (its subclass handlers no longer run by then).
  ~KitWindow() override;

  // Registers the class (the first registration of a name fixes its style)
  // and creates the window; answers its handle (0 on failure).
  platform::desktop::Hwnd create(platform::desktop::Hwnd parent, std::string_view title, std::uint32_t style,
                                 std::uint32_t ex_style, platform::desktop::Rect rect = {});
  platform::desktop::Hwnd hwnd() const { return hwnd_; }
  PaintManager& paint_manager() { return pm_; }

  virtual std::string window_class_name() const = 0;
  virtual std::uint32_t class_style() const { return 0; }

  bool show(platform::desktop::ShowCommand cmd = platform::desktop::ShowCommand::show_normal);
  bool center();
  // Posts WM_CLOSE with the code as wparam.
  bool close(platform::desktop::WParam code = 0);

  // Builds the skin into the paint manager and attaches the tree (the window
  // takes the skin's size). Answers the root, or nullptr when the skin is
  // missing or malformed (skin_error() says why; also journaled "skin-error").
  Control* load_skin(std::string_view skin_file, BuilderCallback* callback = nullptr);
  // The same from XML text that the program carries itself; the window is
  // known by skin_name (journal, scripted run) as if built from that file.
  Control* load_skin_text(std::string_view skin_name, std::string_view xml,
                          BuilderCallback* callback = nullptr);
  const std::string& skin_error() const { return skin_error_; }

  // The skin's control of that name and kind; a missing one is noted, in the
  // order asked, so a window looks up all it needs and then fails once,
  // naming every one (missing_controls()).
  template <class T = Control>
  T* require(std::string_view name) {
    T* control = pm_.find<T>(name);
    if (control == nullptr) missing_.emplace_back(name);
    return control;
  }
  template <class T>
  void require(T*& slot, std::string_view name) {
    slot = require<T>(name);
  }
  const std::vector<std::string>& missing_controls() const { return missing_; }

  platform::desktop::LResult handle_message(const platform::desktop::Message& msg) final;
  void on_final_message(platform::desktop::Hwnd hwnd) final;

 protected:
  virtual platform::desktop::LResult on_message(const platform::desktop::Message& msg);
  virtual void on_final(platform::desktop::Hwnd /*hwnd*/) {}

 private:
  Control* attach_built(const SkinBuilder& builder, std::unique_ptr<Control> root,
                        std::string_view skin_name);

  platform::desktop::Hwnd hwnd_ = 0;
  PaintManager pm_;
  std::string skin_error_;
  std::vector<std::string> missing_;
};

// Caption test shared by the kit's windows: a client point inside the skin's
// caption band (left margin .. right margin, top .. bottom) over a control
// that is not exempt answers HTCAPTION, every other point HTCLIENT.
platform::desktop::LResult caption_hit_test(PaintManager& pm, platform::desktop::Hwnd hwnd,
                                            platform::desktop::LParam screen_point,
                                            const std::function<bool(const Control&)>& exempt);
// Gives the window the skin's rounded region (whole window plus one pixel)
// when the round-corner size is not zero.
void apply_round_region(platform::desktop::Hwnd hwnd, const PaintManager& pm);

}  // namespace platform::kit
