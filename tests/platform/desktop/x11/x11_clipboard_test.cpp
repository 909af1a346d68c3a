// The CLIPBOARD selection between the runtime and another program on the same
// display: our copied text is served in UTF-8 (and Latin-1), another
// program's text is pasted, also when it comes in pieces.
#include <poll.h>

#include <atomic>
#include <thread>

#include "platform/desktop/x11/x11_clipboard.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;
using tolvane_test::XPerson;

TEST(X11Latin1, ConvertsBothWaysAndMarksWhatLatin1Lacks) {
  using platform::desktop::x11::latin1_to_utf8;
  using platform::desktop::x11::utf8_to_latin1;
  // é is the single Latin-1 byte 0xE9.
  EXPECT_EQ(latin1_to_utf8("caf\xE9"), "café");
  EXPECT_EQ(utf8_to_latin1("café 价格"), "caf\xE9 ??");
  // The literal is split so that the hex escape ends after FF; the lone byte is not valid UTF-8
  // and becomes '?'.
  EXPECT_EQ(utf8_to_latin1("\xFF"
                           "a"),
            "?a");
}

// Another program's side of a selection transfer: asks for the clipboard in
// `target` and reads the answer; nullopt when refused or not answered.
std::optional<std::string> ask_clipboard(XPerson& other, const char* target) {
  xcb_connection_t* c = other.connection();
  // A 1x1 input-only window is enough to receive the owner's answer property.
  xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, other.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_atom_t prop = other.atom("OTHER_PASTE");
  // Asks the owner to write the selection, converted to target, into prop on w.
  xcb_convert_selection(c, w, other.atom("CLIPBOARD"), other.atom(target), prop, XCB_CURRENT_TIME);
  xcb_flush(c);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (e == nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    // The 0x7F mask drops the bit that marks events sent by another client; the owner's notify
    // arrives that way.
    bool notify = (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
    xcb_atom_t got = notify ? reinterpret_cast<xcb_selection_notify_event_t*>(e)->property : 0;
    std::free(e);
    if (!notify) continue;
    // A property of None means the owner refused the target.
    if (got == XCB_ATOM_NONE) return std::nullopt;
    // The 1 asks the server to delete the property once it is read. The length limit is 1 << 20
    // units of 32 bits.
    auto r = xcb_get_property_reply(c, xcb_get_property(c, 1, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                    nullptr);
    std::string out;
    // Format 8 is text. Format 32 is a list of atoms, such as the TARGETS answer, whose names are
    // joined with a space after each one.
    if (r != nullptr && r->format == 8) {
      out.assign(static_cast<const char*>(xcb_get_property_value(r)),
                 static_cast<std::size_t>(xcb_get_property_value_length(r)));
    } else if (r != nullptr && r->format == 32) {
      auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(r));
      for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) {
        auto name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
        if (name != nullptr)
          out += std::string(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name)) + " ";
        std::free(name);
      }
    }
    std::free(r);
    return out;
  }
  // Gives up after 10 s with no notify.
  return std::nullopt;
}

// Another program owning the clipboard with a text, answering requests on a
// thread of its own; pieces of `chunk` bytes (the INCR protocol) when the text
// is longer than that.
class OtherOwner {
 public:
  OtherOwner(std::string text, std::size_t chunk) : text_(std::move(text)), chunk_(chunk) {
    xcb_connection_t* c = x_.connection();
    w_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w_, x_.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // Taking ownership makes the runtime lose the selection; the first paste test waits for the
    // loop to notice this.
    xcb_set_selection_owner(c, w_, x_.atom("CLIPBOARD"), XCB_CURRENT_TIME);
    utf8_ = x_.atom("UTF8_STRING");
    incr_ = x_.atom("INCR");
    // Makes the server process the ownership before the answering thread starts reading events.
    x_.sync();
    thread_ = std::thread([this] { loop(); });
  }
  ~OtherOwner() {
    stop_ = true;
    thread_.join();
  }

 private:
  // Polls with a 20 ms timeout so that stop_ is checked even when no events arrive.
  void loop() {
    xcb_connection_t* c = x_.connection();
    while (!stop_) {
      xcb_generic_event_t* e = xcb_poll_for_event(c);
      if (e == nullptr) {
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, 20);
        continue;
      }
      if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST)
        request(reinterpret_cast<xcb_selection_request_event_t*>(e));
      if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
        deleted(reinterpret_cast<xcb_property_notify_event_t*>(e));
      std::free(e);
      xcb_flush(c);
    }
  }
  // Only UTF8_STRING is served; any other target gets a notify with property None, which is a
  // refusal. Text up to chunk_ bytes is written whole. Longer text is announced with an INCR
  // property holding the total size, after the owner subscribes to property changes on the
  // requestor's window.
  void request(const xcb_selection_request_event_t* r) {
    xcb_connection_t* c = x_.connection();
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.requestor = r->requestor;
    n.selection = r->selection;
    n.target = r->target;
    n.property = XCB_ATOM_NONE;
    if (r->target == utf8_) {
      n.property = r->property;
      if (text_.size() <= chunk_) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, utf8_, 8,
                            static_cast<std::uint32_t>(text_.size()), text_.data());
      } else {
        std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, r->requestor, XCB_CW_EVENT_MASK, &mask);
        std::uint32_t size = static_cast<std::uint32_t>(text_.size());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, incr_, 32, 1, &size);
        requestor_ = r->requestor;
        property_ = r->property;
        sent_ = 0;
      }
    }
    // A notify is sent in every case: the requestor learns from it whether data, INCR or a refusal
    // is waiting.
    xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
  }
  // Each deletion of the property by the requestor asks for the next piece. Example: 10 bytes in
  // chunks of 4 go out as 4, 4 and 2, then an empty piece that moves sent_ to 11, after which
  // further deletions are ignored.
  void deleted(const xcb_property_notify_event_t* p) {
    if (p->window != requestor_ || p->atom != property_ || p->state != XCB_PROPERTY_DELETE ||
        sent_ > text_.size())
      return;
    std::size_t n = std::min(chunk_, text_.size() - sent_);
    xcb_change_property(x_.connection(), XCB_PROP_MODE_REPLACE, requestor_, property_, utf8_, 8,
                        static_cast<std::uint32_t>(n), text_.data() + sent_);
    sent_ += n == 0 ? 1 : n;  // past the end once the empty piece is out
  }

  XPerson x_;
  xcb_window_t w_ = 0;
  std::string text_;
  std::size_t chunk_;
  xcb_atom_t utf8_ = 0, incr_ = 0;
  xcb_window_t requestor_ = 0;
  xcb_atom_t property_ = 0;
  std::size_t sent_ = 0;
  // Atomic because the destructor writes it while the answering thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class X11Clipboard : public X11Test {
 protected:
  // Runs `ask` on another thread while this thread's loop answers for us.
  template <class Fn>
  auto while_serving(Fn ask) {
    std::atomic<bool> done{false};
    decltype(ask()) result;
    std::thread t([&] {
      result = ask();
      done = true;
    });
    serve([&] { return done.load(); }, std::chrono::seconds(20));
    t.join();
    return result;
  }
};

TEST_F(X11Clipboard, OurCopiedTextIsServedToAnotherProgram) {
  make_shown([](const Message& m) { return default_window_proc(m); });  // this thread serves the display
  set_clipboard_text("复制的文字 copied");
  XPerson other;
  EXPECT_EQ(while_serving([&] { return ask_clipboard(other, "UTF8_STRING"); }), "复制的文字 copied");
  // STRING gets the Latin-1 conversion, so the five Chinese characters become five '?'.
  EXPECT_EQ(while_serving([&] { return ask_clipboard(other, "STRING"); }), "????? copied");
  auto targets = while_serving([&] { return ask_clipboard(other, "TARGETS"); });
  ASSERT_TRUE(targets);
  EXPECT_NE(targets->find("UTF8_STRING"), std::string::npos) << *targets;
  // A target the runtime does not offer is refused, so ask_clipboard returns nullopt.
  EXPECT_EQ(while_serving([&] { return ask_clipboard(other, "image/png"); }), std::nullopt);
  EXPECT_EQ(clipboard_text(), "复制的文字 copied") << "ours, read without asking the server";
}

TEST_F(X11Clipboard, AnotherProgramsTextIsPastedAlsoInPieces) {
  make_shown([](const Message& m) { return default_window_proc(m); });
  set_clipboard_text("ours");
  {
    // The text is shorter than 4096 bytes, so it arrives in one piece.
    OtherOwner other("别处复制的文字", 4096);
    // Ours until the loss of the selection reaches the loop.
    EXPECT_TRUE(serve([&] { return clipboard_text() == "别处复制的文字"; }));
  }
  std::string big;
  // At least 300000 bytes, so with 65536-byte chunks the text comes through INCR in several
  // pieces.
  for (int i = 0; big.size() < 300000; ++i) big += "第" + std::to_string(i) + "行 line\n";
  {
    OtherOwner other(big, 65536);
    std::string got;
    EXPECT_TRUE(serve([&] { return (got = clipboard_text()).size() > 100; }));
    // The result must equal the whole text, so the paste has to gather every piece, up to the
    // empty final one, before it returns.
    EXPECT_EQ(got, big);
  }
  // The owner went away with its window: nobody owns the clipboard.
  EXPECT_TRUE(serve([&] { return clipboard_text().empty(); }));
}

}  // namespace
