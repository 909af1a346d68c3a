// Kit windows on the headless desktop: skins, injected input, queued
// notifications, deferred destruction, pop-up and menu bases, timers,
// browser panes and the scripted run.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/desktop/desktop.h"
#include "platform/desktop/display_backend.h"
#include "platform/desktop/text_input.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/combo.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/edit.h"
#include "platform/kit/kit_window.h"
#include "platform/kit/label.h"
#include "platform/kit/menu_window.h"
#include "platform/kit/option.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/popup_window.h"
#include "platform/kit/progress.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/skin_folder.h"
#include "platform/kit/tooltip_window.h"
#include "test_support.h"

namespace platform::kit {
namespace {

namespace dk = platform::desktop;

// A kit window whose skin file each test picks through skin. It logs every notification as
// "type:sender", runs the optional on hook after logging, and records the id of each WM_TIMER it
// receives.
class TestWindow : public KitWindow, public NotifyHandler {
 public:
  std::string window_class_name() const override { return "KitTestWnd"; }
  void notify(Notification& n) override {
    log.push_back(n.type + ":" + (n.sender != nullptr ? n.sender->name() : std::string()));
    if (on) on(n);
  }
  dk::LResult on_message(const dk::Message& msg) override {
    // The skin loads while the window is being created, and the window subscribes to its own paint
    // manager, so the windowinit from that load gets logged. WM_CREATE returns 0 here without
    // reaching KitWindow::on_message.
    if (msg.id == dk::WM_CREATE) {
      load_skin(skin);
      paint_manager().add_notifier(this);
      return 0;
    }
    // Timer ids are noted before the base class handles the message, so both kit timers and the
    // window's own timers pass through here.
    if (msg.id == dk::WM_TIMER) own_ticks.push_back(static_cast<std::uint32_t>(msg.wparam));
    return KitWindow::on_message(msg);
  }
  std::string skin = "test_window.xml";
  std::vector<std::string> log;
  std::vector<std::uint32_t> own_ticks;
  std::function<void(Notification&)> on;
};

class KitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns off echoing of journal lines; the journal is still kept, and the tests search it.
    dk::set_journal_echo(false);
    set_skin_folder(kit_test::test_skins());
  }
  void TearDown() override {
    // Handle 0 means no window was created, or it is already gone, so there is nothing to destroy.
    if (window.hwnd() != 0) dk::destroy_window(window.hwnd());
    // Pumping delivers whatever was posted or deferred, destruction included, before the next test
    // starts.
    dk::pump();
    dk::set_timer_clock(nullptr);  // a test that stopped early leaves no manual clock
  }
  dk::Hwnd open() {
    // Asks for a zero-size pop-up at (100, 100); the skin then gives it its size, 300 by 200 in
    // the first test.
    dk::Hwnd h = window.create(0, "测试", dk::WS_POPUP, 0, dk::Rect::from_size(100, 100, 0, 0));
    // The pump lets WM_CREATE's work and any queued notifications settle before a test looks.
    dk::pump();
    return h;
  }
  TestWindow window;
};

TEST_F(KitWindowTest, WindowFromSkinIsClickedByControlNameThroughInjectedInput) {
  dk::Hwnd h = open();
  ASSERT_NE(h, 0u);
  EXPECT_EQ(dk::window_rect(h), dk::Rect::from_size(100, 100, 300, 200)) << "the skin sizes the window";
  EXPECT_EQ(dk::window_skin(h), "test_window.xml");
  // At this point only the init notification from loading the skin has been logged.
  EXPECT_EQ(window.log, (std::vector<std::string>{"windowinit:root"}));
  dk::ControlHooks* hooks = dk::control_hooks();
  ASSERT_NE(hooks, nullptr);
  // Skin windows are found by the name of the skin file they were built from; a name no window
  // uses gives 0.
  EXPECT_EQ(hooks->find_skin_window("test_window.xml"), h);
  EXPECT_EQ(hooks->find_skin_window("login.xml"), 0u);

  // click_control returns true once it accepts the click; the click notification arrives only
  // after the pump below.
  EXPECT_TRUE(hooks->click_control(h, "closebtn"));
  EXPECT_FALSE(hooks->click_control(h, "nobody"));
  window.paint_manager().find_control("floater")->set_visible(false);
  EXPECT_FALSE(hooks->click_control(h, "floater")) << "hidden controls can't be clicked";
  dk::pump();
  EXPECT_EQ(window.log.back(), "click:closebtn");

  // The typed text reaches the edit only after the pump, and of it only ab中文 is kept.
  EXPECT_TRUE(hooks->type_into_control(h, "edit", "ab中文xyz"));
  dk::pump();
  EXPECT_EQ(window.paint_manager().find<Edit>("edit")->text(), "ab中文");

  auto lines = hooks->dump_controls(h);
  // Matches substrings across all dump lines, so an entry may carry indentation before it or extra
  // state after it.
  auto has = [&](const std::string& part) {
    for (auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  };
  // Each line reads class, name, quoted text, visibility and enabled state, then any state of its
  // own such as selected; the two leading spaces place closebtn one level below the root.
  EXPECT_TRUE(has("  ButtonUI closebtn \"X\" visible enabled"));
  EXPECT_TRUE(has("OptionUI opt_a \"A\" visible enabled selected"));
  EXPECT_TRUE(has("ButtonUI floater \"\" hidden enabled"));
}

TEST_F(KitWindowTest, TheControlThatTakesTypingTellsItsCaretAndTakesWhatTheInputMethodCommits) {
  window.skin = "keyboard.xml";
  dk::Hwnd h = open();
  ASSERT_NE(h, 0u);
  // The window is shown and focused so it can hold a caret; the last step shows that a hidden
  // window has none.
  dk::show_window(h, dk::ShowCommand::show_normal);
  dk::set_focus(h);
  dk::pump();
  PaintManager& pm = window.paint_manager();
  auto* account = pm.find<Edit>("account");
  auto* rich = pm.find<RichEdit>("rich");
  ASSERT_TRUE(account != nullptr && rich != nullptr);
  // click injects a real press at the control's centre and pumps, so focus moves as it would for a
  // person.
  auto click = [&](std::string_view name) {
    dk::inject_click(h, pm.find_control(name)->rect().center());
    dk::pump();
  };
  auto commit = [&](std::string text) {
    // Posts a composition message flagged as a result string, with the text as its payload; this
    // is how committed input-method text reaches the window.
    dk::post(h, dk::WM_IME_COMPOSITION, 0, dk::GCS_RESULTSTR, dk::Payload::from_text(std::move(text)));
    dk::pump();
  };

  click("account");
  ASSERT_EQ(pm.focus(), account);
  // text_caret reports the rectangle the window gave as the input-method spot, and tests false
  // when no control takes typing.
  EXPECT_EQ(dk::text_caret(h), account->caret_rect());
  const int before = account->caret_rect().left;
  // The limit is set before any commit, so 你好 fits, and of 世界 only 世 still has room.
  account->set_max_char(6);
  commit("你好");
  EXPECT_EQ(account->text(), "你好");
  EXPECT_GT(account->caret_rect().left, before);
  EXPECT_EQ(dk::text_caret(h), account->caret_rect()) << "the spot follows the caret";
  commit("世界");
  EXPECT_EQ(account->text(), "你好世") << "maxchar holds for committed text (6 GBK bytes)";
  // Home moves the caret without changing the text, and the spot follows it.
  dk::inject_key(h, dk::VK_HOME);
  dk::pump();
  EXPECT_EQ(dk::text_caret(h), account->caret_rect()) << "a key that moves the caret moves the spot";

  click("pwd");
  EXPECT_FALSE(dk::text_caret(h)) << "a password never goes to the input method";
  // The committed text is dropped instead of being typed into the password.
  commit("密码");
  EXPECT_EQ(pm.find<Edit>("pwd")->text(), "");

  click("rich");
  EXPECT_EQ(dk::text_caret(h), rich->caret_rect());
  // A committed \r splits the rich edit's text into two lines.
  commit("第一\r第二");
  EXPECT_EQ(rich->text(), "第一\r第二") << "a rich edit that takes returns takes the line break";
  EXPECT_EQ(dk::text_caret(h), rich->caret_rect());
  EXPECT_GT(rich->caret_rect().top, rich->text_area().top + 4) << "on the second line";

  // Clicking a button takes focus from the edits, so no caret is offered.
  click("reg");
  EXPECT_FALSE(dk::text_caret(h)) << "a button takes no typing";
  click("account");
  EXPECT_TRUE(dk::text_caret(h));
  dk::show_window(h, dk::ShowCommand::hide);
  dk::pump();
  EXPECT_FALSE(dk::text_caret(h)) << "a hidden window has no caret";
}

TEST_F(KitWindowTest, ScriptedRunClicksByControlName) {
  dk::Hwnd h = open();
  ASSERT_NE(h, 0u);
  // Each script line reads "click <skin file> <control name>"; the first selects opt_b, and the
  // second names no control.
  ASSERT_TRUE(dk::start_script_text("click test_window.xml opt_b\nclick test_window.xml nobody\n"));
  // run drives the script to its end and returns its exit code; the failing line makes it 3, while
  // the earlier click still stands.
  int code = dk::run();
  EXPECT_EQ(code, 3) << "the second line names no control";
  EXPECT_TRUE(window.paint_manager().find<Option>("opt_b")->selected());
  // The journal names the failing line by its number in the script.
  EXPECT_TRUE(dk::find_journal("script: FAILED line 2"));
}

TEST_F(KitWindowTest, QueuedNotificationArrivesAfterTheHandlerReturns) {
  open();
  // On the click, the handler queues a second notification (last argument true) and then logs its
  // own end; the expected order shows the queued one is not delivered inside the handler.
  window.on = [&](Notification& n) {
    if (n.type == "click") {
      window.paint_manager().send_notify(n.sender, "menu_Exit", 0, 0, true);
      window.log.push_back("handler-end");
    }
  };
  dk::control_hooks()->click_control(window.hwnd(), "closebtn");
  dk::pump();
  // Earlier entries such as windowinit come first, so only the last three are compared.
  ASSERT_GE(window.log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(window.log.end() - 3, window.log.end()),
            (std::vector<std::string>{"click:closebtn", "handler-end", "menu_Exit:closebtn"}));
}

// A combo whose destructor sets the flag it was given, so a test can see when the control is
// actually freed.
class Doomed : public Combo {
 public:
  explicit Doomed(bool* gone) : gone_(gone) {}
  ~Doomed() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST_F(KitWindowTest, ControlRemovedByItsOwnNotificationFromCodeDiesOnALaterTurn) {
  open();
  bool gone = false;
  auto* box = window.paint_manager().find_control("box")->as_container();
  // add returns the control the box now owns; the cast returns it to the type just made.
  auto* combo = static_cast<Doomed*>(box->add(std::make_unique<Doomed>(&gone)));
  // One item gives select_item(0) something to select.
  combo->add_new<ListLabelElement>()->set_text("x");
  window.on = [&](Notification& n) {
    // The handler removes the very control that sent the notification.
    if (n.type == "itemselect") box->remove(n.sender);
  };
  EXPECT_TRUE(combo->select_item(0));  // raised from code, outside any message
  // While its own notification is being delivered, the sender is removed but not yet destroyed.
  EXPECT_FALSE(gone);
  // Destruction waits for a later turn of the message loop.
  dk::pump();
  EXPECT_TRUE(gone);
}

class CountingControl : public Control {
 public:
  // Records each timer id the paint manager delivers to this control.
  void on_timer(std::uint32_t id) override { ticks.push_back(id); }
  std::vector<std::uint32_t> ticks;
};

TEST_F(KitWindowTest, KitTimersNeverCollideWithTheWindowsOwnIds) {
  // A manual clock starting at 1000 lets the test decide when timers are due.
  auto clock = std::make_shared<dk::ManualClock>(1000);
  dk::set_timer_clock(clock);
  open();
  auto* box = window.paint_manager().find_control("box")->as_container();
  auto* counting = static_cast<CountingControl*>(box->add(std::make_unique<CountingControl>()));
  // The control's kit timer and the window's own timer both use id 1 with a period of 10.
  ASSERT_TRUE(window.paint_manager().set_timer(counting, 1, 10));
  ASSERT_TRUE(dk::set_timer(window.hwnd(), 1, 10));
  // Advancing by 15 makes each one due once.
  clock->advance(15);
  dk::pump();
  // The control sees its own id 1, and the window's handler sees 1 for its own timer, so the two
  // ids never mix.
  EXPECT_EQ(counting->ticks, (std::vector<std::uint32_t>{1}));
  ASSERT_FALSE(window.own_ticks.empty());
  EXPECT_EQ(window.own_ticks.front(), 1u);
  // Removes the control while its kit timer is still set, then lets another period pass and pumps.
  box->remove(counting);
  clock->advance(15);
  dk::pump();
  // The window timer and the manual clock are undone here; TearDown also resets the clock.
  dk::kill_timer(window.hwnd(), 1);
  dk::set_timer_clock(nullptr);
}

// A button's tooltip "浮动": after the pointer rests on it, gone
// on leaving it, on a press and when the window hides; nothing journaled.
TEST_F(KitWindowTest, TooltipShowsAfterThePointerRestsAndGoesOnLeavePressOrHide) {
  auto clock = std::make_shared<dk::ManualClock>(1000);
  dk::set_timer_clock(clock);
  dk::Hwnd h = open();
  // The window is shown without activation so pointer moves are tracked, and laid out so control
  // rects are set before their centres are read.
  dk::show_window(h, dk::ShowCommand::show_no_activate);
  window.paint_manager().update_layout();
  Control* button = window.paint_manager().find_control("closebtn");
  button->set_tooltip("浮动");
  const dk::Point on = button->rect().center();
  const dk::Point off = window.paint_manager().find_control("caption_label")->rect().center();
  // Journal lines written from here on are checked for the tooltip text at the end.
  const std::size_t mark = dk::journal_mark();
  // rest moves the pointer, pumps, advances the clock by ms, and pumps again so any timer now due
  // fires.
  const auto rest = [&](dk::Point p, int ms) {
    dk::inject_mouse(h, dk::WM_MOUSEMOVE, p);
    dk::pump();
    clock->advance(ms);
    dk::pump();
  };
  // shown() is true while the tooltip handle TooltipWindow reports is a live window.
  const auto shown = [] { return dk::is_window(TooltipWindow::shown()); };

  // 100 short of the delay, so no tooltip yet.
  rest(on, kTooltipDelayMs - 100);
  EXPECT_FALSE(shown());
  // A one-pixel move on the same control restarts the wait, so another delay minus 100 still shows
  // nothing.
  rest({on.x + 1, on.y}, kTooltipDelayMs - 100);
  EXPECT_FALSE(shown()) << "moving on the control waits again";
  // 100 more completes a full delay since the last move, and the tooltip appears.
  clock->advance(100);
  dk::pump();
  ASSERT_TRUE(shown());
  const dk::Hwnd tip = TooltipWindow::shown();
  EXPECT_EQ(dk::window_title(tip), "浮动");
  EXPECT_TRUE(dk::is_visible(tip));
  // The pointer point is converted to screen coordinates because the tooltip is its own top-level
  // window.
  const dk::Point screen = dk::client_to_screen(h, {on.x + 1, on.y});
  EXPECT_GT(dk::window_rect(tip).top, screen.y) << "below the pointer";

  rest(off, kTooltipDelayMs);  // the label has no tooltip
  // Resting for a full delay on a control without a tooltip closes the tip, and its old handle is
  // no longer a window.
  EXPECT_FALSE(shown());
  EXPECT_FALSE(dk::is_window(tip));

  rest(on, kTooltipDelayMs);
  ASSERT_TRUE(shown());
  // The press comes while the tip is up and hides it at once.
  dk::inject_mouse(h, dk::WM_LBUTTONDOWN, on);
  dk::pump();
  EXPECT_FALSE(shown()) << "a press hides it";
  dk::inject_mouse(h, dk::WM_LBUTTONUP, on);
  // Waiting a full delay after the release, without moving, shows nothing.
  clock->advance(kTooltipDelayMs);
  dk::pump();
  EXPECT_FALSE(shown()) << "only a resting pointer shows it again";

  // A one-pixel move starts the wait again, and the tip comes back.
  rest({on.x, on.y + 1}, kTooltipDelayMs);
  ASSERT_TRUE(shown());
  dk::show_window(h, dk::ShowCommand::hide);
  dk::pump();
  EXPECT_FALSE(shown()) << "hiding the window hides it";

  for (const std::string& line : dk::journal_lines(mark)) {
    EXPECT_EQ(line.find("浮动"), std::string::npos) << "the tooltip journals nothing: " << line;
  }
}

TEST_F(KitWindowTest, ALongTooltipIsDrawnOnTheLinesItWasSizedFor) {
  // The long text is shown at (100, 100) without any owner window.
  const dk::Hwnd tip = TooltipWindow::show(
      "注意：设定提醒价位比当前高，那么如果未来价格超过当前设定提醒价格则为上涨提醒，反之为下跌提醒！",
      {100, 100});
  ASSERT_NE(tip, 0u);
  PaintManager* pm = find_paint_manager(tip);
  ASSERT_NE(pm, nullptr);
  // Layout runs first so the text control's rect is known before rendering.
  pm->update_layout();
  dk::PixelBuffer px;
  ASSERT_TRUE(render_pixels(*pm, px));
  const Rect text = pm->find_control("tooltip_text")->rect();
  int bands = 0, right = 0;
  bool before = false;
  // Scans each pixel row across the text control's height, counting bands of rows that have ink.
  for (int y = text.top; y < text.bottom; ++y) {
    bool ink = false;
    for (int x = 0; x < px.width; ++x) {
      std::uint32_t v;
      // Reads one 32-bit pixel from row y: four bytes per pixel, with rows stride bytes apart.
      std::memcpy(&v, px.data.data() + static_cast<std::size_t>(y) * px.stride + x * 4, 4);
      // A pixel counts as ink when its lowest byte is below 0x80; the two outermost columns on
      // each side are skipped, so the window's border doesn't count.
      if ((v & 0xFF) < 0x80 && x > 1 && x < px.width - 2) {
        ink = true;
        right = std::max(right, x);
      }
    }
    // A band starts at each inked row that follows a row without ink, so two bands mean at least
    // two lines of text.
    bands += ink && !before;
    before = ink;
  }
  EXPECT_GE(bands, 2) << "wrapped, not cut on one line";
  // No ink lies right of the text control, so the wrapped lines fit the width they were sized for.
  EXPECT_LT(right, text.right + 1);
  TooltipWindow::hide();
  dk::pump();
}

TEST_F(KitWindowTest, BrowserPaneNavigatesOnTheUiThreadOnly) {
  open();
  auto* box = window.paint_manager().find_control("box")->as_container();
  auto* pane = static_cast<BrowserPane*>(box->add(std::make_unique<BrowserPane>()));
  // The pane's name appears in the journal lines checked below.
  pane->set_name("FastNews");
  std::size_t mark = dk::journal_mark();
  // A backslash in a local path becomes a forward slash in the stored address.
  EXPECT_TRUE(pane->navigate("/app/info\\fastnews.html"));
  EXPECT_EQ(pane->address(), "/app/info/fastnews.html");
  EXPECT_TRUE(pane->remote_content()) << "generated pages under info/ are remote content";
  EXPECT_TRUE(dk::find_journal("navigate: FastNews /app/info/fastnews.html", mark));
  EXPECT_TRUE(pane->navigate("/app/skin/local.html"));
  EXPECT_FALSE(pane->remote_content());
  EXPECT_TRUE(pane->navigate("https://example.org/ad"));
  EXPECT_TRUE(pane->remote_content());
  mark = dk::journal_mark();
  // Refused: a javascript: address, an address with no host, one with a line break, one with a
  // control character, and a file URL with a trailing carriage return; each returns false.
  for (const char* refused : {"javascript:alert(1)", "http://", "https://example.org/a\nb",
                              "/app/info/a\x01.html", "file:///app/info/a.html\r"}) {
    EXPECT_FALSE(pane->navigate(refused)) << refused;
  }
  // A refused address leaves the last accepted one in place.
  EXPECT_EQ(pane->address(), "https://example.org/ad");
  // The journal writes the refused newline escaped as \x0A rather than breaking the line.
  EXPECT_TRUE(dk::find_journal("navigate-refused: FastNews https://example.org/a\\x0Ab", mark));
  // A file URL is stored as its plain path.
  EXPECT_TRUE(pane->navigate("file:///app/info/b.html"));
  EXPECT_EQ(pane->address(), "/app/info/b.html");

  bool direct = true;
  bool posted = false;
  // From another thread, navigate refuses with false, while post_navigate finds the pane by window
  // and name and hands the address to the UI thread.
  std::thread worker([&] {
    direct = pane->navigate("https://example.org/from-worker");
    posted = BrowserPane::post_navigate(window.hwnd(), "FastNews", "https://example.org/posted");
  });
  worker.join();
  EXPECT_FALSE(direct);
  EXPECT_TRUE(posted);
  // The posted navigation takes effect only when the UI thread pumps.
  dk::pump();
  EXPECT_EQ(pane->address(), "https://example.org/posted");

  // Without a browser, navigation is refused.
  pane->set_has_browser(false);
  EXPECT_FALSE(pane->navigate("https://example.org/none"));
}

TEST_F(KitWindowTest, MissingSkinGivesAnEmptyWindowAndSaysWhy) {
  window.skin = "absent.xml";
  std::size_t mark = dk::journal_mark();
  // The window is still created even though its skin is missing.
  ASSERT_NE(open(), 0u);
  EXPECT_EQ(window.paint_manager().root(), nullptr);
  EXPECT_NE(window.skin_error().find("absent.xml"), std::string::npos);
  EXPECT_TRUE(dk::find_journal("skin-error:", mark));
}

TEST_F(KitWindowTest, SkinTextCarriedByTheProgramBuildsANamedWindowWithAProgressBar) {
  // The skin file name is left empty, so the window's skin comes from the text loaded below.
  window.skin = "";
  ASSERT_NE(open(), 0u);
  const char* xml =
      "<Window size=\"240,90\"><VerticalLayout name=\"root\">"
      "<Progress name=\"1003\" min=\"0\" max=\"200\" value=\"50\"/><Button name=\"1008\" text=\"升级\"/>"
      "</VerticalLayout></Window>";
  // load_skin_text returns null on failure; its first argument is the name the window is
  // registered under, as if the skin had come from that file.
  ASSERT_NE(window.load_skin_text("updater_main.xml", xml), nullptr) << window.skin_error();
  EXPECT_EQ(dk::window_skin(window.hwnd()), "updater_main.xml");
  EXPECT_EQ(dk::control_hooks()->find_skin_window("updater_main.xml"), window.hwnd());
  // The Window element's size attribute sets the window's width to 240.
  EXPECT_EQ(dk::window_rect(window.hwnd()).width(), 240);

  auto* bar = window.paint_manager().find<Progress>("1003");
  ASSERT_NE(bar, nullptr);
  // 50 within 0..200 is a quarter of the range.
  EXPECT_DOUBLE_EQ(bar->fraction(), 0.25);
  // 500 lies above the maximum, so it is clamped to 200.
  bar->set_value(500);
  EXPECT_EQ(bar->value(), 200) << "kept inside the range";
  // Narrowing the range to 0..0 pulls the value from 200 down to 0.
  bar->set_range(0, 0);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_DOUBLE_EQ(bar->fraction(), 0.0) << "an empty range is an empty bar";
  bar->set_range(-10, 10);
  bar->set_value(5);
  const auto lines = dk::control_hooks()->dump_controls(window.hwnd());
  // Three lines: the root layout and its two children.
  ASSERT_EQ(lines.size(), 3u);
  // A progress line ends with its value and range, written as "<value> of <min>..<max>".
  EXPECT_EQ(lines[1], "  ProgressUI 1003 \"\" visible enabled 5 of -10..10");

  std::size_t mark = dk::journal_mark();
  // Unfinished XML fails, and the error names "(text)" as its source.
  EXPECT_EQ(window.load_skin_text("broken.xml", "<Window><Button"), nullptr);
  EXPECT_NE(window.skin_error().find("(text)"), std::string::npos);
  EXPECT_TRUE(dk::find_journal("skin-error:", mark));
}

// A pop-up built from test_window.xml that reports through a flag when it has been destroyed.
class TestPopup : public PopupWindow {
 public:
  explicit TestPopup(bool* gone) : gone_(gone) {}
  ~TestPopup() override { *gone_ = true; }
  std::string skin_file() const override { return "test_window.xml"; }
  // Runs after the skin has loaded, so finding closebtn shows the controls exist by then.
  void init_window() override { init_ran = paint_manager().find_control("closebtn") != nullptr; }
  bool init_ran = false;

 private:
  bool* gone_;
};

TEST_F(KitWindowTest, PopupIsBorderlessDragsByCaptionAndDiesAfterItsFinalMessage) {
  bool gone = false;
  // Allocated with new and never deleted here; the gone flag shows the object is destroyed once
  // its window closes.
  auto* popup = new TestPopup(&gone);
  // WS_CAPTION and a 10 by 10 size are requested, but the pop-up drops the caption and takes its
  // size from the skin.
  dk::Hwnd h = popup->create(0, "", dk::WS_POPUP | dk::WS_CAPTION | dk::WS_VISIBLE, dk::WS_EX_TOPMOST,
                             dk::Rect::from_size(200, 150, 10, 10));
  ASSERT_NE(h, 0u);
  dk::pump();
  EXPECT_TRUE(popup->init_ran);
  // The pop-up's window class is MenuWnd, not a class of its own.
  EXPECT_EQ(dk::window_class_name(h), "MenuWnd");
  EXPECT_EQ(dk::window_style(h) & dk::WS_CAPTION, 0u);
  EXPECT_EQ(dk::client_rect(h), (dk::Rect{0, 0, 300, 200}));
  auto region = dk::window_region(h);
  ASSERT_TRUE(region);
  // The region is one pixel larger than the client area each way, with 5 by 5 rounded corners.
  EXPECT_EQ(region->rect, (dk::Rect{0, 0, 301, 201}));
  EXPECT_EQ(region->corner, (dk::Size{5, 5}));

  // hit runs the window's hit test at a client point, converted to the screen coordinates the
  // message carries.
  auto hit = [&](int x, int y) {
    dk::Point s = dk::client_to_screen(h, dk::Point{x, y});
    return dk::send(h, dk::WM_NCHITTEST, 0, dk::make_point_lparam(s.x, s.y)).value;
  };
  EXPECT_EQ(hit(5, 5), dk::HTCAPTION) << "label in the caption band";
  EXPECT_EQ(hit(255, 5), dk::HTCAPTION) << "only buttons are exempt in a pop-up";
  EXPECT_EQ(hit(285, 5), dk::HTCLIENT) << "button";
  EXPECT_EQ(hit(5, 50), dk::HTCLIENT) << "below the band";
  // WM_NCACTIVATE answers 1 for wparam 0 and 0 for wparam 1.
  EXPECT_EQ(dk::send(h, dk::WM_NCACTIVATE, 0).value, 1);
  EXPECT_EQ(dk::send(h, dk::WM_NCACTIVATE, 1).value, 0);

  // close returns true once the close has been posted.
  ASSERT_TRUE(popup->close());
  EXPECT_FALSE(gone) << "close only posts";
  // The final message arrives during the pump, and the object goes along with its window.
  dk::pump();
  EXPECT_TRUE(gone);
  EXPECT_FALSE(dk::is_window(h));
}

class TestMenu : public MenuWindowBase {
 public:
  explicit TestMenu(bool* gone) : gone_(gone) {}
  ~TestMenu() override { *gone_ = true; }
  std::string skin_file() const override { return "menu.xml"; }

 private:
  bool* gone_;
};

TEST_F(KitWindowTest, MenuStaysInsideTheWorkAreaAndClosesOnEscapeOrFocusLoss) {
  dk::Hwnd owner = open();
  dk::Rect work = dk::work_area(0);
  bool gone = false;
  auto* menu = new TestMenu(&gone);
  // Asks for a menu 20 from the right and 10 from the bottom of the work area; at 120 by 90 it
  // would overflow both edges.
  dk::Hwnd h = menu->open(owner, dk::Point{work.right - 20, work.bottom - 10});
  ASSERT_NE(h, 0u);
  dk::pump();
  // The menu is moved left and up until it sits flush with the work area's right and bottom edges.
  EXPECT_EQ(dk::window_rect(h), dk::Rect::from_size(work.right - 120, work.bottom - 90, 120, 90));
  // The wheel message is handled and answers 0, and a hit inside the menu is client area, not a
  // caption.
  EXPECT_EQ(dk::send(h, dk::WM_MOUSEWHEEL, 120 << 16, 0).value, 0);
  EXPECT_EQ(dk::send(h, dk::WM_NCHITTEST, 0, dk::make_point_lparam(work.right - 100, work.bottom - 80)).value,
            dk::HTCLIENT);
  // Escape closes the menu and frees its object.
  dk::inject_key(h, dk::VK_ESCAPE);
  dk::pump();
  EXPECT_TRUE(gone);

  bool gone2 = false;
  auto* menu2 = new TestMenu(&gone2);
  dk::Hwnd h2 = menu2->open(owner, dk::Point{10, 10});
  ASSERT_NE(h2, 0u);
  dk::pump();
  // A menu that fits stays where it was asked to go.
  EXPECT_EQ(dk::window_rect(h2), dk::Rect::from_size(10, 10, 120, 90));
  // Moving focus back to the owner also closes the menu.
  dk::set_focus(owner);
  dk::pump();
  EXPECT_TRUE(gone2);
}

TEST_F(KitWindowTest, TypedLookupByWindowAndName) {
  dk::Hwnd h = open();
  ASSERT_NE(h, 0u);
  // The free find looks up a control by window handle and name; given a type, it also requires
  // that kind of control.
  EXPECT_EQ(find<Edit>(h, "edit"), window.paint_manager().find_control("edit"));
  EXPECT_EQ(find(h, "closebtn"), window.paint_manager().find_control("closebtn"));
  EXPECT_EQ(find<Edit>(h, "closebtn"), nullptr) << "a control of another kind";
  EXPECT_EQ(find(h, "nobody"), nullptr);
  EXPECT_EQ(find(0, "edit"), nullptr);
  // missing_controls returns, in the order given, the names it could not find; for handle 0, every
  // name is missing.
  EXPECT_EQ(missing_controls(h, {"edit", "nobody", "closebtn", "gone"}),
            (std::vector<std::string>{"nobody", "gone"}));
  EXPECT_EQ(missing_controls(0, {"edit"}), (std::vector<std::string>{"edit"}));
}

TEST_F(KitWindowTest, DestroyingTheObjectDestroysItsWindow) {
  dk::Hwnd h = 0;
  {
    // The window object lives only until the end of this block.
    TestWindow scoped;
    h = scoped.create(0, "", dk::WS_POPUP, 0, dk::Rect::from_size(0, 0, 10, 10));
    ASSERT_NE(h, 0u);
  }
  EXPECT_FALSE(dk::is_window(h));
  // Once destroyed, the handle is no longer tied to any paint manager.
  EXPECT_EQ(find_paint_manager(h), nullptr);
}

TEST(MenuPlacement, OnlyBottomAndRightEdgesAreCorrected) {
  const dk::Rect work{0, 0, 1920, 1040};
  const dk::Rect shifted{100, 50, 1000, 700};  // a work area that does not start at 0
  // Rects built with braces are left, top, right, bottom; from_size takes left, top, width,
  // height. Trace the second case: the right edge 2020 passes 1920, so x moves left by 100 to
  // 1800, and the bottom 1090 passes 1040, so y moves up by 50 to 950. A rect taller or wider than
  // the area goes to the area's top or left, and one starting above or left of it is left alone.
  struct Case {
    dk::Rect wanted, work, placed;
  } cases[] = {
      {dk::Rect::from_size(100, 100, 120, 90), work, dk::Rect::from_size(100, 100, 120, 90)},
      {dk::Rect::from_size(1900, 1000, 120, 90), work, dk::Rect::from_size(1800, 950, 120, 90)},
      {dk::Rect::from_size(100, 500, 120, 2000), work, dk::Rect::from_size(100, 0, 120, 2000)},
      {dk::Rect::from_size(1000, 10, 3000, 90), work, dk::Rect::from_size(0, 10, 3000, 90)},
      {dk::Rect::from_size(-50, -40, 120, 90), work, dk::Rect::from_size(-50, -40, 120, 90)},
      {dk::Rect::from_size(950, 680, 100, 800), shifted,
       dk::Rect::from_size(900, 50, 100, 800)},  // taller: area's top
      {dk::Rect::from_size(950, 60, 1000, 78), shifted,
       dk::Rect::from_size(100, 60, 1000, 78)},  // wider: area's left
  };
  for (const auto& c : cases) EXPECT_EQ(MenuWindowBase::place_in_work_area(c.wanted, c.work), c.placed);
}

}  // namespace
}  // namespace platform::kit

namespace platform::kit {
namespace {

// A display that records what it is asked to paint again.
struct RecordingDisplay : dk::DisplayBackend {
  // Every rectangle passed to invalidate, in the order of the calls.
  std::vector<dk::Rect> asked;
  void invalidate(dk::Hwnd, const dk::Rect& r) override { asked.push_back(r); }
};

class Repaints : public KitWindowTest {
 protected:
  void SetUp() override {
    KitWindowTest::SetUp();
    // The desktop owns the display through the unique_ptr, and the fixture keeps a raw pointer to
    // read the records.
    display = new RecordingDisplay;
    dk::set_display_backend(std::unique_ptr<dk::DisplayBackend>(display));
    open();
    // Layout runs and the records are then cleared, so only requests made after setup count.
    window.paint_manager().update_layout();
    display->asked.clear();
  }
  void TearDown() override {
    // The window is destroyed while the recorder is still installed, and only then is the display
    // removed.
    KitWindowTest::TearDown();
    dk::set_display_backend(nullptr);
  }
  Rect rect_of(const char* name) { return window.paint_manager().find_control(name)->rect(); }
  // What was asked since the last look, and forget it.
  std::vector<dk::Rect> asked() {
    std::vector<dk::Rect> out;
    // swap hands back the records and leaves the list empty.
    out.swap(display->asked);
    return out;
  }
  RecordingDisplay* display = nullptr;
};

TEST_F(Repaints, AChangePaintsOnlyTheControlsThatShowIt) {
  PaintManager& pm = window.paint_manager();
  auto* note = pm.find<Label>("note");
  note->set_text("1.10023");
  note->set_text_color(0xFF1F1490);
  note->set_font(2);
  // Text, colour and font each ask once for the label's own rect.
  EXPECT_EQ(asked(), (std::vector<dk::Rect>{rect_of("note"), rect_of("note"), rect_of("note")}));
  // Setting the same values again asks for nothing.
  note->set_text("1.10023");
  note->set_text_color(0xFF1F1490);
  EXPECT_TRUE(asked().empty()) << "nothing changed";

  pm.find<Option>("opt_b")->select(true);
  // Selecting opt_b repaints it, then opt_a, which loses its selection.
  EXPECT_EQ(asked(), (std::vector<dk::Rect>{rect_of("opt_b"), rect_of("opt_a")}));

  // The pointer: the control it leaves and the one it enters.
  dk::Point a = rect_of("closebtn").center(), b = rect_of("title_opt").center();
  dk::inject_mouse(window.hwnd(), dk::WM_MOUSEMOVE, a);
  dk::pump();
  // The requests from entering closebtn are discarded.
  asked();
  dk::inject_mouse(window.hwnd(), dk::WM_MOUSEMOVE, b);
  dk::pump();
  EXPECT_EQ(asked(), (std::vector<dk::Rect>{rect_of("closebtn"), rect_of("title_opt")}));
}

TEST_F(Repaints, HidingALayoutChildPaintsItsParentWhereTheOthersMove) {
  PaintManager& pm = window.paint_manager();
  // The rects are read before hiding, because hiding changes them.
  const Rect row = rect_of("rows"), box = rect_of("box");
  pm.find_control("rows")->set_visible(false);
  auto first = asked();
  ASSERT_FALSE(first.empty());
  // Hiding asks first for the hidden control's old rect.
  EXPECT_EQ(first.front(), row);
  EXPECT_EQ(first.back(), rect_of("root")) << "the parent lays out again";
  // After layout, box is asked for at both its old rect and its new one.
  pm.update_layout();
  auto moved = asked();
  EXPECT_NE(std::find(moved.begin(), moved.end(), box), moved.end()) << "the box's old place";
  EXPECT_NE(std::find(moved.begin(), moved.end(), rect_of("box")), moved.end()) << "and its new one";
}

}  // namespace
}  // namespace platform::kit
