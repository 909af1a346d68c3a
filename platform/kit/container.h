// Containers: the plain container ("ContainerUI", every child fills the inner
// rectangle unless it has a fixed size), the vertical and horizontal box
// layouts and the tab layout (one page shown at a time).
//
// Containers own their children. Removing a child destroys it; when that
// happens while the paint manager is handling a message or a notification,
// the destruction waits until the handling is over, so a control may remove
// itself (or its row) from inside its own "click".
// Container is meant to be subclassed for custom skin tags.
#pragma once

#include <memory>
#include <vector>

#include "platform/kit/control.h"
#include "platform/kit/scroll_bar.h"

namespace platform::kit {

class Container : public Control {
 public:
  std::string_view class_name() const override { return "ContainerUI"; }
  Container* as_container() override { return this; }

  // Adds at the end (or at index); answers the added control.
  Control* add(std::unique_ptr<Control> child);
  Control* add_at(std::unique_ptr<Control> child, int index);
  template <class T, class... Args>
  T* add_new(Args&&... args) {
    return static_cast<T*>(add(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Removes and destroys the child (deferred while a handler runs). False
  // when it is not a child of this container.
  bool remove(Control* child);
  bool remove_at(int index);
  void remove_all();
  // Takes the child out without destroying it; it leaves the paint manager
  // (and gets the manager of the container it is added to next).
  std::unique_ptr<Control> take(Control* child);

  int count() const { return static_cast<int>(children_.size()); }
  Control* item(int index) const;
  int index_of(const Control* child) const;

  Rect inset() const { return inset_; }
  void set_inset(Rect r) { inset_ = r; invalidate_layout(); }
  int child_padding() const { return child_padding_; }
  void set_child_padding(int p) { child_padding_ = p; invalidate_layout(); }
  bool vscrollbar() const { return vscrollbar_; }

  void set_rect(const Rect& r) override;
  void set_attribute(std::string_view name, std::string_view value) override;
  Control* find_by_name(std::string_view name) override;
  Control* find_at(Point p) override;
  void for_each(const std::function<void(Control&)>& fn) override;
  void set_manager(PaintManager* manager, Control* parent) override;

 protected:
  // Places the children inside `inner` (the rectangle less the inset).
  virtual void layout_children(const Rect& inner);
  // Called after a child was added / before one is taken out.
  virtual void child_added(Control*, int /*index*/) {}
  virtual void child_removing(Control*, int /*index*/) {}
  // Places a floating child relative to this container's rectangle.
  void place_float(Control& child) const;
  const std::vector<std::unique_ptr<Control>>& children() const { return children_; }

 private:
  std::unique_ptr<Control> take_child(Control* child);

  std::vector<std::unique_ptr<Control>> children_;
  Rect inset_{};
  int child_padding_ = 0;
  bool vscrollbar_ = false;
};

// A vertical layout that scrolls (scrolls(): vscrollbar="true", and every
// list) and whose rows are taller than its inner rectangle shows a scroll
// bar at the inner rectangle's right edge and moves the rows by its offset;
// the wheel over it and the bar scroll it. Rows scrolled out are clipped.
class VerticalLayout : public Container {
 public:
  std::string_view class_name() const override { return "VerticalLayoutUI"; }
  virtual bool scrolls() const { return vscrollbar(); }

  int scroll_y() const { return bar_.offset(); }
  // Scrolls (clamped) and moves the rows.
  void scroll_to(int y);
  // The height the rows need; the bar and its thumb (empty when the rows fit).
  int content_height() const { return content_height_; }
  Rect scroll_bar() const { return bar_.bar(); }
  Rect scroll_thumb() const { return bar_.thumb(); }
  // Where the rows show: the inner rectangle less the bar.
  Rect view() const { return view_; }
  void paint_scroll_bar(cairo_t* cr) const { bar_.paint(cr); }

  void on_mouse_down(Point p) override;
  void on_mouse_move(Point p) override;
  void on_mouse_up(Point p, bool inside) override;
  bool on_mouse_wheel(Point p, int delta) override;
  Control* find_at(Point p) override;

 protected:
  void layout_children(const Rect& inner) override;
  Rect shown_part_of_child(const Rect& r) const override { return bar_.shown() ? intersect(r, view_) : r; }

 private:
  void place_rows();
  void moved();

  ScrollBar bar_;
  Rect view_{};
  int content_height_ = 0;
  std::vector<Control*> flow_;
  std::vector<int> heights_;
};

class HorizontalLayout : public Container {
 public:
  std::string_view class_name() const override { return "HorizontalLayoutUI"; }

 protected:
  void layout_children(const Rect& inner) override;
};

// Pages are the children in order; only the current one is visible. The
// first visible child added becomes the current page unless the skin gives
// selectedid.
class TabLayout : public Container {
 public:
  std::string_view class_name() const override { return "TabLayoutUI"; }
  int current() const { return current_; }
  // Shows page `index`; raises "tabselect" when it changes. False when out of range.
  bool select_item(int index);
  void set_attribute(std::string_view name, std::string_view value) override;

 protected:
  void child_added(Control* child, int index) override;
  void child_removing(Control* child, int index) override;

 private:
  int current_ = -1;
  int wanted_ = -1;
};

}  // namespace platform::kit
