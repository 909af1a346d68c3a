// The fixture of the end-to-end runs on a display: the real client's
// program folder (ClientRun) with a private Xvfb, a person at it, and the
// places of the skins' controls as the kit lays them out.
#pragma once

#include <functional>
#include <string>

#include "platform/kit/container.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"
#include "platform/kit/skin_folder.h"
#include "tests/client/app/client_run.h"
#include "tests/support/x_person.h"
#include "tests/support/xvfb.h"

namespace tolvane::testing {

class XvfbRun : public ClientRun {
 protected:
  void SetUp() override {
    ClientRun::SetUp();
    if (xvfb_.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    xvfb_.use();
    person_ = std::make_unique<tolvane_test::XPerson>();
    ASSERT_TRUE(person_->ok());
  }

  // The shown client window whose role is the skin file; 0 when none comes.
  // The tray's stand-in (there is no tray on these displays), titled with
  // the icon's tip; 0 when it does not come.
  xcb_window_t tray_stand_in() {
    return tolvane_test::XPerson::wait_for(
        [&]() -> xcb_window_t {
          for (xcb_window_t w : person_->client_windows())
            if (person_->text_property(w, "_NET_WM_NAME").rfind("Tolvane,", 0) == 0) return w;
          return 0;
        },
        std::chrono::seconds(30));
  }
  xcb_window_t window_of_skin(const std::string& skin,
                              std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    return tolvane_test::XPerson::wait_for(
        [&]() -> xcb_window_t {
          for (xcb_window_t w : person_->client_windows())
            if (person_->text_property(w, "WM_WINDOW_ROLE") == skin) return w;
          return 0;
        },
        limit);
  }

  // Where the kit lays out a control of a skin of the program folder, in
  // the window's client coordinates; with `tab` (a TabLayout's name), on the
  // page of it that holds the control; `as_shown` changes the tree as the
  // window does before it is shown.
  dk::Rect control_rect(const std::string& skin, const std::string& name, const std::string& tab = {},
                        const std::function<void(platform::kit::PaintManager&)>& as_shown = {}) {
    platform::kit::set_skin_folder(root_ / "app" / "skin" / "blue");
    platform::kit::PaintManager pm;
    platform::kit::SkinBuilder builder;
    auto tree = builder.build(skin, nullptr, &pm);
    if (!tree) return {};
    pm.attach(std::move(tree));
    pm.set_client_size(pm.init_size());
    if (as_shown) as_shown(pm);
    auto* pages = pm.find<platform::kit::TabLayout>(tab);
    for (int page = 0; page < 16; ++page) {
      if (pages != nullptr && !pages->select_item(page)) break;
      pm.update_layout();
      auto* c = pm.find_control(name);
      if (c == nullptr) return {};
      if (!c->rect().empty() && c->visible_in_tree()) return c->rect();
      if (pages == nullptr) break;
    }
    return {};
  }

  // Clicks the login window's guest button until the main window comes;
  // false when it never does.
  bool EnterAsGuest(const std::string& run) {
    const xcb_window_t login = window_of_skin("login.xml");
    if (login == 0 || !WaitJournal(run, "window-shown: [login.xml]")) return false;
    const dk::Rect guest = control_rect("login.xml", "SettingBtn");
    auto g = person_->geometry(login);
    if (guest.empty() || !g) return false;
    for (int tries = 0; tries < 20; ++tries) {  // the quotes let it enter once they are in
      person_->click(g->x + guest.center().x, g->y + guest.center().y);
      if (WaitJournal(run, "window-shown: Tolvane", "window-shown: [login.xml]", std::chrono::seconds(3)))
        return true;
    }
    return false;
  }

  tolvane_test::PrivateXvfb xvfb_;
  std::unique_ptr<tolvane_test::XPerson> person_;
};

}  // namespace tolvane::testing
