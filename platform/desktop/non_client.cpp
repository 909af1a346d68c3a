/*
 * Lays out a captioned window's caption in window coordinates and classifies points against that
 * layout. caption_parts places the caption band inside the frame. With WS_SYSMENU it adds square
 * icon and close buttons, inset by kButtonGap, and narrows the title between them. non_client_hit
 * calls the same function, so a hit always lands where the part is drawn.
 */
#include "platform/desktop/non_client.h"

#include "platform/desktop/window.h"

namespace platform::desktop {

namespace {
constexpr int kButtonGap = 3;
}  // namespace

// Every bit of WS_CAPTION must be set, not just one of them.
bool has_caption(std::uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

CaptionParts caption_parts(Size window, std::uint32_t style) {
  CaptionParts parts;
  if (!has_caption(style)) return parts;
  const int right = window.cx - kFrameWidth;
  parts.caption = Rect{kFrameWidth, kFrameWidth, right, kFrameWidth + kCaptionHeight};
  // Each button is a square of the caption height less one gap above and one below.
  const int side = kCaptionHeight - 2 * kButtonGap;
  int title_left = parts.caption.left + kButtonGap;
  int title_right = right - kButtonGap;
  if ((style & WS_SYSMENU) != 0) {
    parts.icon = Rect::from_size(parts.caption.left + kButtonGap, parts.caption.top + kButtonGap, side, side);
    parts.close = Rect::from_size(right - kButtonGap - side, parts.caption.top + kButtonGap, side, side);
    title_left = parts.icon.right + kButtonGap;
    title_right = parts.close.left - kButtonGap;
  }
  // In a window too narrow for both buttons, this keeps the title at zero width instead of a
  // negative one.
  if (title_right < title_left) title_right = title_left;
  parts.title = Rect{title_left, parts.caption.top, title_right, parts.caption.bottom};
  return parts;
}

LResult non_client_hit(Size window, std::uint32_t style, const Rect& client, Point p) {
  // The client area is tested first, then close, icon and caption. Any other point inside the
  // window is HTBORDER, and without a caption that is every point outside the client area.
  if (!Rect{0, 0, window.cx, window.cy}.contains(p)) return HTNOWHERE;
  if (client.contains(p)) return HTCLIENT;
  const CaptionParts parts = caption_parts(window, style);
  if (parts.close.contains(p)) return HTCLOSE;
  if (parts.icon.contains(p)) return HTSYSMENU;
  if (parts.caption.contains(p)) return HTCAPTION;
  return HTBORDER;
}

}  // namespace platform::desktop
