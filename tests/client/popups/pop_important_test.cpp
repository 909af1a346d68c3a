// The alert-and-settings window built from its real skins on the headless
// desktop, with a stand-in main window that records what it is sent.
#include <gtest/gtest.h>

#include "client/market/alert_text.h"
#include "client/popups/browser_panes.h"
#include "client/popups/pop_important.h"
#include "client/popups/pop_important_instance.h"
#include "client/base/messages.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/skin_folder.h"
#include "ui_test_support.h"

namespace tolvane::market {
namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;
using market_ui_test::Received;
using market_ui_test::RecorderWindow;

// Virtual-key code of S. Combined with MOD_ALT it is the window's show-and-hide hotkey.
constexpr std::uint32_t kKeyS = 0x53;

class PopImportantTest : public ::testing::Test {
 protected:
  // Each test starts with no queued modal answers, the source skins and a recorder main window
  // that notes the messages it receives.
  void SetUp() override {
    dk::set_journal_echo(false);
    dk::clear_modal_answers();
    kit::set_skin_folder(market_ui_test::source_skins());
    ASSERT_NE(main.create("Tolvane"), 0u);
  }
  void TearDown() override {
    if (PopImportant* w = instance.window()) dk::destroy_window(w->hwnd());
    // Clears the taken mark on Alt+S, so a test that marked the hotkey taken does not affect the
    // next one.
    dk::mark_hotkey_taken(dk::MOD_ALT, kKeyS, false);
    dk::pump();
  }
  // Builds the window through the handle. The recorder is the main window, the fixture's model
  // supplies the settings and bids supplies the board prices. The pump lets messages posted during
  // creation run, and the result is null when creation failed.
  PopImportant* create(TraderInfo traders = {}) {
    PopImportantLinks links;
    links.main_window = main.hwnd;
    links.settings = &model;
    // The row must be in 0 to 7, the size of bids.
    links.board_bid = [this](int row) { return bids[row]; };
    links.traders = std::move(traders);
    instance.Create(std::move(links));
    dk::pump();
    return instance.window();
  }
  kit::Control* find(PopImportant& w, std::string_view name) { return w.paint_manager().find_control(name); }
  kit::Option* option(PopImportant& w, std::string_view name) { return w.paint_manager().find<kit::Option>(name); }
  // Sends the settings command synchronously and returns the window procedure's result.
  dk::LResult command(PopImportant& w, dk::WParam c, dk::LParam l) {
    return dk::send(w.hwnd(), WM_SETTINGS_COMMAND, c, l).value;
  }

  RecorderWindow main;
  Settings model;
  PopImportantInstance instance;
  // Row 3 has three decimals (seven characters) and row 5 has no bid, which covers the empty-price
  // case.
  std::array<std::string, 8> bids{"1.30710", "0.91231", "1.61232", "110.123", "1.03554", "", "1.30716", "1.30717"};
};

TEST_F(PopImportantTest, CreatedHiddenWithEveryControlFoundAndItsRecordsInitialised) {
  // The trader info names only an own trade master, with an epoch validity. The own labels and tip
  // come up set while the system side keeps its placeholder.
  PopImportant* w = create({"", "", "王老师", "1356998400"});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(instance.window(), w);
  EXPECT_EQ(instance.hwnd(), w->hwnd());
  // The window starts hidden with no caption, is topmost and a tool window, and takes its width
  // from the skin.
  EXPECT_FALSE(dk::is_visible(w->hwnd()));
  EXPECT_EQ(dk::window_class_name(w->hwnd()), "MenuWnd");
  EXPECT_EQ(dk::window_rect(w->hwnd()).width(), 600) << "sized by the skin";
  EXPECT_EQ(dk::window_style(w->hwnd()) & dk::WS_CAPTION, 0u);
  EXPECT_EQ(dk::window_ex_style(w->hwnd()), dk::WS_EX_TOPMOST | dk::WS_EX_TOOLWINDOW);

  // Record defaults: voice steps of 5 points and 1 minute, training mode 2 at 1 minute, no edited
  // alert (-1), 4 decimals, sound choice 1 and no open edit.
  const PopImportantRecords& r = w->records();
  EXPECT_EQ(r.VoicePointStep, 5);
  EXPECT_EQ(r.VoiceMinuteStep, 1);
  EXPECT_EQ(r.AlertCounts, 0);
  EXPECT_EQ(r.TrainMode, 2);
  EXPECT_EQ(r.TrainMinutes, 1);
  EXPECT_EQ(r.EditedAlert, -1);
  EXPECT_EQ(r.SymbolDecimals, 4);
  EXPECT_EQ(r.AlertSoundChoice, 1);
  EXPECT_FALSE(r.AlertEditing);
  // Each voice row is bound to its CheckV option by a one-based name. Only row 0 starts switched
  // on, and every row starts at price "0", counted by points and not live.
  for (int k = 0; k < 8; ++k) {
    const VoicePriceRow& row = r.VoiceRows[k];
    ASSERT_NE(row.VoiceOption, nullptr);
    EXPECT_EQ(row.VoiceOption->name(), "CheckV" + std::to_string(k + 1));
    EXPECT_EQ(row.VoiceOption->selected(), k == 0);
    EXPECT_TRUE(row.NameOption->selected());
    EXPECT_EQ(row.CurrentPrice, "0");
    EXPECT_EQ(row.BasePrice, "0");
    EXPECT_TRUE(row.ByPoints);
    EXPECT_FALSE(row.Live);
  }

  const PopImportantControls& c = w->controls();
  // Collects a combo's item texts in order.
  auto texts = [](kit::Combo* combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo->count(); ++i) out.push_back(combo->item(i)->text());
    return out;
  };
  EXPECT_EQ(texts(c.AlertTime), (std::vector<std::string>{"5分钟", "10分钟", "30分钟"}));
  EXPECT_EQ(texts(c.PerDots), (std::vector<std::string>{"5点", "10点", "15点", "20点"}));
  EXPECT_EQ(texts(c.PerTimes), (std::vector<std::string>{"1分钟", "3分钟", "5分钟", "10分钟"}));
  EXPECT_EQ(texts(c.TrainTimes), (std::vector<std::string>{"1分钟", "3分钟", "5分钟", "10分钟"}));
  // The terminal combo has three items but stays disabled until a terminal is attached.
  EXPECT_EQ(c.Select_Mt4->count(), 3);
  EXPECT_FALSE(c.Select_Mt4->enabled()) << "no terminal attached yet";
  EXPECT_EQ(c.Currency->count(), 8);
  EXPECT_EQ(texts(c.WaveName), (std::vector<std::string>{"Mt4报警声1", "Mt4报警声2"}));
  // Every board combo holds the same 18 symbols, EURUSD first and AUDJPY last, with 5 px of left
  // text padding.
  for (kit::Combo* board : c.Currency_) {
    ASSERT_EQ(board->count(), 18);
    EXPECT_EQ(board->item(0)->text(), "EURUSD");
    EXPECT_EQ(board->item(17)->text(), "AUDJPY");
    EXPECT_EQ(board->item_text_padding(), (kit::Rect{5, 0, 0, 0}));
  }
  EXPECT_TRUE(c.ChooseDots->selected());
  EXPECT_TRUE(c.ChooseAlert->selected());
  // The target price starts formatted to the default 4 decimals.
  EXPECT_EQ(c.TagPrice->text(), "0.0000");
  // Counts take at most 3 characters and the alert text at most 70.
  EXPECT_EQ(c.Times->max_char(), 3u);
  EXPECT_EQ(c.Alert_Content->max_char(), 70u);
  EXPECT_FALSE(c.Check_Sms->visible());
  EXPECT_TRUE(c.Check_Voice->selected());
  EXPECT_TRUE(c.Check_Notify->selected());
  EXPECT_EQ(c.TrainText->fixed_width(), 430);
  EXPECT_EQ(c.TrainText->fixed_height(), 192);
  // ARGB colour of the voice button's text while it is disabled.
  EXPECT_EQ(c.ButtonVoice_Apply->disabled_text_color(), 0xFF990000u);

  EXPECT_EQ(c.Sys_Trader->text(), "无");
  EXPECT_TRUE(c.Sys_TradeTip->selected());
  EXPECT_FALSE(c.Sys_TradeAuto->enabled());
  EXPECT_EQ(c.My_Trader->text(), "王老师");
  EXPECT_EQ(c.My_Trader->max_char(), 15u);
  EXPECT_EQ(c.My_littime->text(), "有效期：<c #FF0000>2013年01月01日</c>");
  EXPECT_TRUE(c.My_littime->show_html());
  EXPECT_TRUE(c.My_TradeTip->selected());

  // kill_timer succeeds only on an existing timer. So this checks that creation armed both timers,
  // and it also stops them for the rest of the test.
  EXPECT_TRUE(dk::kill_timer(w->hwnd(), IDT_ALERT_CHECK)) << "alert check armed";
  EXPECT_TRUE(dk::kill_timer(w->hwnd(), IDT_VOICE_PRICE)) << "voice prices armed";

  // Creation registers both browser panes with this window. Navigating the alert ad slot is logged
  // in the journal under the pane's name.
  BrowserPaneSlot left = BrowserPanes::Get(kActiveLeftAdSlot);
  BrowserPaneSlot ad = BrowserPanes::Get(kAlertAdSlot);
  EXPECT_EQ(left.window, w->hwnd());
  EXPECT_EQ(left.name, "Active_LeftAd");
  EXPECT_EQ(ad.name, "Alert_Ad");
  // Taking a journal mark first means the search looks only at lines written after it.
  const std::size_t mark = dk::journal_mark();
  EXPECT_TRUE(BrowserPanes::Navigate(kAlertAdSlot, "http://127.0.0.1/ad.html"));
  dk::pump();
  EXPECT_TRUE(dk::find_journal("navigate: Alert_Ad http://127.0.0.1/ad.html", mark));
}

TEST_F(PopImportantTest, SettingsModelGoesToRecordsControlsAndOneRowPerAlertAndComesBack) {
  // A model as the start-up read leaves it (built here: the window is made
  // before the file is read).
  model.NewsKey = true;
  model.VoiceKey = true;
  model.OnlyAlert = true;
  model.VoiceByPoints = false;
  model.VoicePointStep = 15;
  model.VoiceMinuteStep = 3;
  model.TrainMinutes = 5;
  model.TrainText = "顺势而为\n严格止损";
  // One board symbol index per row. ApplySettings keeps it as PendingRateSetup.
  model.RateSetup = {8, 1, 2, 3, 4, 5, 6, 17};
  model.AlertCounts = 3;
  const char* rats[] = {"EURUSD", "XAUUSD", "USDJPY"};
  const char* prices[] = {"1.3050", "1650.50", "82.10"};
  for (int i = 0; i < 3; ++i) {
    model.AlertEntries[i].Rats = rats[i];
    model.AlertEntries[i].Price = prices[i];
    model.AlertEntries[i].Num = i + 1;
  }
  // The reader's row texts (composed when each Plan was met); entry 1 was
  // read without Plan and has none.
  std::vector<AlertRowText> given{{0, "reader line 0"}, {2, "reader line 2"}};
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->controls().Alert_List->count(), 3) << "made from the model it was given";
  // The model passed to Create has VoiceByPoints false, so ChooseTime is already selected at
  // creation rather than the default ChooseDots.
  EXPECT_TRUE(w->controls().ChooseTime->selected());
  // Applying with row texts rebuilds the alert list. Only entries that have a given text get a
  // row, so entry 1 keeps its data in AlertEntries but has no row in the list.
  w->ApplySettings(model, &given);
  const PopImportantRecords& r = w->records();
  const PopImportantControls& c = w->controls();
  EXPECT_EQ(r.VoicePointStep, 15);
  EXPECT_EQ(r.VoiceMinuteStep, 3);
  EXPECT_EQ(r.TrainMinutes, 5);
  EXPECT_EQ(r.PendingRateSetup, (RateSetup{8, 1, 2, 3, 4, 5, 6, 17}));
  EXPECT_TRUE(c.CheckNews->selected());
  EXPECT_FALSE(c.CheckFina->selected());
  EXPECT_TRUE(c.CheckVoice->selected());
  // With OnlyAlert set, ChooseAll comes up selected and ChooseAlert does not.
  EXPECT_TRUE(c.ChooseAll->selected());
  EXPECT_FALSE(c.ChooseAlert->selected());
  EXPECT_TRUE(c.ChooseTime->selected());
  // VoiceByPoints false puts every voice row on the time basis.
  for (const VoicePriceRow& row : r.VoiceRows) EXPECT_FALSE(row.ByPoints);
  EXPECT_EQ(c.TrainText->text(), "顺势而为\r严格止损") << "the box's own paragraph ends";

  ASSERT_EQ(r.AlertCounts, 3);
  ASSERT_EQ(c.Alert_List->count(), 2);
  EXPECT_FALSE(r.AlertRows[1].exists()) << "no row for the entry without Plan";
  // Rows 0 and 2 sit at list positions 0 and 1 (i / 2). Each has its reader text and the two link
  // labels, carries its entry index as the modify button's user data, and places delete at x 380
  // inside a 420-wide box.
  for (int i : {0, 2}) {
    const AlertRow& row = r.AlertRows[i];
    ASSERT_TRUE(row.exists());
    EXPECT_EQ(c.Alert_List->item(i / 2), row.Box);
    EXPECT_EQ(row.Line->text(), "reader line " + std::to_string(i));
    EXPECT_EQ(row.Delete->text(), "<a>删除</a>");
    EXPECT_EQ(row.Modify->text(), "<a>修改</a>");
    EXPECT_EQ(row.Modify->user_data(), std::to_string(i));
    EXPECT_EQ(row.Delete->float_pos().left, 380);
    EXPECT_EQ(row.Box->fixed_width(), 420);
  }
  EXPECT_EQ(r.AlertEntries[1].Rats, "XAUUSD");

  // Applying again replaces the rows instead of adding to them.
  w->ApplySettings(model, &given);
  EXPECT_EQ(c.Alert_List->count(), 2);

  // Controls changed after the apply show that CollectSettings reads control states back.
  // CheckFina gives the finance key, ChooseAlert clears OnlyAlert and ChooseDots sets by-points,
  // while entries and steps come from the records.
  c.CheckFina->select(true);
  c.ChooseAlert->select(true);
  c.ChooseDots->select(true);
  Settings back = model;
  w->CollectSettings(back);
  EXPECT_TRUE(back.FinanceKey);
  EXPECT_FALSE(back.OnlyAlert);
  EXPECT_TRUE(back.VoiceByPoints);
  EXPECT_EQ(back.AlertCounts, 3);
  EXPECT_EQ(back.AlertEntries[2].Price, "82.10");
  EXPECT_EQ(back.VoicePointStep, 15);
  EXPECT_EQ(back.TrainText, "顺势而为\n严格止损") << "line feeds again for the file";
}

TEST_F(PopImportantTest, TheHandleDoesNothingWithoutItsWindowAndForgetsItWhenGone) {
  // Before the window: every intent is a no-op.
  instance.ShowOwnTrader("王老师");
  instance.SetOwnTradeMasterOptions(true);
  EXPECT_FALSE(instance.TradeTipSelected(false));
  // With no window, AddImportantRow hands the row straight back, so the caller keeps ownership of
  // it.
  auto row = std::make_unique<kit::Control>();
  kit::Control* kept = row.get();
  EXPECT_EQ(instance.AddImportantRow(std::move(row)).get(), kept);
  EXPECT_EQ(instance.hwnd(), 0u);

  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  const PopImportantControls& c = w->controls();
  // Once the window exists, each intent writes directly into its control.
  instance.ShowOwnTrader("王老师");
  instance.ShowOwnTraderValidity("有效期：2031年01月01日");
  instance.ShowSystemTrader("系统操盘手", "有效期：2030年");
  EXPECT_EQ(c.My_Trader->text(), "王老师");
  EXPECT_EQ(c.My_littime->text(), "有效期：2031年01月01日");
  EXPECT_EQ(c.Sys_Trader->text(), "系统操盘手");
  EXPECT_EQ(c.Sys_Littime->text(), "有效期：2030年");
  instance.EnableOwnTraderEntry(false);
  // Turning trader requests off disables both the add and the delete button.
  instance.EnableTraderRequests(false);
  EXPECT_FALSE(c.My_Trader->enabled());
  EXPECT_FALSE(c.add_single->enabled());
  EXPECT_FALSE(c.del_single->enabled());
  // Replaces the text of alert currency item 3.
  instance.SetAlertCurrency(3, "欧元/美元");
  EXPECT_EQ(c.Currency->item(3)->text(), "欧元/美元");
  instance.SetVoicePriceRow(2, "GBPUSD", "1.61232");
  EXPECT_EQ(w->records().VoiceRows[2].Symbol, "GBPUSD");
  EXPECT_EQ(w->records().VoiceRows[2].CurrentPrice, "1.61232");
  EXPECT_TRUE(w->records().VoiceRows[2].Live);
  // With a window the list takes ownership of the row. The returned pointer is empty and the list
  // holds one row.
  EXPECT_EQ(instance.AddImportantRow(std::make_unique<kit::Control>()), nullptr);
  EXPECT_EQ(c.Important_List->count(), 1);

  // Destroying the window clears the handle's window pointer and hwnd, and every later call falls
  // back to a no-op.
  dk::destroy_window(w->hwnd());
  dk::pump();
  EXPECT_EQ(instance.window(), nullptr);
  EXPECT_EQ(instance.hwnd(), 0u);
  instance.ShowOwnTrader("after");  // nothing, nothing breaks
}

TEST_F(PopImportantTest, TradeMasterOptionsDecideByTheCurrentState) {
  PopImportant* w = create();  // no own trade master: its options start disabled
  ASSERT_NE(w, nullptr);
  const PopImportantControls& c = w->controls();
  ASSERT_FALSE(c.My_TradeTip->enabled());
  // SetOwnTradeMasterOptions(true) works from the current state. From disabled it enables and
  // selects the tip and enables auto; called a second time, it disables and deselects them. With
  // false the options stay disabled here.
  instance.SetOwnTradeMasterOptions(true);
  EXPECT_TRUE(c.My_TradeTip->enabled());
  EXPECT_TRUE(c.My_TradeTip->selected());
  EXPECT_TRUE(c.My_TradeAuto->enabled());
  // TradeTipSelected(true) asks about the own tip, and false asks about the system tip.
  EXPECT_TRUE(instance.TradeTipSelected(true));
  instance.SetOwnTradeMasterOptions(true);  // twice in a row: off again
  EXPECT_FALSE(c.My_TradeTip->enabled());
  EXPECT_FALSE(c.My_TradeTip->selected());
  EXPECT_FALSE(c.My_TradeAuto->enabled());
  instance.SetOwnTradeMasterOptions(false);
  EXPECT_FALSE(c.My_TradeTip->enabled());

  // On the system side, false disables auto. True selects the tip again and enables auto, which
  // turns the system tip query true.
  instance.SetSystemTradeMasterOptions(false);
  EXPECT_FALSE(c.Sys_TradeAuto->enabled());
  c.Sys_TradeTip->select(false);
  EXPECT_FALSE(instance.TradeTipSelected(false));
  instance.SetSystemTradeMasterOptions(true);
  EXPECT_TRUE(c.Sys_TradeTip->selected());
  EXPECT_TRUE(c.Sys_TradeAuto->enabled());
  EXPECT_TRUE(instance.TradeTipSelected(false));
}

TEST_F(PopImportantTest, TimersTabsAndOtherNotificationsGoToItsRouter) {
  // No tick of the window's own timers while the test runs.
  dk::set_timer_clock(std::make_shared<dk::ManualClock>(1000));
  // Records the order in which the routed handlers fire.
  std::vector<std::string> routed;
  instance.router().OnTimer(IDT_ALERT_CHECK, [&] { routed.push_back("alert check"); });
  instance.router().OnTimer(IDT_TRAINING_LINE, [&] { routed.push_back("training line"); });
  instance.router().OnNotify(kit::kNotifyClick, "VoicePrice", [&](kit::Notification&) {
    routed.push_back("voice page");
    return true;
  });
  instance.router().OnNotify(kit::kNotifyClick, "Button_New", [&](kit::Notification&) {
    routed.push_back("new alert");
    return true;
  });
  instance.router().OnMessage(dk::WM_USER + 500, [&](const dk::Message&) {
    routed.push_back("message");
    return true;
  });
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  // The timers are sent directly as WM_TIMER messages. The voice price timer has no handler and
  // must add nothing to routed.
  dk::send(w->hwnd(), dk::WM_TIMER, IDT_ALERT_CHECK);
  dk::send(w->hwnd(), dk::WM_TIMER, IDT_TRAINING_LINE);
  dk::send(w->hwnd(), dk::WM_TIMER, IDT_VOICE_PRICE);  // nobody registered
  // The window's own page switch runs first, then the routed handler, which is why the page is
  // already 2 when the click is heard.
  ASSERT_TRUE(kit::click_control(w->hwnd(), "VoicePrice"));
  dk::pump();
  EXPECT_EQ(w->controls().Switch->current(), 2) << "the page is shown before its area hears the click";
  // TradeAlert has no routed handler, so this click changes the page but adds nothing to routed.
  ASSERT_TRUE(kit::click_control(w->hwnd(), "TradeAlert"));
  dk::pump();
  // The Button_New click goes straight through the paint manager's notify path rather than through
  // a mouse click.
  kit::Notification click;
  click.type = "click";
  click.sender = w->controls().Button_New;
  w->paint_manager().send_notify(click);
  dk::send(w->hwnd(), dk::WM_USER + 500);
  // Handlers fire in sending order, and the unhandled timer and tab leave no entry.
  EXPECT_EQ(routed,
            (std::vector<std::string>{"alert check", "training line", "voice page", "new alert", "message"}));
  dk::destroy_window(w->hwnd());
  dk::set_timer_clock(nullptr);
}

TEST_F(PopImportantTest, AltSShowsTheImportantDataTabAndHidesAgain) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  command(*w, 5, 0);  // start from another page
  // The first Alt+S shows the window on ImportantData with currency item 2 preset, the same plan
  // as command 2. The second press hides the window again.
  ASSERT_TRUE(dk::press_hotkey(dk::MOD_ALT, kKeyS));
  dk::pump();
  EXPECT_TRUE(dk::is_visible(w->hwnd()));
  EXPECT_EQ(w->controls().Switch->current(), 1);
  EXPECT_TRUE(option(*w, "ImportantData")->selected());
  EXPECT_FALSE(option(*w, "SystemSetup")->selected());
  EXPECT_EQ(w->controls().Currency->current_selection(), 2);
  ASSERT_TRUE(dk::press_hotkey(dk::MOD_ALT, kKeyS));
  dk::pump();
  EXPECT_FALSE(dk::is_visible(w->hwnd()));
}

TEST_F(PopImportantTest, TakenHotKeyShowsItsBoxAndTheWindowStillOpensByCommand) {
  // With Alt+S already taken, registration fails during creation and an error box is logged. The
  // window is still created, and command 3 opens page 2 and leaves the window shown.
  dk::mark_hotkey_taken(dk::MOD_ALT, kKeyS);
  const std::size_t mark = dk::journal_mark();
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(dk::find_journal("box: 错误 | 注册热键失败！ | 确定", mark));
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  command(*w, 3, 0);
  EXPECT_EQ(w->controls().Switch->current(), 2);
  EXPECT_TRUE(dk::is_visible(w->hwnd()));
}

TEST_F(PopImportantTest, SettingsCommandsOpenTabsSwitchVoiceRowsAndIgnoreBadIndexes) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  const PopImportantControls& c = w->controls();
  struct Tab {
    int command;
    const char* option;
    int page;
  } tabs[] = {{2, "ImportantData", 1}, {3, "VoicePrice", 2}, {4, "TradeAlert", 3}, {5, "SystemSetup", 0},
              {6, "TradeTraing", 4}};
  for (const auto& t : tabs) {
    EXPECT_EQ(command(*w, t.command, 0), 0);
    EXPECT_EQ(c.Switch->current(), t.page) << t.option;
    EXPECT_TRUE(option(*w, t.option)->selected()) << t.option;
  }

  // Command 4 with row 3 selects currency 3 and fills the target with bid row 3. The target's
  // length limit becomes that bid's length, 7 for "110.123".
  command(*w, 4, 3);
  EXPECT_EQ(c.Switch->current(), 3);
  EXPECT_EQ(c.Currency->current_selection(), 3);
  EXPECT_EQ(c.TagPrice->text(), "110.123");
  EXPECT_EQ(c.TagPrice->max_char(), 7u);

  // An empty bid gives no length limit (0), so a target can still be typed.
  w->records().AlertEditing = false;
  command(*w, 4, 5);
  EXPECT_EQ(c.TagPrice->text(), "");
  EXPECT_EQ(c.TagPrice->max_char(), 0u);

  // Command 1 switches a voice row on and command 0 switches it off. Row 0, on from creation, goes
  // off as well.
  command(*w, 1, 4);
  EXPECT_TRUE(w->records().VoiceRows[4].VoiceOption->selected());
  command(*w, 0, 4);
  EXPECT_FALSE(w->records().VoiceRows[4].VoiceOption->selected());
  command(*w, 0, 0);
  EXPECT_FALSE(w->records().VoiceRows[0].VoiceOption->selected());

  // Out of range: nothing changes.
  command(*w, 4, 3);
  // A known text, used to see that the bad commands below leave the target alone.
  c.TagPrice->set_text("1.2");
  // Row 8 and negative rows fall outside the board, and 7 and 99 are unknown commands. Each still
  // returns 0.
  for (auto [cmd, row] : {std::pair{1, 8}, {1, -1}, {4, 8}, {4, -3}, {7, 0}, {99, 2}}) {
    EXPECT_EQ(command(*w, cmd, row), 0);
  }
  EXPECT_EQ(c.Switch->current(), 3);
  EXPECT_EQ(c.Currency->current_selection(), 3);
  EXPECT_EQ(c.TagPrice->text(), "1.2");
  // Every voice row is off by now, after rows 4 and 0 were switched off above.
  for (const VoicePriceRow& row : w->records().VoiceRows) EXPECT_FALSE(row.VoiceOption->selected());

  // An open alert edit keeps its currency and price; the tab still switches.
  w->records().AlertEditing = true;
  command(*w, 2, 0);
  EXPECT_EQ(c.Switch->current(), 1);
  command(*w, 4, 5);
  EXPECT_EQ(c.Switch->current(), 3);
  EXPECT_EQ(c.Currency->current_selection(), 3);
  EXPECT_EQ(c.TagPrice->text(), "1.2");
}

TEST_F(PopImportantTest, KeyboardFilterKeepsPriceAndCountEditsToTheirCharacters) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  command(*w, 4, 0);
  const PopImportantControls& c = w->controls();
  // An empty price with no length limit leaves only the filter deciding which typed characters
  // stay.
  c.TagPrice->set_text("");
  c.TagPrice->set_max_char(0);
  std::size_t mark = dk::journal_mark();
  // The refused 'a' is dropped and logs exactly one beep. The other characters, dot included, are
  // kept.
  ASSERT_TRUE(kit::type_into_control(w->hwnd(), "TagPrice", "1.2a3"));
  dk::pump();
  EXPECT_EQ(c.TagPrice->text(), "1.23");
  EXPECT_EQ(dk::journal_lines(mark), (std::vector<std::string>{"beep: 0xFFFFFFFF"}));

  c.Times->set_text("");
  mark = dk::journal_mark();
  // The count edit refuses both '.' and 'x', which gives two beeps and keeps only the digits.
  ASSERT_TRUE(kit::type_into_control(w->hwnd(), "Times", "1.5x9"));
  dk::pump();
  EXPECT_EQ(c.Times->text(), "159");
  EXPECT_EQ(dk::journal_lines(mark).size(), 2u);

  c.Alert_Content->set_text("");
  mark = dk::journal_mark();
  ASSERT_TRUE(kit::type_into_control(w->hwnd(), "Alert_Content", "a.1"));
  dk::pump();
  EXPECT_EQ(c.Alert_Content->text(), "a.1") << "other edits take any character";
  EXPECT_TRUE(dk::journal_lines(mark).empty());
}

TEST_F(PopImportantTest, TabClicksOpenTheirPagesAndCloseAndMoreButtonsHide) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  dk::pump();
  // Each tab click shows its page and selects its option.
  for (auto [name, page] : {std::pair{"TradeTraing", 4}, {"VoicePrice", 2}, {"SystemSetup", 0}, {"TradeAlert", 3}}) {
    ASSERT_TRUE(kit::click_control(w->hwnd(), name)) << name;
    dk::pump();
    EXPECT_EQ(w->controls().Switch->current(), page) << name;
    EXPECT_TRUE(option(*w, name)->selected()) << name;
  }
  // Close only hides the window. The main window receives no WM_CLOSE.
  ASSERT_TRUE(kit::click_control(w->hwnd(), "AlertSetup_Close"));
  dk::pump();
  EXPECT_FALSE(dk::is_visible(w->hwnd()));
  EXPECT_TRUE(main.of(dk::WM_CLOSE).empty());

  // Butt_More hides this window, leaves the main window visible and sends it one WM_MAIN_ACTION
  // with 'd' and 0.
  command(*w, 2, 0);
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  ASSERT_TRUE(kit::click_control(w->hwnd(), "Butt_More"));
  dk::pump();
  EXPECT_FALSE(dk::is_visible(w->hwnd()));
  EXPECT_TRUE(dk::is_visible(main.hwnd));
  EXPECT_EQ(main.of(WM_MAIN_ACTION), (std::vector<Received>{{WM_MAIN_ACTION, 'd', 0}}));
}

TEST_F(PopImportantTest, AltF4EndsTheClientThroughTheSavingExitOnce) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  // Alt+F4 and SC_CLOSE together reach the main window as exactly one WM_CLOSE with zero
  // parameters. This window stays alive, so the main window's exit can read the settings from it.
  dk::inject_key(w->hwnd(), dk::VK_F4, dk::MOD_ALT);
  dk::pump();
  dk::send(w->hwnd(), dk::WM_SYSCOMMAND, dk::SC_CLOSE);
  dk::pump();
  EXPECT_EQ(main.of(dk::WM_CLOSE), (std::vector<Received>{{dk::WM_CLOSE, 0, 0}}));
  EXPECT_TRUE(dk::is_window(w->hwnd())) << "the main window's exit saves from it";
}

TEST_F(PopImportantTest, DestructionHandsTheSettingsBackAndEndsTheClientThroughTheSavingExit) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  const dk::Hwnd h = w->hwnd();
  // A control and a record are changed just before closing, and both show up in the model
  // afterwards. This shows destruction collects the settings back into links.settings. It also
  // clears the handle and the alert ad pane, and it sends the main window one WM_CLOSE with wparam
  // 0.
  w->controls().CheckNews->select(true);
  w->records().VoicePointStep = 20;
  dk::send(h, dk::WM_CLOSE);
  dk::pump();
  EXPECT_FALSE(dk::is_window(h));
  EXPECT_EQ(instance.window(), nullptr);
  EXPECT_EQ(instance.hwnd(), 0u);
  EXPECT_TRUE(BrowserPanes::Get(kAlertAdSlot).empty());
  EXPECT_TRUE(model.NewsKey);
  EXPECT_EQ(model.VoicePointStep, 20);
  EXPECT_EQ(main.of(dk::WM_CLOSE), (std::vector<Received>{{dk::WM_CLOSE, 0, 0}}));
}

// The training menu skin builds on its own, with a positive window size, and its three items are
// list label elements.
TEST_F(PopImportantTest, TrainingMenuSkinHasItsThreeItems) {
  kit::SkinBuilder builder;
  auto root = builder.build("menu.xml");
  ASSERT_NE(root, nullptr) << builder.error();
  EXPECT_GT(builder.window_skin().size.cx, 0) << "the menu is sized by its skin";
  for (const char* name : {"menu_Copy", "menu_Paste", "menu_Help"}) {
    kit::Control* item = root->find_by_name(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->class_name(), "ListLabelElementUI");
  }
}

TEST_F(PopImportantTest, CaptionDragsExceptOverButtons) {
  PopImportant* w = create();
  ASSERT_NE(w, nullptr);
  dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
  w->paint_manager().update_layout();
  // Turns a client point into screen coordinates, because WM_NCHITTEST carries a screen point in
  // lparam, and returns the window's hit-test answer.
  auto hit = [&](kit::Point client) {
    dk::Point s = dk::client_to_screen(w->hwnd(), client);
    return dk::send(w->hwnd(), dk::WM_NCHITTEST, 0, dk::make_point_lparam(s.x, s.y)).value;
  };
  // A point in the title band drags the window, while the close button and the tabs count as
  // client area.
  EXPECT_EQ(hit({40, 10}), dk::HTCAPTION) << "the title label drags";
  EXPECT_EQ(hit(w->controls().AlertSetup_Close->rect().center()), dk::HTCLIENT);
  EXPECT_EQ(hit(w->controls().ImportantData->rect().center()), dk::HTCLIENT) << "tabs lie below the band";
}

TEST_F(PopImportantTest, MissingNestedSkinIsReportedAndClosesTheClientWithoutSaving) {
  market_ui_test::TempDir dir;
  dir.copy_skins();
  // Without the nested voice skin, the controls it supplies go unresolved. The error box lists
  // each missing control followed by a separator, includes Currency_1 and leaves out TagPrice,
  // which is still found.
  std::filesystem::remove(dir.path() / "Voice_UI.xml");
  kit::set_skin_folder(dir.path());
  const std::size_t mark = dk::journal_mark();
  EXPECT_EQ(create(), nullptr);
  auto box = dk::find_journal("box: 错误 | 界面文件QuilletAlertUI.xml无法使用，缺少：ButtonVoice_Apply、", mark);
  ASSERT_TRUE(box.has_value());
  EXPECT_NE(dk::journal_lines(*box)[0].find("Currency_1"), std::string::npos);
  EXPECT_EQ(dk::journal_lines(*box)[0].find("TagPrice"), std::string::npos);
  // A failed creation sends the main window WM_CLOSE with wparam 1, where a normal close sends 0,
  // and leaves the handle with no window.
  EXPECT_EQ(main.of(dk::WM_CLOSE), (std::vector<Received>{{dk::WM_CLOSE, 1, 0}}));
  EXPECT_EQ(instance.window(), nullptr);
  EXPECT_EQ(instance.hwnd(), 0u);

  // A truncated main skin also fails. Its box shows the file message followed by a colon instead
  // of a list of missing controls.
  dir.write("QuilletAlertUI.xml", "<Window><VerticalLayout>");
  const std::size_t mark2 = dk::journal_mark();
  EXPECT_EQ(create(), nullptr);
  EXPECT_TRUE(dk::find_journal("box: 错误 | 界面文件QuilletAlertUI.xml无法使用：", mark2));
}

}  // namespace
}  // namespace tolvane::market
