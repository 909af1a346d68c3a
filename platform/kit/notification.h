// Notifications of the kit: what a control tells its window ("click",
// "itemselect", ...), the interface that receives them and the pre-message
// filter that sees a window's messages before its controls.
//
// Types raised by the kit's own controls:
//   "click"        button, option (before the option toggles), plain control
//   "itemclick"    list element (then its list or combo raises "itemselect")
//   "itemselect"   list or combo whose selection changed (also from code);
//                  wparam = new index, lparam = previous index
//   "selectchanged" option whose selected state changed (also from code)
//   "setfocus"/"killfocus" a control gained / lost the kit focus
//   "textchanged"  edit or rich edit after typing or pasting
//   "menu"         right click on a control with menu="true"; point = click
//   "windowinit"   once, queued when the first tree is attached
//   "tabselect"    tab layout page switched; wparam = new, lparam = previous
//   "link"         rich edit link click when no link handler is set
// Windows may send their own types, synchronously or queued. The kit's types
// are named once, below (kNotifyClick, ...): a handler names a type by its
// constant, so a misspelt one does not compile instead of never firing.
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/message.h"
#include "platform/kit/attribute_value.h"

namespace platform::kit {

class Control;

// A notification type's name; made only explicitly, so a place that takes a
// NotifyType takes no bare text.
struct NotifyType {
  constexpr explicit NotifyType(std::string_view type_name) : name(type_name) {}
  constexpr operator std::string_view() const { return name; }
  friend bool operator==(const std::string& type, NotifyType t) { return type == t.name; }
  std::string_view name;
};

inline constexpr NotifyType kNotifyClick{"click"};
inline constexpr NotifyType kNotifyItemClick{"itemclick"};
inline constexpr NotifyType kNotifyItemSelect{"itemselect"};
inline constexpr NotifyType kNotifySelectChanged{"selectchanged"};
inline constexpr NotifyType kNotifySetFocus{"setfocus"};
inline constexpr NotifyType kNotifyKillFocus{"killfocus"};
inline constexpr NotifyType kNotifyTextChanged{"textchanged"};
inline constexpr NotifyType kNotifyMenu{"menu"};
inline constexpr NotifyType kNotifyWindowInit{"windowinit"};
inline constexpr NotifyType kNotifyTabSelect{"tabselect"};
inline constexpr NotifyType kNotifyLink{"link"};

struct Notification {
  std::string type;
  Control* sender = nullptr;
  Point point;  // mouse point in the window's client coordinates
  platform::desktop::WParam wparam = 0;
  platform::desktop::LParam lparam = 0;
};

class NotifyHandler {
 public:
  virtual ~NotifyHandler() = default;
  virtual void notify(Notification& notification) = 0;
};

// Sees every message the paint manager handles, before the controls. Setting
// `handled` swallows the message; the answer is then the message's result.
class MessageFilter {
 public:
  virtual ~MessageFilter() = default;
  virtual platform::desktop::LResult message_filter(const platform::desktop::Message& msg,
                                                    bool& handled) = 0;
};

}  // namespace platform::kit
