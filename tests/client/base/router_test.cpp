// The router of a window: messages by id (and wParam), timers by id,
// notifications by type and control name, each id with several handlers.
#include "client/base/router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/journal.h"
#include "platform/kit/control.h"
#include "platform/kit/popup_window.h"

namespace tolvane {
namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;

// Window handle 1, lParam 0 and an empty payload; the tests vary only the id and the wParam.
dk::Message Msg(std::uint32_t id, dk::WParam w = 0) { return dk::Message{1, id, w, 0, {}}; }

// Handlers of one id run in the order they were added, and the first to return true ends the
// dispatch. With wParam 1 the first handler takes it; with 7 it declines and the filtered handler
// takes it; with 3 the filter is passed over and the last handler takes it.
TEST(Router, MessageHandlersRunInOrderUntilOneHandlesIt) {
  Router router;
  std::vector<std::string> calls;
  router.OnMessage(500, [&](const dk::Message& m) {
    calls.push_back("first " + std::to_string(m.wparam));
    return m.wparam == 1;
  });
  router.OnMessage(500, 7, [&](const dk::Message&) {
    calls.push_back("only 7");
    return true;
  });
  router.OnMessage(500, [&](const dk::Message&) {
    calls.push_back("last");
    return true;
  });

  EXPECT_TRUE(router.Message(Msg(500, 1)));
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  EXPECT_TRUE(router.Message(Msg(500, 7)));
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "only 7"}));
  calls.clear();
  EXPECT_TRUE(router.Message(Msg(500, 3)));  // the wParam filter skips "only 7"
  EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "last"}));
  // An id with no handlers at all is reported as not handled.
  EXPECT_FALSE(router.Message(Msg(501)));
}

TEST(Router, NoHandlerTakesTheMessage) {
  Router router;
  router.OnMessage(500, [](const dk::Message&) { return false; });
  router.OnMessage(500, 2, [](const dk::Message&) { return true; });
  router.OnMessage(500, Router::MessageHandler{});  // an empty handler is not registered
  // With wParam 1 the first handler declines and the filtered one does not match, so false; wParam
  // 2 reaches the filtered one.
  EXPECT_FALSE(router.Message(Msg(500, 1)));
  EXPECT_TRUE(router.Message(Msg(500, 2)));
}

// Timer handlers return nothing, so every handler of the id runs; Timer only reports whether the
// id had any.
TEST(Router, EveryHandlerOfATimerRuns) {
  Router router;
  std::vector<int> runs;
  router.OnTimer(3, [&] { runs.push_back(1); });
  router.OnTimer(3, [&] { runs.push_back(2); });
  router.OnTimer(5, [&] { runs.push_back(5); });
  EXPECT_TRUE(router.Timer(3));
  EXPECT_EQ(runs, (std::vector<int>{1, 2}));
  EXPECT_FALSE(router.Timer(4));
  EXPECT_TRUE(router.HasTimer(5));
  EXPECT_FALSE(router.HasTimer(4));
}

TEST(Router, AHandlerRegisteredDuringADispatchRunsFromTheNextOne) {
  Router router;
  int late = 0;
  // Each run of this handler adds another one. The first dispatch does not call the handler it
  // adds, so late stays 0; the second dispatch calls the one the first added.
  router.OnTimer(3, [&] { router.OnTimer(3, [&] { ++late; }); });
  router.Timer(3);
  EXPECT_EQ(late, 0);
  router.Timer(3);
  EXPECT_EQ(late, 1);  // the second dispatch ran one late handler (and added another)

  int added = 0;
  router.OnMessage(600, [&](const dk::Message&) {
    // Fifty handlers added while the same id is being dispatched: the dispatch still sees only the
    // single handler present when it began, so added stays 0.
    for (int i = 0; i < 50; ++i) router.OnMessage(600, [&](const dk::Message&) { return ++added, false; });
    return false;
  });
  EXPECT_FALSE(router.Message(Msg(600)));
  EXPECT_EQ(added, 0);
}

// Notify handlers match by type and sender name, and an empty name matches any sender, even none.
// The first Button_Ok handler declines, so the catch-all also runs and takes it, and the third
// handler is never reached.
TEST(Router, NotificationsByTypeAndControlName) {
  kit::Control ok, other, unnamed;
  ok.set_name("Button_Ok");
  other.set_name("Button_Del");
  Router router;
  std::vector<std::string> calls;
  router.OnNotify(kit::kNotifyClick, "Button_Ok", [&](kit::Notification&) {
    calls.push_back("ok");
    return false;  // lets the next one see it too
  });
  router.OnNotify(kit::kNotifyClick, "", [&](kit::Notification& n) {
    calls.push_back("any " + (n.sender != nullptr ? n.sender->name() : std::string("none")));
    return true;
  });
  router.OnNotify(kit::kNotifyClick, "Button_Ok", [&](kit::Notification&) {
    calls.push_back("never");
    return true;
  });

  kit::Notification n;
  // Notifications carry their type as text; the handlers added with kNotifyClick are expected to
  // match "click".
  n.type = "click";
  n.sender = &ok;
  EXPECT_TRUE(router.Notify(n));
  n.sender = &other;
  EXPECT_TRUE(router.Notify(n));
  n.sender = nullptr;
  EXPECT_TRUE(router.Notify(n));
  EXPECT_EQ(calls, (std::vector<std::string>{"ok", "any Button_Ok", "any Button_Del", "any none"}));

  n.type = "itemselect";
  n.sender = &ok;
  // No handler was added for itemselect, so nothing takes it, named sender or not.
  EXPECT_FALSE(router.Notify(n));
  n.sender = &unnamed;
  EXPECT_FALSE(router.Notify(n));
}

// A window of its own skin, which has a Button_Ok and nothing else.
class OkWindow : public kit::PopupWindow {
 protected:
  // This file name is the one the router's journal errors quote for the window.
  std::string skin_file() const override { return "router_ok.xml"; }
  std::string skin_text() const override {
    return "<Window size=\"120,60\"><VerticalLayout><Button name=\"Button_Ok\"/></VerticalLayout></Window>";
  }
};

// Watch checks each named handler against the watched window's controls. Names added before Watch
// are checked when it runs, names added afterwards at once; empty names and names marked
// kMadeAtRunTime are never checked.
TEST(Router, ControlsTheWatchedWindowLacksAreJournaledAsErrors) {
  Router router;
  const auto never = [](kit::Notification&) { return true; };
  router.OnNotify(kit::kNotifyClick, "Button_Ok", never);
  router.OnNotify(kit::kNotifyClick, "Button_Okk", never);  // misspelt before the window exists
  router.OnNotify(kit::kNotifyClick, "", never);
  router.OnNotify(kit::kNotifySetFocus, "p_Row", never, Router::ControlOrigin::kMadeAtRunTime);
  auto* window = new OkWindow;
  // A zero handle would mean the window was never made, and Watch would have nothing to check
  // against.
  ASSERT_NE(window->create(0, "", dk::WS_POPUP, 0), 0u);
  // Taken before Watch, so only the errors that Watch and the later registration produce are
  // searched.
  const std::size_t mark = dk::journal_mark();
  router.Watch(window->hwnd());
  EXPECT_TRUE(dk::find_journal("error: router_ok.xml: no control Button_Okk for the click handler", mark));
  router.OnNotify(kit::kNotifyItemSelect, "Combo_Gone", never);  // after: told at once
  EXPECT_TRUE(
      dk::find_journal("error: router_ok.xml: no control Combo_Gone for the itemselect handler", mark));
  // The trailing space keeps this from matching the line for Button_Okk, which does exist.
  EXPECT_FALSE(dk::find_journal("no control Button_Ok ", mark));
  EXPECT_FALSE(dk::find_journal("no control p_Row", mark)) << "made while the window runs";
  // Two spaces are what an error line for an empty control name would hold.
  EXPECT_FALSE(dk::find_journal("no control  ", mark)) << "any sender";
  dk::destroy_window(window->hwnd());
}

}  // namespace
}  // namespace tolvane
