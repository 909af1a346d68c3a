/*
 * Builds one row of the alert list: a container added at the end of the list, holding three
 * floating controls, each with markup, a fixed size and its entry index as decimal user data.
 */
#include "client/popups/alert_rows.h"

#include <memory>
#include <string>

namespace tolvane::market {

namespace kit = platform::kit;

namespace {
// Makes a floating control of type T at x, y with size w × h, and returns the pointer the box
// keeps after it takes ownership.
template <class T>
T* AddFloat(kit::Container& box, std::string_view name, int x, int y, int w, int h, std::string_view text,
            int index) {
  auto c = std::make_unique<T>();
  c->set_name(name);
  c->set_float(true);
  c->set_float_pos(kit::Rect::from_size(x, y, w, h));
  c->set_fixed_width(w);
  c->set_fixed_height(h);
  c->set_show_html(true);
  c->set_text(text);
  c->set_user_data(std::to_string(index));
  return static_cast<T*>(box.add(std::move(c)));
}
}  // namespace

AlertRow AddAlertRow(kit::List& list, int index, std::string_view line, AlertRowPlacement placement) {
  auto box = std::make_unique<kit::Container>();
  box->set_fixed_width(420);
  box->set_fixed_height(18);
  box->set_padding(kit::Rect{5, 0, 5, 0});
  auto* row_box = static_cast<kit::Container*>(list.add(std::move(box)));
  // Rows added in the editor have both links 5 pixels further left than rows read from the file;
  // the delete link, for example, stands at 375 instead of 380.
  const int shift = placement == AlertRowPlacement::kFromFile ? 0 : -5;
  AlertRow row;
  row.Box = row_box;
  row.Delete = AddFloat<kit::Button>(*row_box, "p_Delete", 380 + shift, 1, 32, 16, "<a>删除</a>", index);
  row.Modify = AddFloat<kit::Button>(*row_box, "p_Modify", 345 + shift, 1, 32, 16, "<a>修改</a>", index);
  row.Modify->set_tooltip("如果修改目标价，系统将与当前修改时的价格重新比对来决定看涨提醒还是看跌提醒！");
  row.Line = AddFloat<kit::Text>(*row_box, "p_Line", 0, 1, 350, 18, line, index);
  row.Line->set_text_padding(kit::Rect{0, 2, 0, 0});
  return row;
}

}  // namespace tolvane::market
