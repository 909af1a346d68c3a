// The TradeTraing page: the interval, the cycle's timer, the preview and
// the copy-and-paste menu of the training text.
#include "client/popups/training_tab.h"
#include "client/popups/menu_wnd.h"
#include "client/popups/pop_important_timers.h"
#include "editors_fixture.h"
#include "platform/desktop/clipboard.h"

namespace tolvane::market {
namespace {

class TrainingTabTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    // Installed after the base SetUp, so the window's timers opened by the tests run on this
    // clock.
    clock = std::make_shared<dk::ManualClock>(1000);
    dk::set_timer_clock(clock);
    // The training line itself is another area's: count its ticks.
    instance.router().OnTimer(IDT_TRAINING_LINE, [this] { ++line_ticks; });
  }
  PopImportant& OpenTraining() {
    PopImportant& w = Open();
    // Switches to the training page.
    Click(w, "TradeTraing");
    return w;
  }
  void Start(PopImportant& w) {
    // The window must be shown again first, because OK hides it.
    dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
    Click(w, w.controls().ButtonTrain_Ok);
  }
  void Advance(std::int64_t ms) {
    clock->advance(ms);
    dk::pump();
  }
  void RightClick(PopImportant& w, const kit::Control* c) {
    // Updates the layout first, so rect() gives the control's current place.
    w.paint_manager().update_layout();
    ASSERT_TRUE(dk::inject_click(w.hwnd(), c->rect().center(), dk::MouseButton::right));
    dk::pump();
  }
  // Finds the menu by its skin file; gives 0 when no menu is open.
  static dk::Hwnd Menu() { return kit::find_skin_window("menu.xml"); }

  std::shared_ptr<dk::ManualClock> clock;
  int line_ticks = 0;
};

TEST_F(TrainingTabTest, OpeningThePageShowsTheModeAndTheInterval) {
  // Five minutes corresponds to entry 2 of the interval list, and entry 3 to ten minutes.
  model.TrainMinutes = 5;
  PopImportant& w = Open();
  // Mode 1 shows as Play selected and Stop cleared.
  w.records().TrainMode = 1;
  Click(w, "TradeTraing");
  // The page switch shows page 4.
  EXPECT_EQ(w.controls().Switch->current(), 4);
  EXPECT_TRUE(w.controls().Play->selected());
  EXPECT_FALSE(w.controls().Stop->selected());
  EXPECT_EQ(w.controls().TrainTimes->current_selection(), 2);
  w.controls().TrainTimes->select_item(3);
  EXPECT_EQ(w.records().TrainMinutes, 10);
}

TEST_F(TrainingTabTest, OkSplitsTheTextAndWithPlayArmsTheLineTimerAtTheIntervalOfThatMoment) {
  PopImportant& w = OpenTraining();
  const PopImportantControls& c = w.controls();
  PopImportantRecords& r = w.records();
  // Runs of empty lines are dropped when the text is split, while the copy keeps the raw text.
  c.TrainText->set_text("a\r\r\rb\rc");
  // Stop is the starting mode, so OK only stores the lines and arms nothing.
  ASSERT_TRUE(c.Stop->selected());
  Start(w);
  EXPECT_FALSE(dk::is_visible(w.hwnd()));
  EXPECT_EQ(r.TrainingLines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(r.TrainLineCount, 3);
  EXPECT_EQ(r.TrainTextCopy, "a\r\r\rb\rc");
  Advance(600000);
  EXPECT_EQ(line_ticks, 0) << "stopped: no cycle";

  Click(w, "TradeTraing");
  dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
  Click(w, "Play");
  EXPECT_EQ(r.TrainMode, 1);
  Advance(600000);
  EXPECT_EQ(line_ticks, 0) << "Play alone arms nothing";
  // Starting with Play resets the line index to 0 and arms the timer at the interval chosen then,
  // one minute here: no tick at 59 999 ms, one tick at 60 000 ms.
  r.TrainLineIndex = 2;
  Start(w);
  EXPECT_EQ(r.TrainLineIndex, 0);
  Advance(59999);
  EXPECT_EQ(line_ticks, 0);
  Advance(1);
  EXPECT_EQ(line_ticks, 1);

  // Another interval waits for the next start.
  c.TrainTimes->select_item(1);
  Advance(60000);
  EXPECT_EQ(line_ticks, 2);
  Start(w);
  Advance(179999);
  EXPECT_EQ(line_ticks, 2);
  Advance(1);
  EXPECT_EQ(line_ticks, 3);

  // Stop ends the cycle at once.
  Click(w, "TradeTraing");
  dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
  Click(w, "Stop");
  EXPECT_EQ(r.TrainMode, 2);
  // Stop has already killed the timer, so killing it again fails.
  EXPECT_FALSE(dk::kill_timer(w.hwnd(), IDT_TRAINING_LINE)) << "already killed";
  Advance(600000);
  EXPECT_EQ(line_ticks, 3);
}

TEST_F(TrainingTabTest, EachTickShowsAndSpeaksTheNextLineInTurn) {
  // The name lookup is null because only the speech link is used for training lines.
  PopImportantTimers timers(instance, {nullptr, [this] { return speech.id(); }});
  // OnTimer adds a handler rather than replacing one: the fixture's counter still counts, so 4 + 3
  // ticks make 7.
  instance.router().OnTimer(IDT_TRAINING_LINE, [&timers] { timers.OnTrainingLine(); });
  PopImportant& w = OpenTraining();
  // A 120-character line is cut to 100 before it is shown and spoken.
  const std::string long_line(120, 'x');
  w.controls().TrainText->set_text("a\rb\r" + long_line);
  Click(w, "Play");
  Start(w);
  // Four ticks go through the lines in turn and the fourth wraps back to "a".
  for (int minute = 0; minute < 4; ++minute) Advance(60000);
  const std::string cut(100, 'x');
  EXPECT_EQ(main.texts_of(WM_MAIN_COMMAND, command::kTrainingBalloon),
            (std::vector<std::string>{"a", "b", cut, "a"}));
  using Posted = ThreadRecorder::Posted;
  EXPECT_EQ(speech.posted(), (std::vector<Posted>{{TM_SPEECH_JOB, 1, 0, "a"},
                                                  {TM_SPEECH_JOB, 1, 1, "b"},
                                                  {TM_SPEECH_JOB, 1, 2, cut},
                                                  {TM_SPEECH_JOB, 1, 0, "a"}}));
  EXPECT_EQ(w.records().TrainingLines[2], cut) << "cut once, on the window's side";

  // A text without lines: the ticks say nothing.
  w.controls().TrainText->set_text("\r\r");
  // A text of only empty lines gives no lines; the ticks still come but add no balloon.
  Start(w);
  for (int minute = 0; minute < 3; ++minute) Advance(60000);
  EXPECT_EQ(main.texts_of(WM_MAIN_COMMAND, command::kTrainingBalloon).size(), 4u);
  EXPECT_EQ(line_ticks, 7);
}

TEST_F(TrainingTabTest, ThePreviewShowsAndSpeaksACopyOfTheTextAndWaitsForTheSpeechThread) {
  PopImportant& w = OpenTraining();
  const PopImportantControls& c = w.controls();
  c.TrainText->set_text("顺势而为\r严格止损");
  // The preview shows and speaks the whole text at once, with wparam 0 instead of the 1 the
  // cycle's lines carry, and locks the button behind its wait text.
  Click(w, c.ButtonTrain_Apply);
  EXPECT_TRUE(w.records().TrainPreviewActive);
  EXPECT_FALSE(c.ButtonTrain_Apply->enabled());
  EXPECT_EQ(c.ButtonTrain_Apply->text(), kPreviewWaitText);
  EXPECT_EQ(main.texts_of(WM_MAIN_COMMAND, command::kTrainingBalloon),
            (std::vector<std::string>{"顺势而为\r严格止损"}));
  using Posted = ThreadRecorder::Posted;
  EXPECT_EQ(speech.posted(), (std::vector<Posted>{{TM_SPEECH_JOB, 0, 0, "顺势而为\r严格止损"}}));

  // Still marked active when clicked (the button given back meanwhile).
  c.ButtonTrain_Apply->set_enabled(true);
  Click(w, c.ButtonTrain_Apply);
  EXPECT_FALSE(w.records().TrainPreviewActive);
  EXPECT_EQ(c.ButtonTrain_Apply->text(), kPreviewButtonText);
  EXPECT_EQ(speech.posted().size(), 1u);
}

TEST_F(TrainingTabTest, ARightClickInTheTextOpensItsMenuWhoseCommandsComeBackToTheText) {
  PopImportant& w = OpenTraining();
  kit::RichEdit* text = w.controls().TrainText;
  text->set_text("abc");
  // A right-click on another control opens no menu.
  RightClick(w, w.controls().TagPrice);
  EXPECT_EQ(Menu(), 0u) << "only the training text has the menu";
  // The tab is clicked again so the training page is the one shown before the text is
  // right-clicked.
  Click(w, "TradeTraing");

  RightClick(w, text);
  dk::Hwnd menu = Menu();
  ASSERT_NE(menu, 0u);
  ASSERT_TRUE(dk::window_region(menu).has_value());
  EXPECT_EQ(dk::window_region(menu)->corner, (dk::Size{3, 3}));
  // The menu opens with its top-left corner at the screen point of the click, the centre of the
  // text.
  const dk::Point at = dk::client_to_screen(w.hwnd(), text->rect().center());
  EXPECT_EQ(dk::window_rect(menu).left, at.x);
  EXPECT_EQ(dk::window_rect(menu).top, at.y);

  // Selects the characters from 1 to 2 of "abc", that is "b".
  text->set_selection(1, 2);
  std::size_t mark = dk::journal_mark();
  ASSERT_TRUE(kit::click_control(menu, "menu_Copy"));
  dk::pump();
  EXPECT_TRUE(dk::find_journal("clipboard: b", mark));
  EXPECT_FALSE(dk::is_window(menu));
  // Copy closes the menu and gives the focus back to the text.
  EXPECT_EQ(w.paint_manager().focus(), text);

  dk::set_clipboard_text("XY");
  RightClick(w, text);
  // The caret goes at the end of "abc", so the paste appends.
  text->set_selection(3, 3);
  ASSERT_TRUE(kit::click_control(Menu(), "menu_Paste"));
  dk::pump();
  EXPECT_EQ(text->text(), "abcXY");

  RightClick(w, text);
  menu = Menu();
  // Help only closes the menu and leaves the text unchanged.
  ASSERT_TRUE(kit::click_control(menu, "menu_Help"));
  dk::pump();
  EXPECT_FALSE(dk::is_window(menu));
  EXPECT_EQ(text->text(), "abcXY");
}

TEST_F(TrainingTabTest, TheMenusCopyTakesWhatTheMouseSelectedAndPasteGoesInAtTheCaret) {
  PopImportant& w = OpenTraining();
  kit::RichEdit* text = w.controls().TrainText;
  text->set_text("第一行\r第二行");
  w.paint_manager().update_layout();
  const kit::Rect area = text->text_area();
  // A drag over the first line from its start.
  dk::inject_mouse(w.hwnd(), dk::WM_LBUTTONDOWN, {area.left + 1, area.top + 4});
  dk::inject_mouse(w.hwnd(), dk::WM_MOUSEMOVE, {area.right - 4, area.top + 4});
  dk::inject_mouse(w.hwnd(), dk::WM_LBUTTONUP, {area.right - 4, area.top + 4});
  dk::pump();
  ASSERT_EQ(text->selected_text(), "第一行");
  RightClick(w, text);
  ASSERT_TRUE(kit::click_control(Menu(), "menu_Copy"));
  dk::pump();
  EXPECT_EQ(dk::clipboard_text(), "第一行");

  // A click puts the caret at the start of the second line; the paste goes there.
  w.paint_manager().update_layout();
  const kit::Rect caret = text->text_area();
  dk::inject_click(w.hwnd(), {caret.left + 1, caret.top + 20});
  dk::pump();
  // Caret 4 is right after "第一行" and its line break, so the caret counts characters, not bytes.
  ASSERT_EQ(text->caret(), 4u);
  RightClick(w, text);
  ASSERT_TRUE(kit::click_control(Menu(), "menu_Paste"));
  dk::pump();
  EXPECT_EQ(text->text(), "第一行\r第一行第二行");
}

TEST_F(TrainingTabTest, TheMenuStaysOnArrowKeysAndClosesOnEscapeOnFocusLossAndOnTheNextMenu) {
  PopImportant& w = OpenTraining();
  RightClick(w, w.controls().TrainText);
  dk::Hwnd menu = Menu();
  ASSERT_NE(menu, 0u);
  // With its list focused, a down arrow would select an item (and close it).
  kit::PaintManager* pm = kit::find_paint_manager(menu);
  ASSERT_NE(pm, nullptr);
  // With the list focused, a down arrow would select an item.
  pm->set_focus(pm->find_control("menu_list"));
  dk::inject_key(menu, dk::VK_DOWN);
  dk::pump();
  EXPECT_TRUE(dk::is_window(menu)) << "no item selected by the key";
  dk::inject_key(menu, dk::VK_ESCAPE);
  dk::pump();
  EXPECT_FALSE(dk::is_window(menu));

  // Opening a second menu takes the focus from the first, which closes.
  RightClick(w, w.controls().TrainText);
  menu = Menu();
  RightClick(w, w.controls().TrainText);
  dk::Hwnd second = Menu();
  EXPECT_NE(second, menu);
  EXPECT_FALSE(dk::is_window(menu)) << "the first one lost the focus";
  EXPECT_TRUE(dk::is_window(second));
  // Focusing the owner window closes the open menu.
  dk::set_focus(w.hwnd());
  dk::pump();
  EXPECT_FALSE(dk::is_window(second));
}

TEST_F(TrainingTabTest, AMenuWithoutItsSkinClosesAtOnceAndOneWithoutOwnerNeverOpens) {
  auto* orphan = new CMenuWnd;
  // With no owner it never opens.
  orphan->Init(nullptr, {10, 10});  // frees itself (LeakSanitizer checks)
  EXPECT_EQ(Menu(), 0u);

  market_ui_test::TempDir dir;
  dir.copy_skins();
  std::filesystem::remove(dir.path() / "menu.xml");
  PopImportant& w = OpenTraining();
  // Switched after the window is open, so only the menu's skin is looked for in the folder without
  // menu.xml.
  kit::set_skin_folder(dir.path());
  const std::size_t before = dk::top_level_windows().size();
  RightClick(w, w.controls().TrainText);
  dk::pump();
  // A menu whose skin cannot load leaves no top-level window behind.
  EXPECT_EQ(dk::top_level_windows().size(), before);
}

}  // namespace
}  // namespace tolvane::market
