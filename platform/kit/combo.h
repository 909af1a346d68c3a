// Combo ("ComboUI"): a drop-down list whose items are list elements. The
// items are not laid out in the window (they live in the drop-down); the
// combo's text is the selected item's text. "itemselect" is raised
// synchronously whenever the selection changes, by a choice or by code.
//
// A press on the combo, F4 or Alt+Down opens its list (ComboDropDown; again
// closes it); Up/Down and the wheel over the closed combo select the
// previous / next item. dropboxsize="w,h": the list's least width and most
// height (the rows scroll beyond it; 150 pixels unless given).
#pragma once

#include "platform/kit/list.h"

namespace platform::kit {

class ComboDropDown;

class Combo : public Container, public ListOwner {
 public:
  ~Combo() override;
  std::string_view class_name() const override { return "ComboUI"; }
  bool select_item(int index) override { return selection_.select(*this, index); }
  int current_selection() const override { return selection_.current(); }
  int item_index(const Control* item) const override { return index_of(item); }
  std::string text() const override;

  // The drop-down list: opens it (in a window only); false when it can't.
  bool open_drop_down();
  void close_drop_down();
  // Called by the list when it goes.
  void drop_down_closed(const ComboDropDown* drop);
  Size drop_box_size() const { return drop_box_size_; }

  bool on_key_down(std::uint32_t key) override;
  void on_mouse_down(Point p) override;
  bool on_mouse_wheel(Point p, int delta) override;

  // Item text inset, applied to every item (present and later).
  Rect item_text_padding() const { return item_text_padding_; }
  void set_item_text_padding(Rect r);
  void set_attribute(std::string_view name, std::string_view value) override;
  Control* find_at(Point p) override;

 protected:
  void layout_children(const Rect&) override {}
  void child_added(Control* child, int index) override;
  void child_removing(Control*, int index) override { selection_.item_removing(index); }

 private:
  ItemSelection selection_;
  Rect item_text_padding_{};
  bool has_item_text_padding_ = false;
  Size drop_box_size_{0, 150};
  ComboDropDown* drop_ = nullptr;
};

}  // namespace platform::kit
