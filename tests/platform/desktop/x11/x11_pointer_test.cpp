// The pointer at the X display: a menu pop-up holds it and a press outside
// takes the menu's focus away; a drag on a skin's caption moves the window
// (by itself without a window manager, through _NET_WM_MOVERESIZE with one).
#include "x11_test_support.h"

namespace {

using namespace x11_test;

class X11Pointer : public X11Test {};

TEST_F(X11Pointer, AMenuHoldsThePointerAndAPressOutsideTakesItsFocus) {
  int lost_focus = 0, clicks = 0;
  Hwnd below = make_shown([](const Message& m) { return default_window_proc(m); },
                          Rect::from_size(400, 100, 300, 300), "下面的窗口");
  // The menu's own handler counts focus losses and finished clicks, and the window goes into the
  // fixture's list so TearDown destroys it.
  handlers_.push_back(std::make_unique<FnHandler>([&](const Message& m) -> LResult {
    if (m.id == WM_KILLFOCUS) ++lost_focus;
    if (m.id == WM_LBUTTONUP) ++clicks;
    return default_window_proc(m);
  }));
  CreateWindowParams p;
  p.class_name = "X11TestMenu";
  p.title = "菜单";
  p.style = WS_POPUP;
  p.rect = Rect::from_size(100, 100, 120, 80);
  Hwnd menu = create_window(p, handlers_.back().get());
  windows_.push_back(menu);
  // The kind is set before the window is shown, and the test then expects override-redirect on its
  // X window.
  ASSERT_TRUE(set_popup_kind(menu, PopupKind::menu));
  show_window(menu, ShowCommand::show_normal);
  set_focus(menu);
  xcb_window_t xm = shown_x_window("菜单");
  ASSERT_NE(xm, 0u);
  EXPECT_TRUE(person_->geometry(xm)->override_redirect) << "placed by us, not a window manager";

  person_->click(150, 130);  // inside: a click of the menu
  // (150, 130) lies in the menu's 100..220 by 100..180, so the click reaches the menu and its
  // focus stays.
  EXPECT_TRUE(serve([&] { return clicks == 1; }));
  EXPECT_EQ(lost_focus, 0);
  person_->click(500, 200);  // over another window of ours: still outside the menu
  // (500, 200) lies inside the window below, 400..700 by 100..400, and being a window of ours does
  // not count as inside the menu.
  EXPECT_TRUE(serve([&] { return lost_focus == 1; }));
  (void)below;
}

LResult caption_band(const Message& m) {
  if (m.id == WM_NCHITTEST) {
    // The hit point comes in screen coordinates and the top 30 client rows are the caption. A
    // press at screen (150, 110) on a window at (100, 100) is at y 10, so it hits HTCAPTION.
    Point p = screen_to_client(m.hwnd, Point{point_x(m.lparam), point_y(m.lparam)});
    return p.y < 30 ? HTCAPTION : HTCLIENT;
  }
  return default_window_proc(m);
}

TEST_F(X11Pointer, DraggingTheCaptionMovesTheWindowWithoutAWindowManager) {
  Hwnd w = make_shown(caption_band, Rect::from_size(100, 100, 200, 120), "拖动");
  ASSERT_NE(shown_x_window("拖动"), 0u);
  person_->move_to(150, 110);
  person_->button(1, true);
  person_->move_to(200, 140);
  person_->move_to(250, 170);
  person_->button(1, false);
  // The drag goes 100 right and 60 down, so the window's corner moves from (100, 100) to (200,
  // 160) and its 200 by 120 size stays.
  EXPECT_TRUE(serve([&] { return window_rect(w) == Rect::from_size(200, 160, 200, 120); }))
      << window_rect(w).left << "," << window_rect(w).top;
}

TEST_F(X11Pointer, DraggingTheCaptionAsksAWindowManagerToMoveIt) {
  // The person plays a window manager that can move windows.
  xcb_connection_t* c = person_->connection();
  std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  // Only one client may select substructure redirect on the root, so the person now receives the
  // map requests a window manager would.
  xcb_change_window_attributes(c, person_->root(), XCB_CW_EVENT_MASK, &redirect);
  xcb_atom_t moveresize = person_->atom("_NET_WM_MOVERESIZE");
  // This advertises the move request, which the test expects the backend to send rather than move
  // the window itself.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, person_->root(), person_->atom("_NET_SUPPORTED"),
                      XCB_ATOM_ATOM, 32, 1, &moveresize);
  person_->sync();
  Hwnd w = make_shown(caption_band, Rect::from_size(100, 100, 200, 120), "拖动");
  // Map requests now come to the "window manager"; let it map the window.
  std::optional<std::array<std::uint32_t, 5>> asked;
  serve([&] {
    // The map request must be answered or the window never appears, and a move request seen this
    // early is kept too.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7F) == XCB_MAP_REQUEST)
        xcb_map_window(c, reinterpret_cast<xcb_map_request_event_t*>(e)->window);
      auto* cm = reinterpret_cast<xcb_client_message_event_t*>(e);
      if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE && cm->type == moveresize)
        asked = std::array<std::uint32_t, 5>{cm->data.data32[0], cm->data.data32[1], cm->data.data32[2],
                                             cm->data.data32[3], cm->data.data32[4]};
      std::free(e);
    }
    xcb_flush(c);
    return shown_x_window_now("拖动") != 0;
  });
  person_->move_to(150, 110);
  person_->button(1, true);
  EXPECT_TRUE(serve([&] {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      auto* cm = reinterpret_cast<xcb_client_message_event_t*>(e);
      if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE && cm->type == moveresize)
        asked = std::array<std::uint32_t, 5>{cm->data.data32[0], cm->data.data32[1], cm->data.data32[2],
                                             cm->data.data32[3], cm->data.data32[4]};
      std::free(e);
    }
    return asked.has_value();
  }));
  person_->button(1, false);
  ASSERT_TRUE(asked);
  // The five numbers are the root position of the press, the move direction 8 of
  // _NET_WM_MOVERESIZE, button 1, and source indication 1, that of a normal application.
  EXPECT_EQ(*asked, (std::array<std::uint32_t, 5>{150, 110, 8, 1, 1}))
      << "move from the pointer, left button";
  (void)w;
}

}  // namespace
