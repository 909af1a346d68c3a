/*
 * Keeps one message pop-up that ShowText reveals and every close path hides again; init_window
 * caches the three controls that ShowText and notify then compare against.
 */
#include "client/frame/pop_message.h"

#include "platform/desktop/window.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

PopMessage* PopMessage::Create() {
  auto* box = new PopMessage;
  if (box->create(0, "", dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN, dk::WS_EX_TOPMOST,
                  dk::Rect::from_size(0, 0, 260, 150)) == 0) {
    delete box;
    return nullptr;
  }
  box->center();
  // Made hidden, so the first ShowText is what makes it appear.
  box->show(dk::ShowCommand::hide);
  return box;
}

void PopMessage::init_window() {
  auto& pm = paint_manager();
  message_show_ = pm.find_control("MessageShow");
  close_btn_ = pm.find_control("closebtn");
  ok_btn_ = pm.find_control("OkBtn");
}

void PopMessage::ShowText(std::string_view text) {
  // Without MessageShow in the skin the window still shows, with no new text.
  if (message_show_ != nullptr) message_show_->set_text(text);
  show(dk::ShowCommand::show_normal);
  dk::set_focus(hwnd());
}

void PopMessage::notify(platform::kit::Notification& n) {
  // Only the two cached buttons hide it; a click on any other control does nothing.
  if (n.type == kit::kNotifyClick && n.sender != nullptr && (n.sender == close_btn_ || n.sender == ok_btn_))
    show(dk::ShowCommand::hide);
}

dk::LResult PopMessage::on_message(const dk::Message& msg) {
  const bool alt_f4 = msg.id == dk::WM_SYSKEYDOWN && msg.wparam == dk::VK_F4;
  // The low four bits of the WM_SYSCOMMAND code are masked off before the SC_CLOSE test; all three
  // close paths hide the window and answer 0 instead of reaching the base handler.
  if (msg.id == dk::WM_CLOSE || alt_f4 || (msg.id == dk::WM_SYSCOMMAND && (msg.wparam & 0xFFF0) == dk::SC_CLOSE)) {
    show(dk::ShowCommand::hide);
    return 0;
  }
  return PopupWindow::on_message(msg);
}

}  // namespace tolvane
