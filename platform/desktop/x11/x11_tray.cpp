#include "platform/desktop/x11/x11_tray.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/icon_file.h"
#include "platform/desktop/message.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/x11/x11_icon.h"

namespace platform::desktop::x11 {
namespace {

// Opcode of the system-tray dock request, sent as the second data word of the opcode message.
constexpr std::uint32_t kRequestDock = 0;
// XEmbed info flag asking the embedder to show the window once it is docked.
constexpr std::uint32_t kXEmbedMapped = 1;
// Two left presses on one icon at most this many milliseconds apart make a double click.
constexpr xcb_timestamp_t kDoubleClickMs = 500;
// Expose drives painting, the button events drive clicks, and structure notify brings the
// ConfigureNotify and ReparentNotify events that handle watches.
constexpr std::uint32_t kEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                  XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// What _MOTIF_WM_HINTS says of a stand-in: no frame.
constexpr std::uint32_t kNoFrame[5] = {2, 0, 0, 0, 0};

}  // namespace

// Synchronous round trip. Returns XCB_NONE when no client owns the selection or the reply fails.
xcb_window_t Tray::manager() const {
  auto r = xcb_get_selection_owner_reply(
      x_.get(), xcb_get_selection_owner(x_.get(), x_.atoms().net_system_tray_s), nullptr);
  xcb_window_t w = r != nullptr ? r->owner : static_cast<xcb_window_t>(XCB_NONE);
  std::free(r);
  return w;
}

void Tray::make_window_locked(Shown& s, int index) {
  const Atoms& a = x_.atoms();
  xcb_connection_t* c = x_.get();
  if (s.window != 0) xcb_destroy_window(c, s.window);
  const xcb_window_t tray = manager();
  s.docked = tray != XCB_NONE;
  s.width = s.height = kStandInSize;
  // Takes the primary monitor's work area; until one is seen, any monitor fills in, so there is
  // still a place when none is marked primary.
  Rect work;
  for (const Monitor& m : screen_.monitors())
    if (m.primary || work.empty()) work = m.work;
  // Slot by index: in a work area ending at right 1024 and bottom 768, index 0 gets x = 1024 - 28
  // = 996 and y = 768 - 24 - 4 = 740; index 1 gets x = 968.
  const int x = work.right - (index + 1) * (kStandInSize + kStandInGap);
  const int y = work.bottom - kStandInSize - kStandInGap;
  s.window = xcb_generate_id(c);
  // Docked, the icon lies on the tray's own background.
  std::uint32_t values[2] = {
      s.docked ? static_cast<std::uint32_t>(XCB_BACK_PIXMAP_PARENT_RELATIVE) : x_.screen()->white_pixel,
      kEvents};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, s.window, x_.root(), static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), kStandInSize, kStandInSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.screen()->root_visual,
                    (s.docked ? XCB_CW_BACK_PIXMAP : XCB_CW_BACK_PIXEL) | XCB_CW_EVENT_MASK, values);
  const std::string wm_class = window_class_value();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(wm_class.size()), wm_class.data());
  x_.set_window_name(s.window, s.icon.tip);
  // _NET_WM_ICON is set only when the icon yields pixels.
  if (std::vector<std::uint32_t> pixels = net_wm_icon(s.icon.icon); !pixels.empty())
    x_.set_cardinals(s.window, a.net_wm_icon, XCB_ATOM_CARDINAL, pixels);
  if (s.docked) {
    // The size it wants (a tray reads the size hints: without them some give
    // it a pixel), and XEmbed's version and mapped flag.
    std::uint32_t size_hints[18] = {8u | 16u | 256u, 0,           0, kStandInSize, kStandInSize,
                                    kStandInSize,    kStandInSize};
    // Indices 15 and 16 are the base width and height; flags 8, 16 and 256 mark size, minimum size
    // and base size as given, all 24 by 24.
    size_hints[15] = size_hints[16] = kStandInSize;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, size_hints);
    x_.set_cardinals(s.window, a.xembed_info, a.xembed_info, {0, kXEmbedMapped});
    // The dock request goes to the manager window with data: time, opcode, our window.
    x_.send_client_message(tray, tray, a.net_system_tray_opcode,
                           {x_.last_time(), kRequestDock, s.window, 0, 0});
  } else {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.window, a.motif_wm_hints, a.motif_wm_hints, 32, 5,
                        kNoFrame);
    x_.set_cardinals(s.window, a.net_wm_window_type, XCB_ATOM_ATOM, {a.net_wm_window_type_dock});
    x_.set_cardinals(s.window, a.net_wm_state, XCB_ATOM_ATOM,
                     {a.net_wm_state_above, a.net_wm_state_sticky, a.net_wm_state_skip_taskbar,
                      a.net_wm_state_skip_pager});
    // Flags 1 and 4 mark the computed x and y as the position the window manager should keep.
    std::uint32_t size_hints[18] = {1u | 4u, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, size_hints);
    xcb_map_window(c, s.window);
  }
  xcb_flush(c);
}

// Icons are matched by owner and id. Removing an unknown icon does nothing. An update keeps the
// window and its slot and changes only the stored icon and the window name, with no repaint here.
// A new icon is appended and takes the next slot.
void Tray::changed(const TrayIcon& icon, bool removed) {
  std::lock_guard lk(mu_);
  auto it = std::find_if(icons_.begin(), icons_.end(),
                         [&](const Shown& s) { return s.icon.owner == icon.owner && s.icon.id == icon.id; });
  if (removed) {
    if (it == icons_.end()) return;
    xcb_destroy_window(x_.get(), it->window);
    icons_.erase(it);
    xcb_flush(x_.get());
    return;
  }
  if (it != icons_.end()) {
    it->icon = icon;
    x_.set_window_name(it->window, icon.tip);
    xcb_flush(x_.get());
    return;
  }
  icons_.push_back(Shown{icon});
  make_window_locked(icons_.back(), static_cast<int>(icons_.size()) - 1);
}

std::vector<Monitor> Tray::work_area_without_stand_ins(std::vector<Monitor> monitors) {
  bool stand_in = false;
  {
    std::lock_guard lk(mu_);
    for (const Shown& s : icons_) stand_in = stand_in || !s.docked;
  }
  if (!stand_in) return monitors;
  for (Monitor& m : monitors)
    if (m.primary) m.work.bottom = std::max(m.work.top, m.work.bottom - kStandInSize - 2 * kStandInGap);
  return monitors;
}

// If several entries match, the last one wins. The screen position comes from a round trip made
// after the lock is released; the size is the one stored at creation or by the latest
// ConfigureNotify.
std::optional<Rect> Tray::icon_rect(Hwnd owner, std::uint32_t id) {
  xcb_window_t w = 0;
  int width = 0, height = 0;
  {
    std::lock_guard lk(mu_);
    for (const Shown& s : icons_)
      if (s.icon.owner == owner && s.icon.id == id) {
        w = s.window;
        width = s.width;
        height = s.height;
      }
  }
  if (w == 0) return std::nullopt;
  auto t = xcb_translate_coordinates_reply(x_.get(), xcb_translate_coordinates(x_.get(), w, x_.root(), 0, 0),
                                           nullptr);
  if (t == nullptr) return std::nullopt;
  Rect r = Rect::from_size(t->dst_x, t->dst_y, width, height);
  std::free(t);
  return r;
}

// Caller holds mu_; the pointer stays valid only until icons_ changes.
Tray::Shown* Tray::find_locked(xcb_window_t window) {
  for (Shown& s : icons_)
    if (s.window == window) return &s;
  return nullptr;
}

void Tray::paint(const Shown& s) {
  // The icon scaled into the window, over a light ground with a thin frame
  // for the stand-in.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width, s.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.93, 0.94, 0.96);
  cairo_paint(cr);
  if (s.docked) {
    // The tray's background, as the server shows it through the window.
    xcb_connection_t* c = x_.get();
    // Clearing to the ParentRelative background makes the server draw the tray behind the window,
    // which get_image then reads back.
    xcb_clear_area(c, 0, s.window, 0, 0, 0, 0);
    auto r = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s.window, 0, 0, static_cast<std::uint16_t>(s.width),
                      static_cast<std::uint16_t>(s.height), ~0u),
        nullptr);
    // Only a 24-bit image with at least width*height*4 bytes is copied. It is copied row by row
    // because cairo's stride may exceed width*4. Otherwise the light ground stays.
    if (r != nullptr && r->depth == 24 && xcb_get_image_data_length(r) >= s.width * s.height * 4) {
      // Cairo needs a flush before its data is written directly and mark_dirty afterwards.
      cairo_surface_flush(surface);
      unsigned char* dst = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < s.height; ++y)
        std::memcpy(dst + y * stride, xcb_get_image_data(r) + y * s.width * 4,
                    static_cast<std::size_t>(s.width) * 4);
      cairo_surface_mark_dirty(surface);
    }
    std::free(r);
  } else {
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, s.width - 1, s.height - 1);
    cairo_stroke(cr);
  }
  cairo_surface_t* icon = cairo_image_surface_create_from_png(icon_file(s.icon.icon).c_str());
  if (cairo_surface_status(icon) == CAIRO_STATUS_SUCCESS) {
    const int iw = cairo_image_surface_get_width(icon), ih = cairo_image_surface_get_height(icon);
    // Fits the longer side into the window less 6 pixels and centres it: a 48x48 PNG in 24x24
    // scales by 0.375 to 18x18 at offset 3,3.
    const double side = std::min(s.width, s.height) - 6.0;
    const double scale = side / std::max(iw, ih);
    cairo_translate(cr, (s.width - iw * scale) / 2, (s.height - ih * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, icon, 0, 0);
    cairo_paint(cr);
  }
  cairo_surface_destroy(icon);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  xcb_connection_t* c = x_.get();
  // One graphics context, made on the first paint and then shared by all icons.
  if (gc_ == 0) {
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, x_.root(), 0, nullptr);
  }
  const int stride = cairo_image_surface_get_stride(surface);
  xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s.window, gc_, static_cast<std::uint16_t>(s.width),
                static_cast<std::uint16_t>(s.height), 0, 0, 0, x_.screen()->root_depth,
                static_cast<std::uint32_t>(stride * s.height), cairo_image_surface_get_data(surface));
  cairo_surface_destroy(surface);
  xcb_flush(c);
}

// Records the event time for later requests. Under the lock it maps button 1 to left down or up
// and button 3 to right down or up; other buttons send nothing. The message is sent after the lock
// is released.
void Tray::pointer(const xcb_button_press_event_t* b, bool press) {
  x_.note_time(b->time);
  Hwnd owner = 0;
  std::uint32_t id = 0, message = 0;
  {
    std::lock_guard lk(mu_);
    Shown* s = find_locked(b->event);
    if (s == nullptr) return;
    owner = s->icon.owner;
    id = s->icon.id;
    if (b->detail == 1) {
      message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      // A left press within 500 ms of the stored press becomes a double click and clears the
      // stored time, so a third press starts over: presses at 1000 and 1400 give a down, then a
      // double click. The unsigned subtraction still gives the right gap when the server clock
      // wraps.
      if (press && s->last_left_press != 0 && b->time - s->last_left_press <= kDoubleClickMs) {
        message = WM_LBUTTONDBLCLK;
        s->last_left_press = 0;
      } else if (press) {
        s->last_left_press = b->time;
      }
    } else if (b->detail == 3) {
      message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    }
  }
  if (message != 0) tray_mouse_event(owner, id, message);
}

bool Tray::handle(const xcb_generic_event_t* e) {
  // The high bit, set on events sent by another client, is masked off so those events match too.
  switch (e->response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      auto* b = reinterpret_cast<const xcb_button_press_event_t*>(e);
      {
        std::lock_guard lk(mu_);
        // The lock is dropped before pointer, which takes it again.
        if (find_locked(b->event) == nullptr) return false;
      }
      pointer(b, (e->response_type & 0x7F) == XCB_BUTTON_PRESS);
      return true;
    }
    case XCB_EXPOSE: {
      auto* ex = reinterpret_cast<const xcb_expose_event_t*>(e);
      std::lock_guard lk(mu_);
      Shown* s = find_locked(ex->window);
      if (s == nullptr) return false;
      // Only the last expose of a run (count 0) repaints, and it repaints the whole window.
      if (ex->count == 0) paint(*s);
      return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
      auto* cn = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
      std::lock_guard lk(mu_);
      Shown* s = find_locked(cn->window);
      if (s == nullptr) return false;
      // A tray that resizes the window gets a repaint at the new size; a move alone changes
      // nothing.
      if (s->width != cn->width || s->height != cn->height) {
        s->width = cn->width;
        s->height = cn->height;
        paint(*s);
      }
      return true;
    }
    case XCB_REPARENT_NOTIFY: {
      // Back on the root: the tray went away, a stand-in takes over.
      auto* rn = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
      std::lock_guard lk(mu_);
      Shown* s = find_locked(rn->window);
      if (s == nullptr) return false;
      // Rebuilt only when the icon was docked and no manager owns the selection now; the slot
      // comes from the entry's position in the list.
      if (rn->parent == x_.root() && s->docked && manager() == XCB_NONE)
        make_window_locked(*s, static_cast<int>(s - icons_.data()));
      return true;
    }
    case XCB_CLIENT_MESSAGE: {
      // A tray manager announces itself: the stand-ins dock.
      auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(e);
      // Only the manager announcement on the root counts, with the tray selection atom in the
      // second data word.
      if (cm->window != x_.root() || cm->type != x_.atoms().manager ||
          cm->data.data32[1] != x_.atoms().net_system_tray_s)
        return false;
      std::lock_guard lk(mu_);
      for (std::size_t i = 0; i < icons_.size(); ++i)
        if (!icons_[i].docked) make_window_locked(icons_[i], static_cast<int>(i));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::desktop::x11
