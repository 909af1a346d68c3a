#pragma once
// PopImportantInstance: the client's one handle to the alert-and-settings
// window. Made (empty) when the client is wired, before any window;
// Create makes the window, and the handle forgets it when it is gone. The
// intents of PopImportantHandle go to the window while it exists. Areas that
// work inside the window (its tabs) reach it through window().

#include <atomic>

#include "client/popups/pop_important.h"
#include "client/popups/pop_important_handle.h"

namespace tolvane::market {

class PopImportantInstance : public PopImportantHandle {
 public:
  PopImportantInstance() = default;
  PopImportantInstance(const PopImportantInstance&) = delete;
  PopImportantInstance& operator=(const PopImportantInstance&) = delete;

  // Makes the window with these links (the handle adds its router and its
  // own forgetting); false when it could not be made (PopImportant's rules).
  bool Create(PopImportantLinks links);
  // The window, nullptr before Create and after the window is gone.
  PopImportant* window() const { return window_; }

  platform::desktop::Hwnd hwnd() const override { return hwnd_.load(); }

  void ShowOwnTrader(std::string_view name) override;
  void ShowOwnTraderValidity(std::string_view text) override;
  void ShowSystemTrader(std::string_view label, std::string_view validity) override;
  void EnableOwnTraderEntry(bool enabled) override;
  void SetOwnTradeMasterOptions(bool named) override;
  void SetSystemTradeMasterOptions(bool present) override;
  void EnableTraderRequests(bool enabled) override;
  bool TradeTipSelected(bool own) const override;
  void SetAlertCurrency(int row, std::string_view text) override;
  void SetVoicePriceRow(int row, std::string_view symbol, std::string_view bid) override;
  void SetVoiceRowLive(int row, bool live) override;
  std::string SymbolName(std::string_view symbol) override;
  void ShowTerminals(const std::vector<std::string>& titles) override;
  bool TerminalChoiceEnabled() const override;
  void EnableTerminalChoice(bool enabled) override;
  void SelectTerminal(int index) override;
  void LockBoardChoices(const std::array<std::string, kBoardRowCount>& names) override;
  void UnlockBoardChoices(const std::array<std::string, kBoardRowCount>& names) override;
  void SetVoicePreviewWaiting(bool waiting) override;
  void EndTrainingPreview() override;
  std::unique_ptr<platform::kit::Control> AddImportantRow(
      std::unique_ptr<platform::kit::Control> row) override;
  void ApplyLoadedSettings(const ConfigReadResult& result) override;
  void CollectSettings(Settings& settings) const override;

 private:
  PopImportant* window_ = nullptr;
  std::atomic<platform::desktop::Hwnd> hwnd_{0};
};

}  // namespace tolvane::market
