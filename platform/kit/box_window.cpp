/*
 * Builds a message box skin sized to its text, shows the box, and serves the calling thread's loop
 * until an answer is recorded or the window is gone. The answer lives in an Answer shared by run()
 * and the window, so run() can still read it after the window is destroyed. Buttons are named
 * "box_" plus their id. Clicks, Enter, Escape and WM_CLOSE all set that answer, and the first
 * answer wins.
 */
#include "platform/kit/box_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/kit/generated_skin.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

constexpr int kCaptionHeight = 26;
constexpr int kMinWidth = 240, kMaxWidth = 480, kSide = 18;

// The first pair is what Enter gives, and buttons are laid out in this order.
std::vector<std::pair<int, const char*>> buttons_of(dk::BoxButtons buttons) {
  switch (buttons) {
    case dk::BoxButtons::ok_cancel:
      return {{dk::IDOK, "确定"}, {dk::IDCANCEL, "取消"}};
    case dk::BoxButtons::yes_no:
      return {{dk::IDYES, "是"}, {dk::IDNO, "否"}};
    case dk::BoxButtons::ok:
      break;
  }
  return {{dk::IDOK, "确定"}};
}

// The answer for Escape, the close box and a close with no button pressed.
int escape_answer(dk::BoxButtons buttons) {
  switch (buttons) {
    case dk::BoxButtons::ok_cancel:
      return dk::IDCANCEL;
    case dk::BoxButtons::yes_no:
      return dk::IDNO;
    case dk::BoxButtons::ok:
      break;
  }
  return dk::IDOK;
}

}  // namespace

std::string BoxWindow::skin_for(std::string_view text, std::string_view caption, dk::BoxButtons buttons) {
  const Size one_line = generated_text_size(text, kMaxWidth, false);
  // Width is the one-line text width plus the sides, clamped to 240–480: text 300 wide gives
  // 300+36+4 = 340.
  const int width = std::clamp(one_line.cx + 2 * kSide + 4, kMinWidth, kMaxWidth);
  // Wraps at the width less both sides: 340 leaves 304.
  const Size wrapped = generated_text_size(text, width - 2 * kSide, true);
  const int text_height = std::max(wrapped.cy, 16) + 4;
  // Caption 26, top padding 18, text, 12, then the 40-pixel button row: text 16 high gives 20, so
  // the box is 116 high.
  const int height = kCaptionHeight + 18 + text_height + 12 + 40;
  std::string xml = generated_window_open(Size{width, height}, "caption=\"0,0,0,26\"");
  xml += "<VerticalLayout bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FF2B6CB4\">";
  xml += "<HorizontalLayout height=\"26\" bkcolor=\"#FF2B6CB4\"><Label text=\"" +
         platform::text::escape_xml_attribute(caption) +
         "\" textcolor=\"#FFFFFFFF\" textpadding=\"8,0,0,0\"/><Button name=\"box_close\" text=\"×\" "
         "width=\"26\" "
         "textcolor=\"#FFFFFFFF\"/></HorizontalLayout>";
  xml += "<RichEdit name=\"box_text\" readonly=\"true\" multiline=\"true\" height=\"" +
         std::to_string(text_height) + "\" padding=\"" + std::to_string(kSide) + ",18," +
         std::to_string(kSide) + ",0\" text=\"" + platform::text::escape_xml_attribute(text) + "\"/>";
  xml += "<Control/><HorizontalLayout height=\"40\" inset=\"0,6,12,10\"><Control/>";
  bool first = true;
  for (auto& [id, label] : buttons_of(buttons)) {
    if (!first) xml += "<Control width=\"8\"/>";
    first = false;
    xml += "<Button name=\"box_" + std::to_string(id) + "\" text=\"" + label +
           "\" width=\"72\" bkcolor=\"#FFF3F6FA\" bordersize=\"1\" bordercolor=\"#FF8FA8C8\"/>";
  }
  xml += "</HorizontalLayout></VerticalLayout></Window>";
  return xml;
}

std::optional<int> BoxWindow::run(dk::Hwnd owner, std::string_view text, std::string_view caption,
                                  dk::BoxButtons buttons) {
  auto answer = std::make_shared<Answer>();
  auto* box = new BoxWindow(skin_for(text, caption, buttons), buttons, answer);
  // An owner that is not a local window is dropped, so the box is centred on the work area
  // instead.
  if (owner != 0 && !dk::is_local_window(owner)) owner = 0;
  const dk::Hwnd h = box->create(owner, caption, dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN,
                                 dk::WS_EX_TOPMOST, dk::Rect{});
  if (h == 0) return std::nullopt;  // the window deleted itself
  // Over a shown owner, else in the middle of the work area.
  if (owner != 0 && dk::is_visible(owner)) {
    dk::center_window(h);
  } else {
    const dk::Rect work = dk::work_area(0);
    const dk::Rect r = dk::window_rect(h);
    dk::move_window(h,
                    dk::Rect::from_size(work.left + (work.width() - r.width()) / 2,
                                        work.top + (work.height() - r.height()) / 2, r.width(), r.height()));
  }
  dk::show_window(h, dk::ShowCommand::show_normal);
  dk::set_focus(h);
  // Stops when a button is recorded or the window has gone by other means; a quit ending the loop
  // leaves the answer empty.
  dk::run_until([&] { return answer->button.has_value() || !dk::is_window(h); });
  // No box outlives run(), whichever way the loop ended.
  if (dk::is_window(h)) dk::destroy_window(h);
  return answer->button;
}

void BoxWindow::answer(int button) {
  // Keeps the first answer, so clicks or keys arriving while the box closes are ignored.
  if (answer_->button) return;
  answer_->button = button;
  close();
}

void BoxWindow::notify(Notification& n) {
  if (n.type != kNotifyClick || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  if (name == "box_close") {
    answer(escape_answer(buttons_));
  } else if (name.rfind("box_", 0) == 0) {
    for (auto& [id, label] : buttons_of(buttons_))
      if (name == "box_" + std::to_string(id)) answer(id);
  }
}

dk::LResult BoxWindow::on_message(const dk::Message& msg) {
  if (msg.id == dk::WM_KEYDOWN && msg.wparam == dk::VK_ESCAPE) {
    answer(escape_answer(buttons_));
    return 0;
  }
  if (msg.id == dk::WM_KEYDOWN && msg.wparam == dk::VK_RETURN) {
    answer(buttons_of(buttons_).front().first);
    return 0;
  }
  // A close that came without a button, such as from the system, still gives the escape answer. A
  // close caused by answer() finds the answer already set.
  if (msg.id == dk::WM_CLOSE && !answer_->button) answer_->button = escape_answer(buttons_);
  return PopupWindow::on_message(msg);
}

}  // namespace platform::kit
