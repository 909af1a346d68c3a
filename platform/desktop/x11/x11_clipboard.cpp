/*
 * Keeps the CLIPBOARD selection in UTF-8, both as its owner and as a reader. own stores the text
 * under mu_ and claims the selection for a hidden window. On the main thread, handle answers
 * SelectionRequest events through serve and notes SelectionClear. read works on any thread over a
 * second connection opened at the first paste, asks for UTF8_STRING and then STRING, follows INCR
 * transfers, and gives up at a deadline. The Latin-1 helpers serve the STRING target and window
 * titles.
 */
#include "platform/desktop/x11/x11_clipboard.h"

#include <poll.h>

#include <cstdlib>
#include <vector>

#include "platform/text/utf8_sequence.h"

namespace platform::desktop::x11 {
namespace {

// 16 << 20 is 16777216 bytes. It caps both a single property read and the total of an INCR
// transfer.
constexpr std::size_t kMaxPasteBytes = 16u << 20;  // a paste larger than this is cut

struct Freed {
  void operator()(void* p) const { std::free(p); }
};
using Event = std::unique_ptr<xcb_generic_event_t, Freed>;

}  // namespace

// Each byte of 0x80 or more becomes two UTF-8 bytes. For example, 0xE9 becomes 0xC3 0xA9, since
// 0xE9 >> 6 = 3 and 0xE9 & 0x3F = 0x29.
std::string latin1_to_utf8(std::string_view latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Two-byte sequences led by at most 0xC3 encode U+0080..U+00FF and fold back into one byte. For
// example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. Each longer valid character becomes one '?', and
// each invalid byte becomes its own '?'.
std::string utf8_to_latin1(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto seq = platform::text::detail::utf8_sequence_at(utf8, i);
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (seq.kind != platform::text::detail::SequenceKind::valid) {
      out += '?';
      i += 1;
      continue;
    }
    if (seq.length == 1) {
      out += static_cast<char>(b0);
    } else if (seq.length == 2 && b0 <= 0xC3) {
      out += static_cast<char>(((b0 & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
    } else {
      out += '?';
    }
    i += seq.length;
  }
  return out;
}

// The 1x1 input-only window is not mapped here; it only names the selection owner.
Clipboard::Clipboard(Connection& x) : x_(x) {
  owner_ = xcb_generate_id(x_.get());
  xcb_create_window(x_.get(), XCB_COPY_FROM_PARENT, owner_, x_.root(), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
}

// The text and flag are stored before the ownership request goes out, so a request served
// afterwards sees the new text. The timestamp is the latest noted input time, or XCB_CURRENT_TIME
// before any key event.
void Clipboard::own(std::string_view text) {
  {
    std::lock_guard lk(mu_);
    text_ = std::string(text);
    owned_ = true;
  }
  xcb_set_selection_owner(x_.get(), owner_, x_.atoms().clipboard, x_.last_time());
  xcb_flush(x_.get());
}

// A SelectionClear for some other window answers false, so later handlers in the chain still see
// it. Every SelectionRequest is claimed, and serve refuses the ones that are not ours.
bool Clipboard::handle(const xcb_generic_event_t* e) {
  switch (e->response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
      serve(reinterpret_cast<const xcb_selection_request_event_t*>(e));
      return true;
    case XCB_SELECTION_CLEAR: {
      auto* c = reinterpret_cast<const xcb_selection_clear_event_t*>(e);
      if (c->owner != owner_) return false;
      std::lock_guard lk(mu_);
      owned_ = false;
      return true;
    }
    default:
      return false;
  }
}

// Copies the text under the lock and answers without holding it. The maximum request length counts
// 4-byte units; for example, 65535 units gives a limit of 262076 bytes.
void Clipboard::serve(const xcb_selection_request_event_t* r) {
  const Atoms& a = x_.atoms();
  xcb_connection_t* c = x_.get();
  // Old clients name no property: the target is the property then.
  xcb_atom_t property = r->property != XCB_ATOM_NONE ? r->property : r->target;
  std::string text;
  bool owned;
  {
    std::lock_guard lk(mu_);
    owned = owned_;
    text = text_;
  }
  const std::size_t limit = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
  bool given = false;
  if (owned && r->selection == a.clipboard && r->owner == owner_) {
    if (r->target == a.targets) {
      std::vector<std::uint32_t> targets = {a.targets, a.utf8_string, a.text, XCB_ATOM_STRING};
      x_.set_cardinals(r->requestor, property, XCB_ATOM_ATOM, targets);
      given = true;
    } else if (r->target == a.utf8_string || r->target == a.text || r->target == XCB_ATOM_STRING) {
      // STRING gets Latin-1 with '?' for missing characters. TEXT and UTF8_STRING both get the
      // UTF-8 bytes, typed UTF8_STRING.
      std::string bytes = r->target == XCB_ATOM_STRING ? utf8_to_latin1(text) : text;
      // Texts too big for one property are refused rather than cut.
      if (bytes.size() <= limit) {
        x_.set_text(r->requestor, property,
                    r->target == XCB_ATOM_STRING ? xcb_atom_t{XCB_ATOM_STRING} : a.utf8_string, bytes);
        given = true;
      }
    }
  }
  // A SelectionNotify is always sent, and property None tells the requestor it was refused.
  xcb_selection_notify_event_t n{};
  n.response_type = XCB_SELECTION_NOTIFY;
  n.time = r->time;
  n.requestor = r->requestor;
  n.selection = r->selection;
  n.target = r->target;
  n.property = given ? property : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
  xcb_flush(c);
}

// read_mu_ serializes pastes on the reader connection. If that connection fails to open, the paste
// gives empty text and the next read tries again. The reader window selects PropertyChange so INCR
// pieces can be seen. Both conversions share one deadline, 2 seconds by default.
std::optional<std::string> Clipboard::read(std::chrono::milliseconds limit) {
  {
    std::lock_guard lk(mu_);
    if (owned_) return std::nullopt;
  }
  std::lock_guard lk(read_mu_);
  if (!reader_) {
    auto reader = std::make_unique<Connection>();
    std::string error;
    if (!reader->open(error)) return std::string();
    reader_window_ = xcb_generate_id(reader->get());
    std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(reader->get(), XCB_COPY_FROM_PARENT, reader_window_, reader->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    reader_ = std::move(reader);
  }
  xcb_connection_t* c = reader_->get();
  auto owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, reader_->atoms().clipboard), nullptr);
  const xcb_window_t who = owner != nullptr ? owner->owner : static_cast<xcb_window_t>(XCB_NONE);
  std::free(owner);
  if (who == XCB_NONE) return std::string();
  if (who == owner_) return std::nullopt;  // ours after all (a race with the loss)
  const auto until = std::chrono::steady_clock::now() + limit;
  if (auto text = convert(reader_->atoms().utf8_string, until)) return text;
  if (auto latin1 = convert(XCB_ATOM_STRING, until)) return latin1_to_utf8(*latin1);
  return std::string();
}

// Returns a queued event, or waits on the socket until one arrives. It gives nullptr at the
// deadline or on a connection error, and the caller frees the event. The poll result is not
// checked: the loop just checks the queue again.
xcb_generic_event_t* Clipboard::wait_event(std::chrono::steady_clock::time_point until) {
  xcb_connection_t* c = reader_->get();
  for (;;) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(c) != 0) return nullptr;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left.count()));
  }
}

// Events on the reader connection that are not the matching SelectionNotify are dropped; they
// never reach the main connection.
std::optional<std::string> Clipboard::convert(xcb_atom_t target,
                                              std::chrono::steady_clock::time_point until) {
  xcb_connection_t* c = reader_->get();
  const Atoms& a = reader_->atoms();
  xcb_convert_selection(c, reader_window_, a.clipboard, target, a.selection_read, XCB_CURRENT_TIME);
  xcb_flush(c);
  // The owner's answer.
  bool answered = false;
  while (!answered) {
    Event e(wait_event(until));
    if (!e) return std::nullopt;
    if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
    auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
    if (n->requestor != reader_window_ || n->target != target) continue;
    if (n->property == XCB_ATOM_NONE) return std::nullopt;
    answered = true;
  }
  // The property is read with delete set, and the deletion is what tells an INCR owner to write
  // the next piece. The length counts 32-bit units, so kMaxPasteBytes / 4 asks for up to 16 MiB. A
  // value that is not 8-bit format yields empty bytes, such as INCR's own size value.
  auto take = [&](xcb_atom_t& type) -> std::optional<std::string> {
    auto r = xcb_get_property_reply(c,
                                    xcb_get_property(c, 1, reader_window_, a.selection_read,
                                                     XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPasteBytes / 4),
                                    nullptr);
    if (r == nullptr) return std::nullopt;
    type = r->type;
    std::string bytes;
    if (r->format == 8)
      bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                   static_cast<std::size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return bytes;
  };
  xcb_atom_t type = XCB_ATOM_NONE;
  std::optional<std::string> first = take(type);
  // An answer that is not INCR is the whole text. For INCR, the read above has already deleted the
  // property and so started the transfer.
  if (!first || type != a.incr) return first;
  // A big text comes in pieces: each new value of the property is the next
  // one, an empty value the end (the owner writes after we delete).
  std::string all;
  for (;;) {
    Event e(wait_event(until));
    if (!e) return std::nullopt;
    if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
    auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e.get());
    if (p->window != reader_window_ || p->atom != a.selection_read || p->state != XCB_PROPERTY_NEW_VALUE)
      continue;
    std::optional<std::string> piece = take(type);
    if (!piece) return std::nullopt;
    if (piece->empty()) return all;
    // When the cap would be passed, the text so far is returned. For example, 15 MiB collected
    // plus a 2 MiB piece gives the 15 MiB.
    if (all.size() + piece->size() > kMaxPasteBytes) return all;
    all += *piece;
  }
}

}  // namespace platform::desktop::x11
