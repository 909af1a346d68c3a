/*
 * Implements container ownership and the layouts. Children are owned in a vector. Adding gives a
 * child the container's paint manager and then calls child_added. Removing calls child_removing
 * first, then either hands the child to the manager to destroy (remove) or detaches it and gives
 * it back (take). Each add or removal invalidates the layout, and set_rect computes the inner
 * rectangle and calls the subclass's layout_children. The vertical and horizontal layouts divide
 * their axis with share_axis; the vertical one also keeps a scroll bar and re-places its rows on
 * scrolling. The tab layout keeps current_ in step with insertions and removals.
 */
#include "platform/kit/container.h"

#include <algorithm>

#include "platform/kit/paint_manager.h"

namespace platform::kit {

Control* Container::add(std::unique_ptr<Control> child) { return add_at(std::move(child), count()); }

Control* Container::add_at(std::unique_ptr<Control> child, int index) {
  if (!child) return nullptr;
  // Out-of-range indexes are clamped: a negative one inserts at the front, a large one appends.
  index = std::clamp(index, 0, count());
  Control* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  raw->set_manager(manager(), this);
  // child_added runs with the child already in the vector, which TabLayout's use of item() relies
  // on.
  child_added(raw, index);
  invalidate_layout();
  return raw;
}

std::unique_ptr<Control> Container::take(Control* child) {
  std::unique_ptr<Control> owned = take_child(child);
  // Unlike remove, take detaches the child from the manager and gives it back to the caller
  // instead of releasing it.
  if (owned && manager() != nullptr) manager()->detach(owned.get());
  return owned;
}

std::unique_ptr<Control> Container::take_child(Control* child) {
  int index = index_of(child);
  if (index < 0) return nullptr;
  // child_removing runs while the child still sits at its index, so subclasses can adjust their
  // own indexes, as Combo's selection and TabLayout's current page do.
  child_removing(child, index);
  child->invalidate();  // what it covered shows again
  std::unique_ptr<Control> owned = std::move(children_[static_cast<std::size_t>(index)]);
  children_.erase(children_.begin() + index);
  owned->set_parent(nullptr);
  invalidate_layout();
  return owned;
}

bool Container::remove(Control* child) {
  std::unique_ptr<Control> owned = take_child(child);
  if (!owned) return false;
  // With no manager, the owned child is destroyed here when it goes out of scope; otherwise it
  // goes to the manager's release.
  if (manager() != nullptr) manager()->release(std::move(owned));
  return true;
}

bool Container::remove_at(int index) { return remove(item(index)); }

// Removing from the back keeps the remaining children's indexes unchanged on each step.
void Container::remove_all() {
  while (!children_.empty()) remove(children_.back().get());
}

Control* Container::item(int index) const {
  // An out-of-range index answers nullptr, so remove_at(-1) answers false.
  if (index < 0 || index >= count()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int Container::index_of(const Control* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void Container::set_attribute(std::string_view name, std::string_view value) {
  if (name == "inset") {
    if (auto r = parse_rect_value(value)) set_inset(*r);
  } else if (name == "childpadding") {
    if (auto v = parse_int_value(value)) set_child_padding(*v);
  } else if (name == "vscrollbar") {
    if (auto b = parse_bool_value(value)) vscrollbar_ = *b;
  } else {
    Control::set_attribute(name, value);
  }
}

Control* Container::find_by_name(std::string_view name) {
  // The container's own name is checked first, then each child's subtree in order, depth first.
  if (Control::find_by_name(name) != nullptr) return this;
  for (auto& c : children_) {
    if (Control* found = c->find_by_name(name)) return found;
  }
  return nullptr;
}

Control* Container::find_at(Point p) {
  if (!visible() || !rect().contains(p)) return nullptr;
  // Later children lie on top of earlier ones (floating boxes are added last).
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (Control* found = (*it)->find_at(p)) return found;
  }
  // A point inside the container but on no child hits the container itself, and only if it takes
  // the mouse.
  return mouse_enabled() ? this : nullptr;
}

void Container::for_each(const std::function<void(Control&)>& fn) {
  fn(*this);
  // Pre-order: fn sees the container before each child's subtree.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->for_each(fn);
}

void Container::set_manager(PaintManager* manager, Control* parent) {
  Control::set_manager(manager, parent);
  for (auto& c : children_) c->set_manager(manager, this);
}

void Container::set_rect(const Rect& r) {
  Control::set_rect(r);
  // The inner rectangle is the rectangle less the inset, collapsed to zero size rather than
  // inverted. Example: width 10 with insets of 8 on the left and right gives inner left 8, and
  // right is clamped up to 8.
  Rect inner{r.left + inset_.left, r.top + inset_.top, r.right - inset_.right, r.bottom - inset_.bottom};
  if (inner.right < inner.left) inner.right = inner.left;
  if (inner.bottom < inner.top) inner.bottom = inner.top;
  layout_children(inner);
}

void Container::place_float(Control& child) const {
  Rect pos = child.float_pos();
  // A fixed size wins over the float position's size; a negative size becomes 0 before the child's
  // own clamping.
  int w = child.fixed_width() > 0 ? child.fixed_width() : pos.right - pos.left;
  int h = child.fixed_height() > 0 ? child.fixed_height() : pos.bottom - pos.top;
  w = child.clamp_width(std::max(0, w));
  h = child.clamp_height(std::max(0, h));
  // Float positions are offsets from the container's full rectangle, not from the inner one.
  child.set_rect(Rect::from_size(rect().left + pos.left, rect().top + pos.top, w, h));
}

void Container::layout_children(const Rect& inner) {
  for (auto& c : children_) {
    if (!c->visible()) continue;
    if (c->is_float()) {
      place_float(*c);
      continue;
    }
    Rect pad = c->padding();
    // In the plain container each non-float child fills the inner rectangle less its padding
    // unless it has a fixed size, so the children overlap.
    int w = c->fixed_width() > 0 ? c->fixed_width() : inner.width() - pad.left - pad.right;
    int h = c->fixed_height() > 0 ? c->fixed_height() : inner.height() - pad.top - pad.bottom;
    c->set_rect(Rect::from_size(inner.left + pad.left, inner.top + pad.top, c->clamp_width(w),
                                c->clamp_height(h)));
  }
}

namespace {

// Shares `space` along one axis: fixed sizes first, the rest equally.
template <class FixedOf, class ClampOf, class PadOf>
std::vector<int> share_axis(const std::vector<Control*>& items, int space, int gap, FixedOf fixed_of,
                            ClampOf clamp_of, PadOf pad_of) {
  std::vector<int> sizes(items.size(), 0);
  int used = 0;
  int flexible = 0;
  // The first pass totals paddings, gaps and fixed sizes and counts the flexible items.
  for (std::size_t i = 0; i < items.size(); ++i) {
    used += pad_of(*items[i]);
    if (i > 0) used += gap;
    if (fixed_of(*items[i]) > 0) {
      sizes[i] = clamp_of(*items[i], fixed_of(*items[i]));
      used += sizes[i];
    } else {
      ++flexible;
    }
  }
  int rest = std::max(0, space - used);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (fixed_of(*items[i]) > 0) continue;
    // The rest is shared out one item at a time, each getting an equal part of what is still left,
    // so leftovers from a clamped item or from rounding pass to the later items. Example: 100
    // among three gives 33, then 67/2 = 33, then 34.
    int share = flexible > 0 ? rest / flexible : 0;
    sizes[i] = clamp_of(*items[i], share);
    rest -= sizes[i];
    --flexible;
  }
  return sizes;
}

}  // namespace

void VerticalLayout::layout_children(const Rect& inner) {
  // flow_ and heights_ are kept, so place_rows can move the rows on scrolling without sharing the
  // height again.
  flow_.clear();
  for (auto& c : children()) {
    if (!c->visible()) continue;
    if (c->is_float()) place_float(*c);
    else flow_.push_back(c.get());
  }
  heights_ = share_axis(
      flow_, inner.height(), child_padding(), [](Control& c) { return c.fixed_height(); },
      [](Control& c, int h) { return c.clamp_height(h); },
      [](Control& c) { return c.padding().top + c.padding().bottom; });
  content_height_ = 0;
  for (std::size_t i = 0; i < flow_.size(); ++i) {
    content_height_ += heights_[i] + flow_[i]->padding().top + flow_[i]->padding().bottom;
    if (i > 0) content_height_ += child_padding();
  }
  view_ = inner;
  Rect bar{};
  // The bar appears only for a scrolling layout whose rows need more than the inner height and
  // whose inner rectangle is wider than the bar.
  if (scrolls() && content_height_ > inner.height() && inner.width() > ScrollBar::kWidth) {
    bar = {inner.right - ScrollBar::kWidth, inner.top, inner.right, inner.bottom};
    view_.right = bar.left;
  }
  // bar_ is set on every layout, with an empty rectangle when the rows fit.
  bar_.set(bar, content_height_, inner.height());
  place_rows();
}

void VerticalLayout::place_rows() {
  // Rows start at the view's top shifted up by the offset: with offset 40, the first row begins 40
  // pixels above the view.
  int y = view_.top - bar_.offset();
  for (std::size_t i = 0; i < flow_.size(); ++i) {
    Control& c = *flow_[i];
    Rect pad = c.padding();
    y += pad.top;
    int w = c.fixed_width() > 0 ? c.fixed_width() : view_.width() - pad.left - pad.right;
    c.set_rect(Rect::from_size(view_.left + pad.left, y, c.clamp_width(w), heights_[i]));
    y += heights_[i] + pad.bottom + child_padding();
  }
}

void VerticalLayout::scroll_to(int y) {
  if (bar_.scroll_to(y)) moved();
}

void VerticalLayout::moved() {
  // The rows move inside the view: only the layout's rectangle paints again.
  invalidate();
  place_rows();
}

void VerticalLayout::on_mouse_down(Point p) {
  const int before = bar_.offset();
  // The rows move only when the press changed the offset; a press that only grabs the thumb moves
  // nothing.
  if (bar_.press(p) && bar_.offset() != before) moved();
}

void VerticalLayout::on_mouse_move(Point p) {
  if (bar_.drag(p)) moved();
}

void VerticalLayout::on_mouse_up(Point p, bool inside) {
  // Only a release the bar did not take reaches the container's handling.
  if (!bar_.release()) Container::on_mouse_up(p, inside);
}

bool VerticalLayout::on_mouse_wheel(Point, int delta) {
  // Without a bar the wheel is answered false, leaving it unhandled.
  if (!bar_.shown()) return false;
  if (bar_.wheel(delta)) moved();
  return true;
}

Control* VerticalLayout::find_at(Point p) {
  // Rows scrolled under the inset or the bar are not hit there.
  if (bar_.shown() && visible() && rect().contains(p) && !view_.contains(p)) {
    return mouse_enabled() ? this : nullptr;
  }
  return Container::find_at(p);
}

void HorizontalLayout::layout_children(const Rect& inner) {
  std::vector<Control*> flow;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    if (c->is_float()) place_float(*c);
    else flow.push_back(c.get());
  }
  auto widths = share_axis(
      flow, inner.width(), child_padding(), [](Control& c) { return c.fixed_width(); },
      [](Control& c, int w) { return c.clamp_width(w); },
      [](Control& c) { return c.padding().left + c.padding().right; });
  // Rows are placed left to right, x advancing by each child's padding, width and the gap; heights
  // fill the inner rectangle unless fixed.
  int x = inner.left;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Control& c = *flow[i];
    Rect pad = c.padding();
    x += pad.left;
    int h = c.fixed_height() > 0 ? c.fixed_height() : inner.height() - pad.top - pad.bottom;
    c.set_rect(Rect::from_size(x, inner.top + pad.top, widths[i], c.clamp_height(h)));
    x += widths[i] + pad.right + child_padding();
  }
}

bool TabLayout::select_item(int index) {
  // An out-of-range index changes nothing.
  if (index < 0 || index >= count()) return false;
  int previous = current_;
  current_ = index;
  for (int i = 0; i < count(); ++i) item(i)->set_visible(i == index);
  // Visibility is reset even for the current index, but tabselect is raised only on a change,
  // carrying the new index and the previous one.
  if (previous != index) notify(kNotifyTabSelect, static_cast<platform::desktop::WParam>(index), previous);
  return true;
}

void TabLayout::set_attribute(std::string_view name, std::string_view value) {
  if (name == "selectedid") {
    if (auto v = parse_int_value(value)) {
      wanted_ = *v;
      // A selectedid beyond the pages present only records wanted_; child_added makes that page
      // current when it arrives.
      if (wanted_ < count()) {
        current_ = wanted_;
        for (int i = 0; i < count(); ++i) item(i)->set_visible(i == wanted_);
      }
    }
  } else {
    Container::set_attribute(name, value);
  }
}

void TabLayout::child_added(Control* child, int index) {
  // Example: with current 2, an insertion at 1 makes current 3.
  if (current_ >= index) ++current_;  // an insertion before the current page shifts it
  // With selectedid, only the page at that index is taken; without it, the first visible child is
  // taken while no page is current. Every other child is hidden.
  bool take = wanted_ >= 0 ? index == wanted_ : (current_ < 0 && child->visible());
  if (!take) {
    child->set_visible(false);
    return;
  }
  // The page that was current is hidden before the new one takes over.
  if (Control* old = item(current_); old != nullptr && old != child) old->set_visible(false);
  current_ = index;
  child->set_visible(true);
}

void TabLayout::child_removing(Control*, int index) {
  // Removing the current page leaves no page current; removing an earlier page shifts the current
  // index down by one.
  if (index == current_) current_ = -1;
  else if (index < current_) --current_;
}

}  // namespace platform::kit
