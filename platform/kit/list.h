// Lists and their elements.
//
// List ("ListUI") is a vertical layout of rows; rows may be any control.
// List elements ("ListLabelElementUI" with a text, "ListContainerElementUI"
// holding controls) are the selectable rows of a list or the items of a
// combo: a click raises "itemclick" on the element, then the owner selects
// it and raises "itemselect". Selecting from code raises "itemselect" too,
// synchronously, and only when the selection changes; a hidden or disabled
// element can't be selected. With the focus, the up and down keys move the
// selection. Rows taller than the list scroll (VerticalLayout). An element
// the skin marks selected="true" starts selected (the first such one).
#pragma once

#include "platform/kit/container.h"
#include "platform/kit/label.h"

namespace platform::kit {

class ListOwner {
 public:
  virtual ~ListOwner() = default;
  // Selects item `index` (-1 clears without a notification). False when the
  // index is invalid or the item can't be selected.
  virtual bool select_item(int index) = 0;
  virtual int current_selection() const = 0;
  virtual int item_index(const Control* item) const = 0;
};

// The selectable role of an element.
class ListItem {
 public:
  virtual ~ListItem() = default;
  bool item_selected() const { return item_selected_; }
  void set_item_selected(bool on) { item_selected_ = on; }

 protected:
  // Raises "itemclick" from `self`, then selects it in its owner.
  static void activate(Control& self);

 private:
  bool item_selected_ = false;
};

class ListLabelElement : public Label, public ListItem {
 public:
  std::string_view class_name() const override { return "ListLabelElementUI"; }
  void on_mouse_up(Point p, bool inside) override;
  void set_attribute(std::string_view name, std::string_view value) override;
};

class ListContainerElement : public HorizontalLayout, public ListItem {
 public:
  std::string_view class_name() const override { return "ListContainerElementUI"; }
  void on_mouse_up(Point p, bool inside) override;
  void set_attribute(std::string_view name, std::string_view value) override;
};

// Shared selection logic of lists and combos.
class ItemSelection {
 public:
  int current() const { return current_; }
  // Applies a new selection to the owner's items; raises "itemselect" from
  // `owner` when it changed.
  bool select(Container& owner, int index);
  // A new item at `index`; one marked selected becomes the selection when
  // there is none.
  void item_added(Container& owner, Control* item, int index);
  void item_removing(int index);
  // Up / down keys move the selection to the previous / next selectable
  // element; answers whether the key was one of them.
  bool step_by_key(Container& owner, std::uint32_t key);

 private:
  int current_ = -1;
};

class List : public VerticalLayout, public ListOwner {
 public:
  std::string_view class_name() const override { return "ListUI"; }
  bool scrolls() const override { return true; }
  bool select_item(int index) override { return selection_.select(*this, index); }
  int current_selection() const override { return selection_.current(); }
  int item_index(const Control* item) const override { return index_of(item); }
  bool on_key_down(std::uint32_t key) override { return selection_.step_by_key(*this, key); }

 protected:
  void child_added(Control* child, int index) override { selection_.item_added(*this, child, index); }
  void child_removing(Control*, int index) override { selection_.item_removing(index); }

 private:
  ItemSelection selection_;
};

}  // namespace platform::kit
