#pragma once
// PopImportant: the alert-and-settings window (skin QuilletAlertUI.xml with
// Setup_UI.xml and Voice_UI.xml nested). One instance for the process,
// created hidden and centred by the start-up step; shown by Alt+S, by the
// main window's buttons and by the price windows through
// WM_SETTINGS_COMMAND. Five tabs: SystemSetup, ImportantData, VoicePrice,
// TradeAlert, TradeTraing (pages 0-4 of "switch").
//
// Rules a caller must know:
// - Create() applies the settings model it is given (the defaults, before
//   the start-up read); after the read, call ApplySettings again with the
//   reader's alert rows.
// - Create() answers nullptr when the window can't be built or its skins
//   lack a control it needs; it has then shown the box naming them and
//   closed the main window with WM_CLOSE 1 (no save).
// - The hot key Alt+S (id 1001) toggles the window; when it is taken, the
//   box "注册热键失败！" is shown and the window works without it.
// - Alt+F4 (or the system menu's close) and the window's destruction end
//   the client through the main window's saving exit (WM_CLOSE 0 posted to
//   it); before a destruction the window hands its settings back to the
//   model first. The close button hides the window.
// - Timers 14 (alert check, 3 s) and 16 (voice prices, 1 s) run from
//   creation; 117 is the training line. Their ticks, the notifications the
//   window leaves (a tab's click too, once its page is shown) and the
//   messages it does not handle go to its router, where the tabs' areas
//   registered their handlers.
// - The rest of the client reaches the window through its one handle,
//   PopImportantInstance (pop_important_instance.h), which makes it.
// - UI thread only, except BrowserPanes.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/base/router.h"
#include "client/base/table_sizes.h"
#include "client/base/timer_ids.h"
#include "client/market/config_reader.h"
#include "client/market/settings.h"
#include "client/market/symbol_list.h"
#include "client/popups/pop_important_records.h"
#include "client/popups/setup_builder_callback.h"
#include "client/popups/trader_labels.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/combo.h"
#include "platform/kit/edit.h"
#include "platform/kit/list.h"
#include "platform/kit/popup_window.h"
#include "platform/kit/rich_edit.h"

namespace tolvane::market {

inline constexpr std::string_view kPopImportantSkin = "QuilletAlertUI.xml";
inline constexpr int kSettingsHotKeyId = 1001;
inline constexpr std::uint32_t kAlertCheckMs = 3000;
inline constexpr std::uint32_t kVoicePriceMs = 1000;

struct PopImportantLinks {
  platform::desktop::Hwnd main_window = 0;
  // The settings model: applied with ApplySettings, filled back by
  // CollectSettings (also right before the window is destroyed).
  Settings* settings = nullptr;
  // The bid text of a quote-board row (its BidLabel).
  std::function<std::string(int row)> board_bid;
  // Trade masters known when the window is made.
  TraderInfo traders;
  // Where the window hands on what its own cases leave; may be null.
  Router* router = nullptr;
  // Called when the window is gone.
  std::function<void()> on_gone;
};

// The controls the window keeps; all are found at creation.
struct PopImportantControls {
  platform::kit::Control* AlertSetup_Close = nullptr;
  platform::kit::List* Important_List = nullptr;
  platform::kit::Control* Butt_More = nullptr;
  platform::kit::Combo* Select_Mt4 = nullptr;
  platform::kit::Combo* AlertTime = nullptr;
  platform::kit::Option* CheckNews = nullptr;
  platform::kit::Option* CheckFina = nullptr;
  platform::kit::Option* CheckVoice = nullptr;
  platform::kit::Option* ChooseAlert = nullptr;
  platform::kit::Option* ChooseAll = nullptr;
  platform::kit::Control* ButtonSetup_Ok = nullptr;
  platform::kit::Option* Bootallow = nullptr;
  platform::kit::Option* TradeAlert = nullptr;
  platform::kit::Option* ImportantData = nullptr;
  platform::kit::Option* VoicePrice = nullptr;
  platform::kit::Option* SystemSetup = nullptr;
  platform::kit::Option* TradeTraing = nullptr;
  platform::kit::TabLayout* Switch = nullptr;  // "switch"
  platform::kit::Control* Button_New = nullptr;
  platform::kit::Control* Button_Clear = nullptr;
  platform::kit::Control* Button_Ok = nullptr;
  platform::kit::Control* Button_Del = nullptr;
  platform::kit::List* Alert_List = nullptr;
  platform::kit::Control* ButtonVoice_Apply = nullptr;
  platform::kit::Control* ButtonVoice_Cancle = nullptr;
  platform::kit::Control* ButtonVoice_Ok = nullptr;
  std::array<platform::kit::Combo*, kBoardRowCount> Currency_{};  // Currency_1 ... Currency_8
  platform::kit::Combo* PerDots = nullptr;
  platform::kit::Combo* PerTimes = nullptr;
  platform::kit::Option* ChooseDots = nullptr;
  platform::kit::Option* ChooseTime = nullptr;
  platform::kit::Combo* WaveName = nullptr;
  platform::kit::Combo* Currency = nullptr;
  platform::kit::Edit* TagPrice = nullptr;
  platform::kit::Edit* Times = nullptr;
  platform::kit::Edit* Alert_Content = nullptr;
  platform::kit::Option* Check_Voice = nullptr;
  platform::kit::Option* Check_Notify = nullptr;
  platform::kit::Option* Check_Sms = nullptr;
  platform::kit::Option* Play = nullptr;
  platform::kit::Option* Stop = nullptr;
  platform::kit::Combo* TrainTimes = nullptr;
  platform::kit::RichEdit* TrainText = nullptr;
  platform::kit::Control* ButtonTrain_Apply = nullptr;
  platform::kit::Control* ButtonTrain_Ok = nullptr;
  platform::kit::Control* ButtonTrain_Cancle = nullptr;
  platform::kit::Control* add_single = nullptr;
  platform::kit::Control* del_single = nullptr;
  platform::kit::Option* Sys_TradeAuto = nullptr;
  platform::kit::Option* Sys_TradeTip = nullptr;
  platform::kit::Option* My_TradeAuto = nullptr;
  platform::kit::Option* My_TradeTip = nullptr;
  // TraderControls: written later by the server session (on the UI thread).
  platform::kit::Control* Sys_Trader = nullptr;
  platform::kit::Control* Sys_Littime = nullptr;
  platform::kit::Control* My_littime = nullptr;
  platform::kit::Edit* My_Trader = nullptr;
  // Items made here.
  std::array<platform::kit::ListLabelElement*, kBoardRowCount> AlertCurrencyItems{};
  std::array<std::array<platform::kit::ListLabelElement*, kSymbolCount>, kBoardRowCount> BoardChoiceItems{};
  std::array<platform::kit::ListLabelElement*, 4> PerDotsItems{};
  std::array<platform::kit::ListLabelElement*, 4> PerTimesItems{};
  std::array<platform::kit::ListLabelElement*, 3> TerminalItems{};
  std::array<platform::kit::ListLabelElement*, 3> AlertTimeItems{};
  std::array<platform::kit::ListLabelElement*, 4> TrainTimesItems{};
};

class PopImportant : public platform::kit::PopupWindow, public platform::kit::MessageFilter {
 public:
  PopImportantRecords& records() { return records_; }
  const PopImportantRecords& records() const { return records_; }
  const PopImportantControls& controls() const { return c_; }
  const PopImportantLinks& links() const { return links_; }

  // After the start-up read: the settings go to the records and controls,
  // and the alert list gets one row per entry in use (with the reader's row
  // texts where given).
  void ApplySettings(const Settings& settings, const std::vector<AlertRowText>* rows = nullptr);
  // Before a save: what the window holds goes back to the model.
  void CollectSettings(Settings& settings) const;

  // The alert editor's target price: the bid text, and no more bytes than
  // it has (an empty bid sets no limit).
  void ShowTargetPrice(std::string_view bid);

  // Text of item `row` of the alert editor's currency list (the rate reader).
  void SetAlertCurrencyText(int row, std::string_view text);
  // The voice-price row of a board row gets the row's symbol and bid, live.
  void SetVoicePriceRow(int row, std::string_view symbol, std::string_view bid);
  // Live of a board row's voice-price row (off: the row is not spoken).
  void SetVoiceRowLive(int row, bool live);

  // SymbolDisplayName: the Chinese name and the decimals of a symbol into
  // SymbolNameText, SymbolDecimals, SymbolNameWhole and SymbolNamePart (see
  // symbol_names.h; the decimals stay as they were for codes without).
  void SymbolDisplayName(std::string_view symbol);

  // The terminal choice Select_Mt4: its first items show the terminals'
  // titles, the others are hidden; enabled or not; item `index` selected
  // (raising its item-select).
  void ShowTerminals(const std::vector<std::string>& titles);
  bool TerminalChoiceEnabled() const;
  void EnableTerminalChoice(bool enabled);
  void SelectTerminal(int index);
  // The board choices Currency_1 to Currency_8 while a terminal supplies the
  // board: each first item shows the row's symbol, selected, and the lists
  // are disabled. Unlocked, each first item gets "EURUSD" back, the lists are
  // enabled and each selects the symbol its row shows.
  void LockBoardChoices(const std::array<std::string, kBoardRowCount>& names);
  void UnlockBoardChoices(const std::array<std::string, kBoardRowCount>& names);

  // The speech thread's previews: the voice page's button waits (disabled,
  // "请等待...") or is back ("试听"); the training page's preview has ended.
  void SetVoicePreviewWaiting(bool waiting);
  void EndTrainingPreview();
  // Adds a row to Important_List; answers it back when the skin has none.
  std::unique_ptr<platform::kit::Control> AddImportantRow(std::unique_ptr<platform::kit::Control> row);

  // Trade masters: see PopImportantHandle and TraderDisplay.
  void ShowOwnTrader(std::string_view name);
  void ShowOwnTraderValidity(std::string_view text);
  void ShowSystemTrader(std::string_view label, std::string_view validity);
  void EnableOwnTraderEntry(bool enabled);
  void EnableTraderRequests(bool enabled);
  void SetOwnTradeMasterOptions(bool named);
  void SetSystemTradeMasterOptions(bool present);
  bool TradeTipSelected(bool own) const;

  void notify(platform::kit::Notification& n) override;
  platform::desktop::LResult message_filter(const platform::desktop::Message& msg, bool& handled) override;

 protected:
  std::string skin_file() const override { return std::string(kPopImportantSkin); }
  platform::kit::BuilderCallback* builder_callback() override { return &callback_; }
  void init_window() override;
  void creation_failed() override;  // tells the user, ends the client
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;
  void on_final(platform::desktop::Hwnd hwnd) override;

 private:
  friend class PopImportantInstance;
  // Answers nullptr when the window can't be made (see above).
  static PopImportant* Create(PopImportantLinks links);
  explicit PopImportant(PopImportantLinks links) : links_(std::move(links)) {}
  void FindControls();
  void FillItems();
  void InitRecordsAndControls();
  void OnHotKey();
  platform::desktop::LResult OnSettingsCommand(platform::desktop::WParam command, platform::desktop::LParam row);
  void OpenTab(platform::kit::Option* tab);
  void EndClient();
  void OnSysCommand(const platform::desktop::Message& msg);

  PopImportantLinks links_;
  SetupBuilderCallbackEx callback_;
  PopImportantRecords records_;
  PopImportantControls c_;
  bool exit_posted_ = false;
};

}  // namespace tolvane::market
