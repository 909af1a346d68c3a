#pragma once
// config.xml as the client uses it: read once at the start-up step, written
// at each exit, and never written before the start-up read has run, so an
// exit during the login keeps the settings and alerts saved before.

#include <filesystem>
#include <optional>
#include <string>

#include "client/market/config_reader.h"
#include "client/market/settings.h"

namespace tolvane::market {

class ConfigStore {
 public:
  explicit ConfigStore(std::filesystem::path exe_folder) : exe_folder_(std::move(exe_folder)) {}

  // The start-up read (file id 0). Runs once; later calls read nothing and
  // give nothing. After it, saves are allowed whether the file existed or not.
  std::optional<ConfigReadResult> Load(Settings& settings, const SymbolNamer& namer = {});

  bool loaded() const { return loaded_; }

  enum class SaveResult { kSaved, kNotLoaded, kFailed };
  // SaveConfig. Before Load has run nothing is written.
  SaveResult Save(const Settings& settings, std::string* error = nullptr) const;

  std::filesystem::path file() const;

 private:
  std::filesystem::path exe_folder_;
  bool loaded_ = false;
};

}  // namespace tolvane::market
