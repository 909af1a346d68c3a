// The tray icon on X11: a stand-in window at the work area's corner when no
// tray manager runs, docked through XEmbed when one does (also one that comes
// later); clicks on it become the icon's callback messages.
#include "platform/desktop/x11/x11_tray.h"

#include "x11_test_support.h"

namespace {

using namespace x11_test;
using tolvane_test::XPerson;

constexpr std::uint32_t kCallback = WM_USER + 20;

class X11Tray : public X11Test {
 protected:
  // The owner of the icon, recording its callback messages.
  Hwnd owner() {
    return make_shown([this](const Message& m) -> LResult {
      if (m.id == kCallback) events.push_back(static_cast<std::uint32_t>(m.lparam));
      return default_window_proc(m);
    });
  }
  // The icon's window (its title is the tip); 0 when there is none.
  xcb_window_t icon_window(bool viewable_only) {
    xcb_window_t found = 0;
    serve([&] {
      for (xcb_window_t w : person_->client_windows(viewable_only))
        if (person_->text_property(w, "_NET_WM_NAME") == "行情助手") found = w;
      return found != 0;
    });
    return found;
  }
  std::vector<std::uint32_t> events;
};

TEST_F(X11Tray, WithoutATrayAStandInSitsAtTheWorkAreasCornerOutsideItAndTakesClicks) {
  Hwnd w = owner();
  const Rect whole = primary_monitor().work;  // no window manager: the whole screen
  EXPECT_EQ(whole, primary_monitor().area);
  ASSERT_TRUE(tray_add(TrayIcon{w, 1, "103", kCallback, "行情助手"}));
  xcb_window_t icon = icon_window(true);
  ASSERT_NE(icon, 0u);
  auto g = person_->geometry(icon);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, x11::Tray::kStandInSize);
  EXPECT_LE(g->x + g->width, whole.right);
  EXPECT_GT(g->x + g->width, whole.right - 10);
  EXPECT_LE(g->y + g->height, whole.bottom);
  EXPECT_GT(g->y + g->height, whole.bottom - 10);
  // Its band is no work area while it is shown: pop-ups placed in the work
  // area leave it free to be clicked.
  const Rect work = primary_monitor().work;
  EXPECT_EQ(work, (Rect{whole.left, whole.top, whole.right, g->y - x11::Tray::kStandInGap}));
  EXPECT_EQ(work_area(w), work);
  EXPECT_EQ(display_backend().tray_icon_rect(w, 1), Rect::from_size(g->x, g->y, g->width, g->height));

  person_->click(g->x + 5, g->y + 5, 3);
  person_->click(g->x + 5, g->y + 5);
  person_->click(g->x + 5, g->y + 5);
  const std::vector<std::uint32_t> expected = {WM_RBUTTONDOWN, WM_RBUTTONUP,     WM_LBUTTONDOWN,
                                               WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  EXPECT_TRUE(serve([&] { return events.size() >= expected.size(); }));
  EXPECT_EQ(events, expected);

  ASSERT_TRUE(tray_delete(w, 1));
  EXPECT_TRUE(serve([&] { return person_->client_windows(false).size() == 1; })) << "only the owner is left";
  EXPECT_EQ(primary_monitor().work, whole);
}

// A tray manager, as a desktop panel is one: owns the selection and collects
// dock requests.
struct FakeTrayManager {
  XPerson x;
  xcb_window_t window = 0;
  xcb_atom_t opcode = 0;
  explicit FakeTrayManager(bool announce) {
    xcb_connection_t* c = x.connection();
    window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_atom_t selection = x.atom("_NET_SYSTEM_TRAY_S0");
    opcode = x.atom("_NET_SYSTEM_TRAY_OPCODE");
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    if (announce) {
      xcb_client_message_event_t ev{};
      ev.response_type = XCB_CLIENT_MESSAGE;
      ev.format = 32;
      ev.window = x.root();
      ev.type = x.atom("MANAGER");
      ev.data.data32[0] = XCB_CURRENT_TIME;
      ev.data.data32[1] = selection;
      ev.data.data32[2] = window;
      xcb_send_event(c, 0, x.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    }
    x.sync();
  }
  // The window of the first dock request; 0 when none came.
  xcb_window_t docked() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(x.connection())) {
      auto* cm = reinterpret_cast<xcb_client_message_event_t*>(e);
      xcb_window_t w = 0;
      if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE && cm->type == opcode && cm->data.data32[1] == 0)
        w = cm->data.data32[2];
      std::free(e);
      if (w != 0) return w;
    }
    return 0;
  }
};

TEST_F(X11Tray, ATrayManagerGetsADockRequestAlsoWhenItComesLater) {
  Hwnd w = owner();
  {
    FakeTrayManager tray(false);
    ASSERT_TRUE(tray_add(TrayIcon{w, 1, "103", kCallback, "行情助手"}));
    xcb_window_t asked = 0;
    EXPECT_TRUE(serve([&] { return (asked = tray.docked()) != 0; }));
    EXPECT_EQ(asked, icon_window(false));
    EXPECT_EQ(person_->text_property(asked, "WM_CLASS").substr(0, 7), "tolvane");
    EXPECT_FALSE(person_->geometry(asked)->viewable) << "the tray maps it, not us";
    // The size it wants, for trays that read the size hints, and XEmbed's info.
    auto hints = person_->cardinals(asked, "WM_NORMAL_HINTS");
    ASSERT_GE(hints.size(), 17u);
    EXPECT_EQ(hints[5], 24u);  // minimum width and height
    EXPECT_EQ(hints[6], 24u);
    EXPECT_EQ(person_->cardinals(asked, "_XEMBED_INFO"), (std::vector<std::uint32_t>{0, 1}));
    ASSERT_TRUE(tray_delete(w, 1));
  }
  // No tray at first (once the server has seen the first one go): a
  // stand-in; then a tray announces itself.
  xcb_atom_t selection = person_->atom("_NET_SYSTEM_TRAY_S0");
  ASSERT_TRUE(serve([&] {
    auto r = xcb_get_selection_owner_reply(
        person_->connection(), xcb_get_selection_owner(person_->connection(), selection), nullptr);
    bool none = r != nullptr && r->owner == XCB_NONE;
    std::free(r);
    return none;
  }));
  ASSERT_TRUE(tray_add(TrayIcon{w, 2, "103", kCallback, "行情助手"}));
  ASSERT_NE(icon_window(true), 0u);
  EXPECT_NE(primary_monitor().work, primary_monitor().area) << "the stand-in's band";
  FakeTrayManager later(true);
  xcb_window_t asked = 0;
  EXPECT_TRUE(serve([&] { return (asked = later.docked()) != 0; }));
  EXPECT_NE(asked, 0u);
  EXPECT_EQ(primary_monitor().work, primary_monitor().area) << "docked, the icon takes no band";
}

}  // namespace
