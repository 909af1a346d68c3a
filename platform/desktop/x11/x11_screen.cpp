/*
 * Keeps the list of monitors with their work areas: refresh() rebuilds it and monitors() reads it
 * under a mutex. Monitors come from RandR 1.5 monitors, else from active CRTCs, else the whole
 * screen. The work area is the current desktop's entry in _NET_WORKAREA. handle() re-runs
 * refresh() on RandR notifications and on root changes of the work area or current desktop.
 */
#include "platform/desktop/x11/x11_screen.h"

#include <xcb/randr.h>

#include <cstdlib>

namespace platform::desktop::x11 {

// A monitor's work area is its overlap with the desktop's work area, or the whole monitor when
// there is no work area or no overlap. Example: monitors 1920x1080 at 0,0 and 1280x1024 at 1920,0
// with a 1920x1050 work area at 0,0 give the first 1920x1050 and leave the second whole.
std::vector<Monitor> monitors_with_work_area(const std::vector<Rect>& areas, int primary, Rect work) {
  std::vector<Monitor> out;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    Rect w = work.empty() ? Rect{} : intersect(areas[i], work);
    out.push_back(Monitor{areas[i], w.empty() ? areas[i] : w, static_cast<int>(i) == primary});
  }
  return out;
}

Screen::Screen(Connection& x) : x_(x) {
  xcb_connection_t* c = x_.get();
  current_desktop_ = x_.intern("_NET_CURRENT_DESKTOP");
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
  if (ext != nullptr && ext->present) {
    auto v = xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr);
    if (v != nullptr) {
      // randr_event_ stays 0 without RandR, which turns off both the CRTC path and handle()'s
      // RandR check.
      randr_event_ = ext->first_event;
      // GetMonitors needs RandR 1.5; older servers take only the CRTC path.
      randr_monitors_ok_ = v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 5);
      std::free(v);
      xcb_randr_select_input(c, x_.root(),
                             XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                 XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    }
  }
  refresh();
}

std::vector<Monitor> Screen::monitors() {
  std::lock_guard lk(mu_);
  return monitors_;
}

std::vector<Rect> Screen::randr_monitors(int& primary) {
  xcb_connection_t* c = x_.get();
  std::vector<Rect> out;
  primary = 0;
  if (randr_monitors_ok_) {
    auto r = xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x_.root(), 1), nullptr);
    if (r != nullptr) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(r); it.rem > 0;
           xcb_randr_monitor_info_next(&it)) {
        // The index is taken before the push, so it points at this monitor in out.
        if (it.data->primary) primary = static_cast<int>(out.size());
        out.push_back(Rect::from_size(it.data->x, it.data->y, it.data->width, it.data->height));
      }
      std::free(r);
    }
    // An empty list or failed reply falls through to the CRTCs.
    if (!out.empty()) return out;
  }
  if (randr_event_ != 0) {
    auto res = xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, x_.root()), nullptr);
    if (res != nullptr) {
      xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(res);
      for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(res); ++i) {
        auto info = xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], res->config_timestamp), nullptr);
        // CRTCs without a mode or with zero size are off and are not counted.
        if (info != nullptr && info->mode != XCB_NONE && info->width > 0 && info->height > 0)
          out.push_back(Rect::from_size(info->x, info->y, info->width, info->height));
        std::free(info);
      }
      std::free(res);
    }
  }
  return out;
}

void Screen::refresh() {
  int primary = 0;
  std::vector<Rect> areas = randr_monitors(primary);
  if (areas.empty()) areas.push_back(Rect{0, 0, x_.screen()->width_in_pixels, x_.screen()->height_in_pixels});
  // _NET_WORKAREA holds x, y, width, height for each desktop.
  std::vector<std::uint32_t> wa = x_.get_cardinals(x_.root(), x_.atoms().net_workarea, XCB_ATOM_CARDINAL);
  std::vector<std::uint32_t> current = x_.get_cardinals(x_.root(), current_desktop_, XCB_ATOM_CARDINAL);
  std::size_t desktop = current.empty() ? 0 : current[0];
  // Falls back to desktop 0 when the current index runs past the list: with 8 cardinals (two
  // desktops), desktop 2 would need 12, so it is reset.
  if ((desktop + 1) * 4 > wa.size()) desktop = 0;
  Rect work;
  if (wa.size() >= 4)
    work = Rect::from_size(static_cast<int>(wa[desktop * 4]), static_cast<int>(wa[desktop * 4 + 1]),
                           static_cast<int>(wa[desktop * 4 + 2]), static_cast<int>(wa[desktop * 4 + 3]));
  std::vector<Monitor> list = monitors_with_work_area(areas, primary, work);
  // The lock only swaps in the finished list, so readers never wait on server round trips.
  std::lock_guard lk(mu_);
  monitors_ = std::move(list);
}

bool Screen::handle(const xcb_generic_event_t* e) {
  const std::uint8_t type = e->response_type & 0x7F;
  if (randr_event_ != 0 &&
      (type == randr_event_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randr_event_ + XCB_RANDR_NOTIFY)) {
    refresh();
    return true;
  }
  if (type == XCB_PROPERTY_NOTIFY) {
    auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
    // Any root property change counts as handled, though only these two atoms cause a refresh.
    if (p->window != x_.root()) return false;
    if (p->atom == x_.atoms().net_workarea || p->atom == current_desktop_) refresh();
    return true;
  }
  return false;
}

}  // namespace platform::desktop::x11
