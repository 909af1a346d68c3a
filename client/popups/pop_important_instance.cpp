/*
 * Forwards each intent of the handle to the window while one exists, and otherwise gives the
 * handle's no-window answers: nothing done, false, the symbol code itself, or the row handed back.
 * Create writes the handle's router and an on_gone callback into the links before the window is
 * made. The window calls on_gone when it is gone, which clears window_ and hwnd_, so every
 * forwarder then takes its no-window branch. hwnd_ is atomic because any thread may read hwnd(),
 * while window_ is read and written on the UI thread.
 */
#include "client/popups/pop_important_instance.h"

namespace tolvane::market {

bool PopImportantInstance::Create(PopImportantLinks links) {
  // The router and on_gone written here replace whatever the caller put in those two fields.
  links.router = &router();
  // Clearing both fields sends every later intent down its no-window branch, and makes hwnd()
  // answer 0, so callers that check for 0 stop sending to the window.
  links.on_gone = [this] {
    window_ = nullptr;
    hwnd_.store(0);
  };
  window_ = PopImportant::Create(std::move(links));
  // hwnd_ is published only after Create returns; a failed create leaves window_ nullptr and hwnd
  // 0, and the call answers false.
  hwnd_.store(window_ != nullptr ? window_->hwnd() : 0);
  return window_ != nullptr;
}

void PopImportantInstance::ShowOwnTrader(std::string_view name) {
  if (window_ != nullptr) window_->ShowOwnTrader(name);
}

void PopImportantInstance::ShowOwnTraderValidity(std::string_view text) {
  if (window_ != nullptr) window_->ShowOwnTraderValidity(text);
}

void PopImportantInstance::ShowSystemTrader(std::string_view label, std::string_view validity) {
  if (window_ != nullptr) window_->ShowSystemTrader(label, validity);
}

void PopImportantInstance::EnableOwnTraderEntry(bool enabled) {
  if (window_ != nullptr) window_->EnableOwnTraderEntry(enabled);
}

void PopImportantInstance::SetOwnTradeMasterOptions(bool named) {
  if (window_ != nullptr) window_->SetOwnTradeMasterOptions(named);
}

void PopImportantInstance::SetSystemTradeMasterOptions(bool present) {
  if (window_ != nullptr) window_->SetSystemTradeMasterOptions(present);
}

void PopImportantInstance::EnableTraderRequests(bool enabled) {
  if (window_ != nullptr) window_->EnableTraderRequests(enabled);
}

// Short-circuits to false without a window, the same answer as the base class.
bool PopImportantInstance::TradeTipSelected(bool own) const {
  return window_ != nullptr && window_->TradeTipSelected(own);
}

void PopImportantInstance::SetAlertCurrency(int row, std::string_view text) {
  if (window_ != nullptr) window_->SetAlertCurrencyText(row, text);
}

void PopImportantInstance::SetVoicePriceRow(int row, std::string_view symbol, std::string_view bid) {
  if (window_ != nullptr) window_->SetVoicePriceRow(row, symbol, bid);
}

void PopImportantInstance::SetVoiceRowLive(int row, bool live) {
  if (window_ != nullptr) window_->SetVoiceRowLive(row, live);
}

// SymbolDisplayName leaves its result in the window's records instead of returning it, so the name
// is read back from SymbolNameText right away. The lookup also overwrites the records' other
// symbol fields as a side effect.
std::string PopImportantInstance::SymbolName(std::string_view symbol) {
  if (window_ == nullptr) return std::string(symbol);
  window_->SymbolDisplayName(symbol);
  return window_->records().SymbolNameText;
}

void PopImportantInstance::ShowTerminals(const std::vector<std::string>& titles) {
  if (window_ != nullptr) window_->ShowTerminals(titles);
}

bool PopImportantInstance::TerminalChoiceEnabled() const {
  return window_ != nullptr && window_->TerminalChoiceEnabled();
}

void PopImportantInstance::EnableTerminalChoice(bool enabled) {
  if (window_ != nullptr) window_->EnableTerminalChoice(enabled);
}

void PopImportantInstance::SelectTerminal(int index) {
  if (window_ != nullptr) window_->SelectTerminal(index);
}

void PopImportantInstance::LockBoardChoices(const std::array<std::string, kBoardRowCount>& names) {
  if (window_ != nullptr) window_->LockBoardChoices(names);
}

void PopImportantInstance::UnlockBoardChoices(const std::array<std::string, kBoardRowCount>& names) {
  if (window_ != nullptr) window_->UnlockBoardChoices(names);
}

void PopImportantInstance::SetVoicePreviewWaiting(bool waiting) {
  if (window_ != nullptr) window_->SetVoicePreviewWaiting(waiting);
}

void PopImportantInstance::EndTrainingPreview() {
  if (window_ != nullptr) window_->EndTrainingPreview();
}

std::unique_ptr<platform::kit::Control> PopImportantInstance::AddImportantRow(
    std::unique_ptr<platform::kit::Control> row) {
  // Without a window the row goes back unchanged, so the caller keeps ownership of it; with one,
  // whatever the window answers is passed back.
  return window_ != nullptr ? window_->AddImportantRow(std::move(row)) : std::move(row);
}

// Both the window and its links' settings object are needed; if either is missing, the loaded
// result is not applied.
void PopImportantInstance::ApplyLoadedSettings(const ConfigReadResult& result) {
  if (window_ != nullptr && window_->links().settings != nullptr)
    window_->ApplySettings(*window_->links().settings, &result.AlertRows);
}

void PopImportantInstance::CollectSettings(Settings& settings) const {
  if (window_ != nullptr) window_->CollectSettings(settings);
}

}  // namespace tolvane::market
