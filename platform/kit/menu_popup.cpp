/*
 * Builds a menu's skin as XML text from its items and runs it as a pop-up that blocks the caller.
 * run makes the window on the heap, serves the calling thread's loop until the window is gone, and
 * then reads the id that notify wrote into a shared cell. Each row is named after its item's
 * index, so a click or Enter maps back to the item through the row's name.
 */
#include "platform/kit/menu_popup.h"

#include <algorithm>

#include "platform/desktop/message_loop.h"
#include "platform/kit/generated_skin.h"
#include "platform/kit/list.h"
#include "platform/kit/paint_manager.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {
constexpr int kItemHeight = 22, kSeparatorHeight = 7, kMinWidth = 100, kTextPadding = 14;
constexpr const char* kItemPrefix = "menu_item_";
}  // namespace

std::string MenuPopup::skin_for(const std::vector<dk::MenuItem>& items) {
  // Height starts 6 px above the sum of the rows; width never drops below kMinWidth.
  int width = kMinWidth, height = 6;
  std::string rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const dk::MenuItem& item = items[i];
    // A separator row gets no name and takes no mouse input, so notify can never match it.
    if (item.separator) {
      height += kSeparatorHeight;
      rows +=
          "<HorizontalLayout height=\"7\" inset=\"6,3,6,3\" mouse=\"false\"><Control bkcolor=\"#FFDADADA\" "
          "mouse=\"false\"/></HorizontalLayout>";
      continue;
    }
    height += kItemHeight;
    // Width is the widest text plus padding on both sides plus 6 px; e.g. a 120 px text gives 120
    // + 28 + 6 = 154, which is above the 100 px minimum.
    width = std::max(width, generated_text_size(item.text, 1000, false).cx + 2 * kTextPadding + 6);
    // The name holds the index in `items` with separators counted (e.g. "menu_item_3"), which
    // notify parses back; the label is escaped before it goes into the XML attribute.
    rows += "<ListLabelElement name=\"" + std::string(kItemPrefix) + std::to_string(i) + "\" text=\"" +
            platform::text::escape_xml_attribute(item.text) + "\" height=\"22\" textpadding=\"" +
            std::to_string(kTextPadding) + ",0,0,0\"" +
            (item.disabled ? " enabled=\"false\" disabledtextcolor=\"#FFA0A0A0\"" : "") + "/>";
  }
  return generated_window_open(Size{width, height}) +
         "<VerticalLayout bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FFA5A5A5\" inset=\"2,2,2,2\">"
         "<List name=\"menu_items\">" +
         rows + "</List></VerticalLayout></Window>";
}

std::uint32_t MenuPopup::run(dk::Hwnd owner, const std::vector<dk::MenuItem>& items, dk::Point screen) {
  // The id lives in a shared cell so run can still read it after the window has closed; 0 stands
  // for dismissed.
  auto chosen = std::make_shared<std::uint32_t>(0);
  auto* menu = new MenuPopup(items, chosen);
  const dk::Hwnd h = menu->open(owner, screen);
  if (h == 0) return 0;
  // The loop ends when the handle stops naming a window, whether through a choice, Escape or focus
  // loss.
  dk::run_until([&] { return !dk::is_window(h); });
  if (dk::is_window(h)) dk::destroy_window(h);
  return *chosen;
}

void MenuPopup::notify(Notification& n) {
  if (n.type != kNotifyItemClick || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  if (name.rfind(kItemPrefix, 0) != 0) return;
  // The digits after the prefix are the item index; it is checked against items_, and separators
  // and disabled items are refused before the id is stored.
  const std::size_t i = std::stoul(name.substr(std::char_traits<char>::length(kItemPrefix)));
  if (i < items_.size() && !items_[i].separator && !items_[i].disabled) {
    *chosen_ = items_[i].id;
    close();
  }
}

dk::LResult MenuPopup::on_message(const dk::Message& msg) {
  if (msg.id == dk::WM_MOUSEMOVE) {
    // The row under the pointer shows as selected.
    auto* list = paint_manager().find<List>("menu_items");
    Control* c = paint_manager().find_control(Point{dk::point_x(msg.lparam), dk::point_y(msg.lparam)});
    if (list != nullptr) {
      int index = c != nullptr ? list->item_index(c) : -1;
      // Only enabled rows take the selection, so a disabled item never shows as selected.
      if (index >= 0 && c->enabled()) list->select_item(index);
    }
  }
  if (msg.id == dk::WM_KEYDOWN &&
      (msg.wparam == dk::VK_UP || msg.wparam == dk::VK_DOWN || msg.wparam == dk::VK_RETURN)) {
    auto* list = paint_manager().find<List>("menu_items");
    if (list == nullptr) return 0;
    // Enter becomes a synthetic item click on the selected row, so a keyboard choice goes through
    // notify exactly as a mouse click does.
    if (msg.wparam != dk::VK_RETURN) {
      list->on_key_down(static_cast<std::uint32_t>(msg.wparam));
    } else if (Control* row = list->item(list->current_selection())) {
      Notification n;
      n.type = kNotifyItemClick;
      n.sender = row;
      notify(n);
    }
    // These keys are consumed here, so the base class's own mark handling never sees them.
    return 0;
  }
  return MenuWindowBase::on_message(msg);
}

}  // namespace platform::kit
