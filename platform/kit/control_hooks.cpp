/*
 * Connects the kit's control trees to the desktop's scripted-run hooks: a hooks class forwards
 * each request to the free functions here, which look up a window's paint manager and a control by
 * name. Clicks and typing go through the desktop's injected input rather than calling control
 * handlers directly, so they take the same path as real input. dump_control_tree() writes one text
 * line per control, recursing through containers. install_control_hooks() registers the hooks once
 * per process and only when none are registered yet.
 */
#include "platform/kit/control_hooks.h"

#include <mutex>

#include "platform/desktop/control_hooks.h"
#include "platform/desktop/input.h"
#include "platform/desktop/window.h"
#include "platform/kit/edit.h"
#include "platform/kit/list.h"
#include "platform/kit/option.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/progress.h"
#include "platform/kit/snapshot.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

class KitControlHooks : public dk::ControlHooks {
 public:
  dk::Hwnd find_skin_window(std::string_view skin_file) override { return kit::find_skin_window(skin_file); }
  bool click_control(dk::Hwnd hwnd, std::string_view name) override { return kit::click_control(hwnd, name); }
  bool right_click_control(dk::Hwnd hwnd, std::string_view name) override {
    // A right click reuses click_control with the right button.
    return kit::click_control(hwnd, name, dk::MouseButton::right);
  }
  bool type_into_control(dk::Hwnd hwnd, std::string_view name, std::string_view text) override {
    return kit::type_into_control(hwnd, name, text);
  }
  std::vector<std::string> dump_controls(dk::Hwnd hwnd) override {
    PaintManager* pm = find_paint_manager(hwnd);
    // A window with no kit manager or an empty tree dumps as no lines.
    if (pm == nullptr || pm->root() == nullptr) return {};
    return dump_control_tree(*pm->root());
  }
  bool snapshot(dk::Hwnd hwnd, const std::string& file, std::string& error) override {
    return write_snapshot(hwnd, file, error);
  }
};

void dump_into(Control& c, int depth, std::vector<std::string>& out) {
  // Two spaces per depth level; depth 1 gives a line like "  ButtonUI ok \"OK\" visible enabled".
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += c.class_name();
  line += ' ';
  line += c.name().empty() ? "-" : c.name();
  // A password is dumped as the edit shows it, never in the clear.
  auto* edit = dynamic_cast<Edit*>(&c);
  line += " \"" + (edit != nullptr && edit->password() ? edit->display_text() : c.text()) + "\"";
  line += c.visible() ? " visible" : " hidden";
  line += c.enabled() ? " enabled" : " disabled";
  auto* opt = dynamic_cast<Option*>(&c);
  auto* item = dynamic_cast<ListItem*>(&c);
  if ((opt != nullptr && opt->selected()) || (item != nullptr && item->item_selected())) line += " selected";
  if (auto* bar = dynamic_cast<Progress*>(&c)) {
    // Appends the value and range, for example " 30 of 0..100".
    line += " " + std::to_string(bar->value()) + " of " + std::to_string(bar->min()) + ".." + std::to_string(bar->max());
  }
  out.push_back(std::move(line));
  if (Container* box = c.as_container()) {
    // Children follow their container directly, which gives a depth-first dump in child order.
    for (int i = 0; i < box->count(); ++i) dump_into(*box->item(i), depth + 1, out);
  }
}

}  // namespace

void install_control_hooks() {
  static std::once_flag once;
  // call_once makes concurrent first calls register at most one hooks object, and the check leaves
  // hooks already registered by other code in place.
  std::call_once(once, [] {
    if (dk::control_hooks() == nullptr)
      dk::set_control_hooks(new KitControlHooks());  // lives for the process
  });
}

std::vector<std::string> dump_control_tree(Control& root) {
  std::vector<std::string> out;
  dump_into(root, 0, out);
  return out;
}

bool click_control(dk::Hwnd hwnd, std::string_view name, dk::MouseButton button) {
  PaintManager* pm = find_paint_manager(hwnd);
  if (pm == nullptr) return false;
  Control* c = pm->find_control(name);
  if (c == nullptr || !c->visible_in_tree()) return false;
  // Layout is brought up to date so the rectangle read next reflects any pending changes before
  // its centre is clicked.
  pm->update_layout();
  Rect r = c->rect();
  if (r.empty()) return false;
  return dk::inject_click(hwnd, r.center(), button);
}

bool type_into_control(dk::Hwnd hwnd, std::string_view name, std::string_view text) {
  PaintManager* pm = find_paint_manager(hwnd);
  if (pm == nullptr) return false;
  Control* c = pm->find_control(name);
  if (c == nullptr || !c->visible_in_tree() || !c->enabled()) return false;
  // Window focus comes first so the injected text reaches this window.
  if (dk::focus_window() != hwnd) dk::set_focus(hwnd);
  pm->set_focus(c);
  // Typing is refused when the manager did not accept the control as focus.
  if (pm->focus() != c) return false;
  return dk::inject_text(hwnd, text);
}

dk::Hwnd find_skin_window(std::string_view skin_file) {
  dk::Hwnd hidden = 0;
  for (dk::Hwnd h : dk::top_level_windows()) {
    // Only windows with a kit tree built from this skin count; the first visible match in
    // top-level order wins, else the first hidden one, else 0.
    if (find_paint_manager(h) == nullptr || dk::window_skin(h) != skin_file) continue;
    if (dk::is_visible(h)) return h;
    if (hidden == 0) hidden = h;
  }
  return hidden;
}

}  // namespace platform::kit
