/*
 * The about box fills its address label with the web server text and closes when the button named
 * "1" is clicked.
 */
#include "updater/ui/about_dialog.h"

#include "updater/ui/dialog_skins.h"

namespace morvask {

namespace kit = platform::kit;

AboutDialog::AboutDialog(std::string web_server)
    : SkinDialog(kAboutSkinName, AboutDialogSkin()), web_server_(std::move(web_server)) {}

void AboutDialog::InitDialog() {
  if (auto* address = Find("address")) address->set_text(web_server_);
}

void AboutDialog::notify(platform::kit::Notification& n) {
  // Only a click on "1" closes the box; every other notification is ignored.
  if (n.type == kit::kNotifyClick && n.sender != nullptr && n.sender->name() == "1") close();
}

void ShowAboutBox(platform::desktop::Hwnd owner, const std::string& web_server) {
  AboutDialog about(web_server);
  // If the window cannot be made, nothing is shown and the call returns at once.
  if (about.Create(owner, kAboutTitle)) RunModal(about);
}

}  // namespace morvask
