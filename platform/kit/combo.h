// Combo ("ComboUI"): a drop-down list whose items are list elements. The
// items are not laid out in the window (they live in the drop-down); the
// combo's text is the selected item's text. "itemselect" is raised
// synchronously whenever the selection changes, by a click or by code.
#pragma once

#include "platform/kit/list.h"

namespace platform::kit {

class Combo : public Container, public ListOwner {
 public:
  std::string_view class_name() const override { return "ComboUI"; }
  bool select_item(int index) override { return selection_.select(*this, index); }
  int current_selection() const override { return selection_.current(); }
  int item_index(const Control* item) const override { return index_of(item); }
  std::string text() const override;
  // Up / down keys select the previous / next item (there is no drop-down
  // window in the headless kit).
  bool on_key_down(std::uint32_t key) override { return selection_.step_by_key(*this, key); }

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
};

}  // namespace platform::kit
