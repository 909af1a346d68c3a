/*
 * Builds and runs the alert-and-settings window. Create makes it hidden and topmost; init_window
 * then finds the skin controls, fills the combo items, seeds the records and controls, and starts
 * the alert and voice timers. ApplySettings and CollectSettings move values between the settings
 * model, the records and the controls, and both do nothing while a control is missing. Close, more
 * and tab clicks are handled here, and the rest of each notification, timer tick and unhandled
 * message goes on to the router where the tabs registered. Every path that ends the client goes
 * through EndClient, which posts the main window's exit at most once, guarded by exit_posted_.
 */
#include "client/popups/pop_important.h"

#include <algorithm>
#include <memory>

#include "client/market/alert_text.h"
#include "client/market/choice_lists.h"
#include "client/market/symbol_list.h"
#include "client/popups/alert_rows.h"
#include "client/popups/browser_panes.h"
#include "client/popups/edit_char_filter.h"
#include "client/popups/settings_command.h"
#include "client/base/messages.h"
#include "platform/desktop/hotkey.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/text/gbk.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

constexpr std::uint32_t kCreateStyle = 0x96C80000;  // pop-up, visible, clip siblings/children, caption, system menu
constexpr std::uint32_t kKeyS = 0x53;
constexpr kit::Rect kItemPadding{5, 0, 0, 0};
constexpr kit::Color kApplyDisabledText = 0xFF990000;
// A voice-price row's prices before any quote. A string, not a literal:
// GCC 12 at -O3 reports a false -Wrestrict for a one-character literal
// assigned to a std::string.
const std::string kNoPrice = "0";
// The message box that names a skin the window can't work without.
constexpr std::string_view kSkinFailurePrefix = "界面文件QuilletAlertUI.xml无法使用";

// The rich edit ends its paragraphs with CR; the settings file keeps LF, as
// XML reading turns every line break into.
std::string WithLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A lone CR and a CR LF pair each become one LF, and an LF with no CR before it stays; e.g.
  // "a\r\nb\rc" gives "a\nb\nc".
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // Skipping the LF that follows a CR keeps the pair from turning into two line breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// Appends one list label per text to the combo, in order. It keeps the pointer the combo answers
// for each label, so later code can change an item's text by index without searching.
template <std::size_t N>
void AddItems(kit::Combo* combo, std::array<kit::ListLabelElement*, N>& items,
              const std::array<std::string_view, N>& texts) {
  for (std::size_t i = 0; i < N; ++i) {
    auto item = std::make_unique<kit::ListLabelElement>();
    item->set_text(texts[i]);
    items[i] = static_cast<kit::ListLabelElement*>(combo->add(std::move(item)));
  }
}

// The same, from a choice table, using only each choice's Text.
template <std::size_t N>
void AddItems(kit::Combo* combo, std::array<kit::ListLabelElement*, N>& items,
              const std::array<ChoiceItem, N>& choices) {
  std::array<std::string_view, N> texts;
  for (std::size_t i = 0; i < N; ++i) texts[i] = choices[i].Text;
  AddItems<N>(combo, items, texts);
}

}  // namespace

PopImportant* PopImportant::Create(PopImportantLinks links) {
  auto* w = new PopImportant(std::move(links));
  const dk::Hwnd h = w->create(0, "", kCreateStyle, dk::WS_EX_TOPMOST | dk::WS_EX_TOOLWINDOW, dk::Rect{});
  // When finish_create fails this returns nullptr, and none of the steps below run.
  if (!finish_create(w, h)) return nullptr;
  // The router watches the handle only once creation has succeeded.
  if (w->links_.router != nullptr) w->links_.router->Watch(h);
  // Applying the model here lets the controls show its values before the start-up read replaces
  // them.
  if (w->links_.settings != nullptr) w->ApplySettings(*w->links_.settings);
  w->center();
  w->show(dk::ShowCommand::hide);
  return w;
}

// The box text is the skin prefix, followed by either the skin loader's error or the missing
// control names joined by "、"; e.g. missing A and B gives the prefix, then "，缺少：A、B". Without a
// window handle only the prefix is shown.
void PopImportant::creation_failed() {
  std::string text(kSkinFailurePrefix);
  if (hwnd() != 0) {
    if (!skin_error().empty()) {
      text += "：" + skin_error();
    } else {
      const std::vector<std::string>& missing = missing_controls();
      text += "，缺少：";
      for (std::size_t i = 0; i < missing.size(); ++i) text += (i == 0 ? "" : "、") + missing[i];
    }
    exit_posted_ = true;  // its destruction must not run the saving exit
  }
  dk::message_box(0, text, "错误");
  // Asks the main window to close with wparam 1, unlike the 0 that EndClient posts.
  if (links_.main_window != 0) dk::post(links_.main_window, dk::WM_CLOSE, 1);
}

void PopImportant::init_window() {
  // The pre-message filter lets message_filter reject characters typed into TagPrice and Times
  // before those edits see them.
  paint_manager().add_pre_message_filter(this);
  if (!dk::register_hotkey(hwnd(), kSettingsHotKeyId, dk::MOD_ALT, kKeyS))
    dk::message_box(0, "注册热键失败！", "错误");
  FindControls();
  // Stops before filling items or starting timers, because those steps dereference the required
  // controls.
  if (!missing_controls().empty()) return;
  FillItems();
  InitRecordsAndControls();
  // The timers start last, once the controls and records are ready; their ticks reach the router
  // through on_message.
  dk::set_timer(hwnd(), IDT_ALERT_CHECK, kAlertCheckMs);
  dk::set_timer(hwnd(), IDT_VOICE_PRICE, kVoicePriceMs);
}

void PopImportant::FindControls() {
  auto& pm = paint_manager();
  require(c_.AlertSetup_Close, "AlertSetup_Close");
  // Important_List and the two browser panes are the only controls looked up without require.
  c_.Important_List = pm.find<kit::List>("Important_List");  // optional
  require(c_.Butt_More, "Butt_More");
  // A browser pane gets its slot only when the skin has that pane.
  if (pm.find<kit::BrowserPane>("Alert_Ad") != nullptr) BrowserPanes::Set(kAlertAdSlot, hwnd(), "Alert_Ad");
  if (pm.find<kit::BrowserPane>("Active_LeftAd") != nullptr)
    BrowserPanes::Set(kActiveLeftAdSlot, hwnd(), "Active_LeftAd");
  require(c_.Select_Mt4, "Select_Mt4");
  require(c_.AlertTime, "AlertTime");
  require(c_.CheckNews, "CheckNews");
  require(c_.CheckFina, "CheckFina");
  require(c_.CheckVoice, "CheckVoice");
  require(c_.ChooseAlert, "ChooseAlert");
  require(c_.ChooseAll, "ChooseAll");
  require(c_.ButtonSetup_Ok, "ButtonSetup_Ok");
  require(c_.Bootallow, "Bootallow");
  require(c_.TradeAlert, "TradeAlert");
  require(c_.ImportantData, "ImportantData");
  require(c_.VoicePrice, "VoicePrice");
  require(c_.SystemSetup, "SystemSetup");
  require(c_.TradeTraing, "TradeTraing");
  require(c_.Switch, "switch");
  require(c_.Button_New, "Button_New");
  require(c_.Button_Clear, "Button_Clear");
  require(c_.Button_Ok, "Button_Ok");
  require(c_.Button_Del, "Button_Del");
  require(c_.Alert_List, "Alert_List");
  require(c_.ButtonVoice_Apply, "ButtonVoice_Apply");
  require(c_.ButtonVoice_Cancle, "ButtonVoice_Cancle");
  require(c_.ButtonVoice_Ok, "ButtonVoice_Ok");
  // Board row k uses the controls suffixed k+1; e.g. k 0 finds Currency_1, CheckName1 and CheckV1.
  for (int k = 0; k < kBoardRowCount; ++k) {
    const std::string n = std::to_string(k + 1);
    require(c_.Currency_[k], "Currency_" + n);
    require(records_.VoiceRows[k].NameOption, "CheckName" + n);
    require(records_.VoiceRows[k].VoiceOption, "CheckV" + n);
  }
  require(c_.PerDots, "PerDots");
  require(c_.PerTimes, "PerTimes");
  require(c_.ChooseDots, "ChooseDots");
  require(c_.ChooseTime, "ChooseTime");
  require(c_.WaveName, "WaveName");
  require(c_.Currency, "Currency");
  require(c_.TagPrice, "TagPrice");
  require(c_.Times, "Times");
  require(c_.Alert_Content, "Alert_Content");
  require(c_.Check_Voice, "Check_Voice");
  require(c_.Check_Notify, "Check_Notify");
  require(c_.Check_Sms, "Check_Sms");
  require(c_.Play, "Play");
  require(c_.Stop, "Stop");
  require(c_.TrainTimes, "TrainTimes");
  require(c_.TrainText, "TrainText");
  require(c_.ButtonTrain_Apply, "ButtonTrain_Apply");
  require(c_.ButtonTrain_Ok, "ButtonTrain_Ok");
  require(c_.ButtonTrain_Cancle, "ButtonTrain_Cancle");
  require(c_.add_single, "add_single");
  require(c_.del_single, "del_single");
  require(c_.Sys_TradeAuto, "Sys_TradeAuto");
  require(c_.Sys_TradeTip, "Sys_TradeTip");
  require(c_.My_TradeAuto, "My_TradeAuto");
  require(c_.My_TradeTip, "My_TradeTip");
  require(c_.Sys_Trader, "Sys_Trader");
  require(c_.Sys_Littime, "Sys_Littime");
  require(c_.My_littime, "My_littime");
  require(c_.My_Trader, "My_Trader");
}

void PopImportant::FillItems() {
  AddItems(c_.AlertTime, c_.AlertTimeItems, kAlertTimeChoices);
  // The three terminal items start with empty texts, and ShowTerminals gives them titles later.
  AddItems<3>(c_.Select_Mt4, c_.TerminalItems, {"", "", ""});
  AddItems(c_.PerDots, c_.PerDotsItems, kPointStepChoices);
  AddItems(c_.PerTimes, c_.PerTimesItems, kMinuteStepChoices);
  AddItems(c_.TrainTimes, c_.TrainTimesItems, kMinuteStepChoices);
  // The currency items start empty; SetAlertCurrencyText later fills item `row` with its text.
  AddItems<8>(c_.Currency, c_.AlertCurrencyItems, {"", "", "", "", "", "", "", ""});
  // Each board row's combo gets the whole symbol list.
  for (int k = 0; k < kBoardRowCount; ++k) AddItems<kSymbolCount>(c_.Currency_[k], c_.BoardChoiceItems[k], SymbolList);
  for (kit::Combo* combo : {c_.Select_Mt4, c_.AlertTime, c_.PerDots, c_.PerTimes, c_.Currency, c_.WaveName,
                            c_.TrainTimes})
    combo->set_item_text_padding(kItemPadding);
  for (kit::Combo* combo : c_.Currency_) combo->set_item_text_padding(kItemPadding);
}

void PopImportant::InitRecordsAndControls() {
  auto& r = records_;
  // Each voice row starts with its name option ticked, both prices "0", not announced, stepping by
  // points, and not live until SetVoicePriceRow gives it a quote.
  for (VoicePriceRow& row : r.VoiceRows) {
    row.NameOption->select(true);
    row.CurrentPrice = kNoPrice;
    row.BasePrice = kNoPrice;
    row.Announce = false;
    row.Live = false;
    row.ByPoints = true;
  }
  c_.ChooseDots->select(true);
  // At the start only the first row's voice option is ticked.
  r.VoiceRows[0].VoiceOption->select(true);

  c_.TagPrice->set_tooltip("注意：设定提醒价位比当前高，那么如果未来价格超过当前设定提醒价格则为上涨提醒，反之为下跌提醒！");
  c_.Alert_Content->set_tooltip("注意，交易计划不要超过70个字符！");
  c_.Check_Sms->set_visible(false);
  c_.Check_Voice->select(true);
  c_.Check_Notify->select(true);
  c_.TagPrice->set_text("0.0000");
  // Times accepts at most three characters, and Alert_Content seventy, matching its tooltip.
  c_.Times->set_max_char(3);
  c_.Alert_Content->set_max_char(70);

  for (kit::Control* c : {c_.Sys_Trader, c_.Sys_Littime, c_.My_littime}) c->set_show_html(true);
  c_.My_Trader->set_max_char(15);
  // The labels are built from the traders known at creation; later changes come through the
  // trade-master methods below.
  const TraderLabels labels = ComposeTraderLabels(links_.traders);
  c_.Sys_Trader->set_text(labels.SysTrader);
  if (labels.SysLittime) c_.Sys_Littime->set_text(*labels.SysLittime);
  c_.Sys_TradeTip->select(true);
  // Options are only disabled here. SetSystemTradeMasterOptions and SetOwnTradeMasterOptions can
  // enable them later.
  if (!labels.SysTradeAutoEnabled) c_.Sys_TradeAuto->set_enabled(false);
  c_.My_Trader->set_text(labels.MyTrader);
  if (labels.MyLittime) c_.My_littime->set_text(*labels.MyLittime);
  c_.My_TradeTip->select(labels.MyTradeTipSelected);
  if (!labels.MyTradeTipEnabled) c_.My_TradeTip->set_enabled(false);
  if (!labels.MyTradeAutoEnabled) c_.My_TradeAuto->set_enabled(false);

  c_.ButtonVoice_Apply->set_disabled_text_color(kApplyDisabledText);
  c_.ButtonTrain_Apply->set_disabled_text_color(kApplyDisabledText);
  c_.TrainText->set_fixed_height(192);
  c_.TrainText->set_fixed_width(430);
  c_.TrainText->set_border_round(kit::Size{5, 5});
  c_.TrainText->set_tooltip("每条潜意识训练内容以回车作为结束！");
}

void PopImportant::ApplySettings(const Settings& s, const std::vector<AlertRowText>* rows) {
  // Does nothing while the skin lacks a required control, since every step below uses them.
  if (!missing_controls().empty()) return;
  auto& r = records_;
  r.VoicePointStep = s.VoicePointStep;
  r.VoiceMinuteStep = s.VoiceMinuteStep;
  r.TrainMinutes = s.TrainMinutes;
  // RateSetup is only stored as pending in the records; no control is set from it here.
  r.PendingRateSetup = s.RateSetup;
  for (VoicePriceRow& row : r.VoiceRows) row.ByPoints = s.VoiceByPoints;
  c_.CheckNews->select(s.NewsKey);
  c_.CheckFina->select(s.FinanceKey);
  c_.CheckVoice->select(s.VoiceKey);
  (s.OnlyAlert ? c_.ChooseAll : c_.ChooseAlert)->select(true);
  (s.VoiceByPoints ? c_.ChooseDots : c_.ChooseTime)->select(true);
  // The training text is replaced only when the model holds one.
  if (s.TrainText) c_.TrainText->set_text(*s.TrainText);

  // The list and the row table are emptied first, so applying twice never doubles the rows.
  c_.Alert_List->remove_all();
  r.AlertRows = {};
  // Clamping keeps the loops below within the row table; e.g. a count of 99 becomes kMaxAlerts,
  // and a negative count becomes 0.
  r.AlertCounts = std::clamp(s.AlertCounts, 0, kMaxAlerts);
  r.AlertEntries = s.AlertEntries;
  // When reader rows are given, only those whose index is below the count get a row, and an index
  // absent from the list gets none. Without reader rows, each entry in use gets a row from its
  // composed line.
  if (rows != nullptr) {
    // The rows the read composed: an entry read without Plan has none.
    for (const AlertRowText& given : *rows)
      if (given.Index >= 0 && given.Index < r.AlertCounts)
        r.AlertRows[given.Index] = AddAlertRow(*c_.Alert_List, given.Index, given.Line, AlertRowPlacement::kFromFile);
    return;
  }
  for (int i = 0; i < r.AlertCounts; ++i)
    r.AlertRows[i] = AddAlertRow(*c_.Alert_List, i, AlertLineText(r.AlertEntries[i]), AlertRowPlacement::kFromFile);
}

void PopImportant::CollectSettings(Settings& s) const {
  if (!missing_controls().empty()) return;
  const auto& r = records_;
  s.NewsKey = c_.CheckNews->selected();
  s.FinanceKey = c_.CheckFina->selected();
  s.VoiceKey = c_.CheckVoice->selected();
  // A ticked ChooseAll means OnlyAlert, the reverse of the choice ApplySettings makes.
  s.OnlyAlert = c_.ChooseAll->selected();
  s.VoiceByPoints = c_.ChooseDots->selected();
  s.TrainText = WithLineFeeds(c_.TrainText->text());
  // The steps, minutes and alert entries are taken from the records, not read from any control.
  s.VoicePointStep = r.VoicePointStep;
  s.VoiceMinuteStep = r.VoiceMinuteStep;
  s.TrainMinutes = r.TrainMinutes;
  s.AlertCounts = r.AlertCounts;
  s.AlertEntries = r.AlertEntries;
}

void PopImportant::ShowTargetPrice(std::string_view bid) {
  c_.TagPrice->set_text(bid);
  // The limit is counted in GBK bytes; e.g. the bid "1.2345" allows six.
  c_.TagPrice->set_max_char(platform::text::gbk_length(bid));  // 0 for an empty bid: no limit
}

void PopImportant::SetAlertCurrencyText(int row, std::string_view text) {
  // Rows outside the board range, and items not made yet, are ignored.
  if (row < 0 || row >= kBoardRowCount || c_.AlertCurrencyItems[row] == nullptr) return;
  c_.AlertCurrencyItems[row]->set_text(text);
}

void PopImportant::SetVoicePriceRow(int row, std::string_view symbol, std::string_view bid) {
  if (row < 0 || row >= kBoardRowCount) return;
  VoicePriceRow& voice = records_.VoiceRows[static_cast<std::size_t>(row)];
  voice.Symbol = symbol;
  voice.CurrentPrice = bid;
  // Marks the row as having a quote, after it was set not live at initialisation.
  voice.Live = true;
}

std::unique_ptr<kit::Control> PopImportant::AddImportantRow(std::unique_ptr<kit::Control> row) {
  // Without an Important_List in the skin the row goes back to the caller, who keeps ownership.
  // Otherwise the list takes it and nullptr is returned.
  if (c_.Important_List == nullptr) return row;
  c_.Important_List->add(std::move(row));
  return nullptr;
}

// ---- trade masters ----

void PopImportant::ShowOwnTrader(std::string_view name) {
  // Each trader method checks its controls for null, so it does nothing on a window whose controls
  // were not found.
  if (c_.My_Trader != nullptr) c_.My_Trader->set_text(name);
}

void PopImportant::ShowOwnTraderValidity(std::string_view text) {
  if (c_.My_littime != nullptr) c_.My_littime->set_text(text);
}

void PopImportant::ShowSystemTrader(std::string_view label, std::string_view validity) {
  if (c_.Sys_Trader != nullptr) c_.Sys_Trader->set_text(label);
  if (c_.Sys_Littime != nullptr) c_.Sys_Littime->set_text(validity);
}

void PopImportant::EnableOwnTraderEntry(bool enabled) {
  if (c_.My_Trader != nullptr) c_.My_Trader->set_enabled(enabled);
}

void PopImportant::EnableTraderRequests(bool enabled) {
  for (kit::Control* c : {c_.add_single, c_.del_single})
    if (c != nullptr) c->set_enabled(enabled);
}

void PopImportant::SetOwnTradeMasterOptions(bool named) {
  if (c_.My_TradeTip == nullptr) return;
  // Decides by the option's current state, as the session expects.
  if (!named || c_.My_TradeTip->enabled()) {
    c_.My_TradeTip->select(false);
    c_.My_TradeTip->set_enabled(false);
  } else {
    c_.My_TradeTip->set_enabled(true);
    c_.My_TradeTip->select(true);
  }
  // My_TradeAuto follows My_TradeTip's enabled state after either branch.
  if (c_.My_TradeAuto != nullptr) c_.My_TradeAuto->set_enabled(c_.My_TradeTip->enabled());
}

void PopImportant::SetSystemTradeMasterOptions(bool present) {
  // With present false, Sys_TradeTip is left as it was and only Sys_TradeAuto is disabled.
  if (present && c_.Sys_TradeTip != nullptr) {
    c_.Sys_TradeTip->set_enabled(true);
    c_.Sys_TradeTip->select(true);
  }
  if (c_.Sys_TradeAuto != nullptr) c_.Sys_TradeAuto->set_enabled(present);
}

bool PopImportant::TradeTipSelected(bool own) const {
  const kit::Option* tip = own ? c_.My_TradeTip : c_.Sys_TradeTip;
  // A missing option counts as unticked.
  return tip != nullptr && tip->selected();
}

void PopImportant::OpenTab(kit::Option* tab) {
  // A tab whose name maps to no page changes nothing.
  if (const auto page = TabPage(tab->name())) c_.Switch->select_item(*page);
}

void PopImportant::notify(kit::Notification& n) {
  // Notifications without a sender are dropped. So is everything on a window missing controls, and
  // the router then gets nothing either.
  if (n.sender == nullptr || !missing_controls().empty()) return;
  if (n.type == kit::kNotifyClick) {
    if (n.sender == c_.AlertSetup_Close) {
      show(dk::ShowCommand::hide);
      return;
    }
    // Butt_More hides this window, restores and raises the main window, then sends it
    // WM_MAIN_ACTION 'd' synchronously.
    if (n.sender == c_.Butt_More) {
      show(dk::ShowCommand::hide);
      if (links_.main_window != 0) {
        dk::show_window(links_.main_window, dk::ShowCommand::show_normal);
        dk::set_foreground_window(links_.main_window);
        dk::send(links_.main_window, WM_MAIN_ACTION, 'd', 0);
      }
      return;
    }
    // A tab shows its page; the page's area refreshes it on the same click.
    if (auto* tab = dynamic_cast<kit::Option*>(n.sender); tab != nullptr && TabPage(tab->name()))
      OpenTab(tab);
  }
  // Every notification that did not return above reaches the router, tab clicks included, after
  // their page is shown.
  if (links_.router != nullptr) links_.router->Notify(n);
}

dk::LResult PopImportant::message_filter(const dk::Message& msg, bool& handled) {
  // Only WM_CHAR is screened; every other message passes through with 0.
  if (msg.id != dk::WM_CHAR) return 0;
  const auto ch = static_cast<std::uint32_t>(msg.wparam);
  kit::Control* focus = paint_manager().focus();
  // A character that the field's filter rejects makes a beep and is marked handled, so the edit
  // never receives it.
  if (focus != nullptr && focus == c_.TagPrice && !PriceCharAllowed(ch)) {
    dk::beep(0xFFFFFFFF);
    handled = true;
  }
  if (focus != nullptr && focus == c_.Times && !CountCharAllowed(ch)) {
    dk::beep(0xFFFFFFFF);
    handled = true;
  }
  return 0;
}

dk::LResult PopImportant::OnSettingsCommand(dk::WParam command, dk::LParam row) {
  if (!missing_controls().empty()) return 0;
  // The plan is worked out from the command, the row and whether an alert is being edited. It is
  // applied in order: voice row, tab, currency item, price.
  const SettingsCommandPlan plan = PlanSettingsCommand(command, row, records_.AlertEditing);
  if (plan.VoiceRow >= 0) records_.VoiceRows[plan.VoiceRow].VoiceOption->select(plan.VoiceOn);
  // Without a tab to open, the plan ends after the voice row.
  if (plan.Tab.empty()) return 0;
  auto* tab = paint_manager().find<kit::Option>(plan.Tab);
  if (tab == nullptr) return 0;
  kit::Notification click;
  click.type = kit::kNotifyClick;
  click.sender = tab;
  // The tab's click goes through the paint manager like a user's click, so notify shows its page
  // and the router's handlers run before the option is ticked.
  paint_manager().send_notify(click);
  tab->select(true);
  if (plan.CurrencyItem >= 0) c_.Currency->select_item(plan.CurrencyItem);
  if (plan.PriceRow >= 0) {
    // The target price is the board row's bid, or empty (no length limit) when there is no bid
    // source.
    ShowTargetPrice(links_.board_bid ? links_.board_bid(plan.PriceRow) : std::string());
  }
  return 0;
}

void PopImportant::OnHotKey() {
  // Alt+S hides a visible window.
  if (dk::is_visible(hwnd())) {
    show(dk::ShowCommand::hide);
    return;
  }
  show(dk::ShowCommand::show_normal);
  // The command is sent, not posted, so OnSettingsCommand has run before OnHotKey returns.
  dk::send(hwnd(), WM_SETTINGS_COMMAND, 2, 0);
}

void PopImportant::EndClient() {
  // exit_posted_ lets this run once, though destruction, Alt+F4 and the close command may each
  // arrive.
  if (exit_posted_) return;
  exit_posted_ = true;
  // If there is no main window, or the post fails, the thread's message loop is told to quit
  // instead.
  if (links_.main_window != 0 && dk::post(links_.main_window, dk::WM_CLOSE, 0)) return;
  dk::post_quit(0);
}

void PopImportant::OnSysCommand(const dk::Message& msg) {
  // The low four bits of wparam are masked off before the comparison with SC_CLOSE.
  if ((msg.wparam & 0xFFF0) == dk::SC_CLOSE) {
    EndClient();
    return;
  }
  // Other commands get the default handling. If that changed the maximized state, maxbtn and
  // restorebtn swap visibility, each only when the skin has it.
  const bool was_maximized = dk::is_maximized(hwnd());
  dk::default_window_proc(msg);
  const bool maximized = dk::is_maximized(hwnd());
  if (maximized == was_maximized) return;
  if (kit::Control* max_btn = paint_manager().find_control("maxbtn")) max_btn->set_visible(!maximized);
  if (kit::Control* restore_btn = paint_manager().find_control("restorebtn")) restore_btn->set_visible(maximized);
}

dk::LResult PopImportant::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_DESTROY:
      // The settings go back to the model only when no exit was posted earlier. So after
      // EndClient, or a creation that failed with a handle, the model keeps what it had.
      if (!exit_posted_ && links_.settings != nullptr) CollectSettings(*links_.settings);
      EndClient();
      break;
    case dk::WM_SYSCOMMAND:
      OnSysCommand(msg);
      return 0;
    case dk::WM_SYSKEYDOWN:
      if (msg.wparam == dk::VK_F4) {
        EndClient();
        return 0;
      }
      break;
    case dk::WM_TIMER:
      // Timer ticks go to the router and then on to the base window as well.
      if (links_.router != nullptr) links_.router->Timer(static_cast<std::uint32_t>(msg.wparam));
      break;
    case dk::WM_HOTKEY:
      OnHotKey();
      return 0;
    case WM_SETTINGS_COMMAND:
      return OnSettingsCommand(msg.wparam, msg.lparam);
    default:
      // An unknown message stops here when the router takes it; otherwise the base window handles
      // it.
      if (links_.router != nullptr && links_.router->Message(msg)) return 0;
      break;
  }
  return PopupWindow::on_message(msg);
}

void PopImportant::on_final(dk::Hwnd hwnd) {
  // The filter, the owner's reference and the browser-pane slots are all released before the base
  // call, because that call deletes the object.
  paint_manager().remove_pre_message_filter(this);
  if (links_.on_gone) links_.on_gone();
  BrowserPanes::ClearWindow(hwnd);
  PopupWindow::on_final(hwnd);  // deletes this
}

}  // namespace tolvane::market
