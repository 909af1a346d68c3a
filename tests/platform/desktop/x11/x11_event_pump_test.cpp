// The event pump: every event of the connection reaches its queue, also one
// that another thread's reply read off the socket first, where a poll of the
// socket would not see it.
#include "platform/desktop/x11/x11_event_pump.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>

#include "tests/support/x_person.h"
#include "tests/support/xvfb.h"

namespace {

using platform::desktop::x11::EventPump;

TEST(X11EventPump, AnEventReadAlongWithAReplyStillComesOut) {
  tolvane_test::PrivateXvfb xvfb;
  if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  xvfb.use();
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_flush(c);
  EventPump pump(c);
  tolvane_test::XPerson person;
  ASSERT_TRUE(person.ok());

  for (std::uint32_t i = 1; i <= 20; ++i) {
    // Another program's message, then a reply on this connection that
    // comes after it on the socket.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = XCB_ATOM_STRING;
    e.data.data32[0] = i;
    xcb_send_event(person.connection(), 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    person.sync();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    pollfd p{pump.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1) << "message " << i;
    xcb_generic_event_t* got = pump.next();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->response_type & 0x7F, XCB_CLIENT_MESSAGE);
    EXPECT_EQ(reinterpret_cast<xcb_client_message_event_t*>(got)->data.data32[0], i);
    std::free(got);
    EXPECT_EQ(pump.next(), nullptr);
    EXPECT_EQ(::poll(&p, 1, 0), 0) << "nothing left: the loop may sleep";
  }
}

}  // namespace
