/*
 * Shows one tooltip pop-up at a time. The text is measured and turned into a generated skin of
 * that size, built as a topmost tool window, moved next to the pointer inside the work area, and
 * shown without taking activation. A process-wide atomic holds the shown handle. show and hide
 * swap it, and a destroyed window clears it only while it still names that window.
 */
#include "platform/kit/tooltip_window.h"

#include <algorithm>
#include <atomic>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/kit/generated_skin.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

constexpr int kMaxTextWidth = 300, kSide = 4, kBelowPointer = 20;

// Zero means no tooltip is shown.
std::atomic<dk::Hwnd> g_shown{0};

std::string skin_for(std::string_view text) {
  const Size t = generated_text_size(text, kMaxTextWidth, true);
  // Adds the inset on both sides and a 1-pixel border on each side: text 120 wide gives 120 + 8 +
  // 2 = 130. The height adds only the insets and is never under 14 + 8.
  const int width = std::min(t.cx, kMaxTextWidth) + 2 * kSide + 2;
  const int height = std::max(t.cy, 14) + 2 * kSide;
  std::string xml = generated_window_open(Size{width, height});
  xml += "<VerticalLayout bkcolor=\"#FFFFFFE1\" bordersize=\"1\" bordercolor=\"#FF767676\" inset=\"" +
         std::to_string(kSide) + "," + std::to_string(kSide) + "," + std::to_string(kSide) + "," +
         std::to_string(kSide) + "\"><Text name=\"tooltip_text\" mouse=\"false\" multiline=\"true\" text=\"" +
         platform::text::escape_xml_attribute(text) + "\"/></VerticalLayout></Window>";
  return xml;
}

}  // namespace

dk::Rect TooltipWindow::place(dk::Size size, dk::Point pointer, dk::Rect work) {
  int left = pointer.x, top = pointer.y + kBelowPointer;
  // Flips above the pointer when the box would pass the bottom of the work area.
  if (top + size.cy > work.bottom) top = pointer.y - 2 - size.cy;
  // The max keeps the upper bound at or above the lower one, so a box wider than the work area is
  // pinned to its left edge.
  left = std::clamp(left, work.left, std::max(work.left, work.right - size.cx));
  top = std::clamp(top, work.top, std::max(work.top, work.bottom - size.cy));
  return dk::Rect::from_size(left, top, size.cx, size.cy);
}

dk::Hwnd TooltipWindow::show(std::string_view text, dk::Point pointer) {
  hide();
  auto* w = new TooltipWindow(skin_for(text));
  const dk::Hwnd h = w->create(0, std::string(text), dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN,
                               dk::WS_EX_TOPMOST | dk::WS_EX_TOOLWINDOW, dk::Rect{});
  // On failure nothing is recorded, because hide() has already set g_shown to zero.
  if (h == 0) return 0;
  const dk::Rect r = dk::window_rect(h);
  dk::move_window(h, place(dk::Size{r.width(), r.height()}, pointer, dk::work_area(0)));
  dk::set_popup_kind(h, dk::PopupKind::notice);
  dk::show_window(h, dk::ShowCommand::show_no_activate);
  g_shown.store(h);
  return h;
}

void TooltipWindow::hide() {
  if (dk::Hwnd h = g_shown.exchange(0)) dk::post(h, dk::WM_CLOSE);
}

dk::Hwnd TooltipWindow::shown() { return g_shown.load(); }

dk::LResult TooltipWindow::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_NCHITTEST:
      return dk::HTCLIENT;
    case dk::WM_DESTROY: {
      dk::Hwnd me = hwnd();
      // Compare-exchange, so a newer tooltip stored after this one was told to close keeps its
      // handle.
      g_shown.compare_exchange_strong(me, 0);
      break;
    }
    default:
      break;
  }
  return PopupWindow::on_message(msg);
}

}  // namespace platform::kit
