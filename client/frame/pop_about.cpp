/*
 * Builds and runs the about box: Open makes a topmost captioned pop-up, init_window puts the
 * version into "aboutver", and notify closes the box on either of its two clicks.
 */
#include "client/frame/pop_about.h"

#include "platform/desktop/shell_open.h"
#include "platform/desktop/window.h"
#include "platform/text/gbk.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

PopAbout* PopAbout::Open(std::string version, std::string page) {
  auto* about = new PopAbout(std::move(version), std::move(page));
  // A zero handle means no window was made, so the object is freed here and the caller gets
  // nullptr.
  if (about->create(0, "",
                    dk::WS_POPUP | dk::WS_VISIBLE | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN | dk::WS_CAPTION |
                        dk::WS_SYSMENU,
                    dk::WS_EX_TOPMOST, dk::Rect::from_size(0, 0, 400, 300)) == 0) {
    delete about;
    return nullptr;
  }
  about->center();
  return about;
}

void PopAbout::init_window() {
  // The version is cut to 19 GBK bytes before it is shown; a skin without "aboutver" shows no
  // version.
  if (auto* ver = paint_manager().find_control("aboutver")) ver->set_text(platform::text::cut_gbk(version_, 19));
}

void PopAbout::notify(platform::kit::Notification& n) {
  if (n.type != kit::kNotifyClick || n.sender == nullptr) return;
  if (n.sender->name() == "aboutok") {
    close();
  } else if (n.sender->name() == "myLink") {
    // The page is opened before the box closes.
    dk::shell_open(page_);
    close();
  }
}

}  // namespace tolvane
