/*
 * Builds a balloon's skin from its title and text, places the window by the tray anchor, and shows
 * it as a top-most popup that does not take focus. The popup closes on its timer or on a click.
 * g_shown holds the balloon currently shown, so show() can close the previous one and hide() can
 * close it from any thread. A balloon clears g_shown only while it still holds that balloon's own
 * handle.
 */
#include "platform/kit/balloon_window.h"

#include <algorithm>
#include <atomic>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/timer.h"
#include "platform/kit/generated_skin.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

constexpr int kWidth = 280, kSide = 12;
constexpr std::uint32_t kTimeoutTimer = 0x3FF0;
constexpr std::uint32_t kDefaultTimeoutMs = 10000;

// Zero means no balloon is shown.
std::atomic<dk::Hwnd> g_shown{0};

}  // namespace

std::string BalloonWindow::skin_for(const dk::Balloon& b) {
  const int inner = kWidth - 2 * kSide;
  // Text is measured at the inner width of 256 (280 less 12 per side), and body text gets at least
  // 14 pixels. A 18-pixel title gives 22 and one 16-pixel text line gives 20, so the height is
  // 10+22+4+20+12 = 68.
  const int title_h = b.title.empty() ? 0 : generated_text_size(b.title, inner, false, true).cy + 4;
  const int text_h = std::max(generated_text_size(b.text, inner, true).cy, 14) + 4;
  const int height = 10 + title_h + 4 + text_h + 12;
  std::string xml = generated_window_open(Size{kWidth, height});
  xml += "<VerticalLayout bkcolor=\"#FFFFFFE1\" bordersize=\"1\" bordercolor=\"#FF767676\" inset=\"" +
         std::to_string(kSide) + ",10," + std::to_string(kSide) + ",12\">";
  if (!b.title.empty())
    xml += "<Label name=\"balloon_title\" font=\"1\" height=\"" + std::to_string(title_h) + "\" text=\"" +
           platform::text::escape_xml_attribute(b.title) + "\" mouse=\"false\"/>";
  xml +=
      "<Control height=\"4\" mouse=\"false\"/><RichEdit name=\"balloon_text\" readonly=\"true\" "
      "multiline=\"true\" mouse=\"false\" height=\"" +
      std::to_string(text_h) + "\" text=\"" + platform::text::escape_xml_attribute(b.text) + "\"/>";
  xml += "</VerticalLayout></Window>";
  return xml;
}

dk::Rect BalloonWindow::place(dk::Size size, std::optional<dk::Rect> anchor, dk::Rect work) {
  int right = work.right - 4, bottom = work.bottom - 4;
  if (anchor) {
    right = anchor->right;
    bottom = anchor->top - 2;
    // When above would cross the work area's top, the balloon's top goes 2 pixels under the
    // anchor's bottom.
    if (bottom - size.cy < work.top) bottom = anchor->bottom + 2 + size.cy;  // no room above: below
  }
  // The max() keeps the clamp's upper bound at or above its lower one, so a balloon wider than the
  // work area sits at its left edge.
  int left = std::clamp(right - size.cx, work.left, std::max(work.left, work.right - size.cx));
  int top = std::clamp(bottom - size.cy, work.top, std::max(work.top, work.bottom - size.cy));
  return dk::Rect::from_size(left, top, size.cx, size.cy);
}

dk::Hwnd BalloonWindow::show(const dk::ShownBalloon& shown, std::optional<dk::Rect> anchor) {
  hide();
  auto* w = new BalloonWindow(skin_for(shown.balloon));
  const dk::Hwnd h =
      w->create(0, shown.balloon.title, dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN,
                dk::WS_EX_TOPMOST | dk::WS_EX_TOOLWINDOW, dk::Rect{});
  if (h == 0) return 0;
  const dk::Rect r = dk::window_rect(h);
  const dk::Rect work = dk::work_area(0);
  dk::move_window(h, place(dk::Size{r.width(), r.height()}, anchor, work));
  dk::set_popup_kind(h, dk::PopupKind::notice);
  dk::show_window(h, dk::ShowCommand::show_no_activate);
  dk::set_timer(h, kTimeoutTimer,
                shown.balloon.timeout_ms > 0 ? shown.balloon.timeout_ms : kDefaultTimeoutMs);
  g_shown.store(h);
  return h;
}

void BalloonWindow::hide() {
  // Posting lets any thread close it, and the exchange means only one caller posts.
  if (dk::Hwnd h = g_shown.exchange(0)) dk::post(h, dk::WM_CLOSE);
}

dk::LResult BalloonWindow::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_TIMER:
      if (msg.wparam != kTimeoutTimer) break;
      close();
      return 0;
    case dk::WM_LBUTTONUP: {
      dk::Hwnd me = hwnd();
      // Clears g_shown only if it still names this window, so a newer balloon's handle stays.
      g_shown.compare_exchange_strong(me, 0);
      close();
      // The tray is told of the click after the balloon has begun closing.
      dk::tray_click_balloon();
      return 0;
    }
    case dk::WM_NCHITTEST:
      return dk::HTCLIENT;
    case dk::WM_DESTROY: {
      dk::Hwnd me = hwnd();
      g_shown.compare_exchange_strong(me, 0);
      break;
    }
    default:
      break;
  }
  return PopupWindow::on_message(msg);
}

}  // namespace platform::kit
