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
// Windows may send their own types, synchronously or queued.
#pragma once

#include <string>

#include "platform/desktop/message.h"
#include "platform/kit/attribute_value.h"

namespace platform::kit {

class Control;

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
