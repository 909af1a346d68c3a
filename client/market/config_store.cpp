#include "client/market/config_store.h"

#include "client/formats/config_layout.h"
#include "client/market/config_writer.h"

namespace tolvane::market {

std::optional<ConfigReadResult> ConfigStore::Load(Settings& settings, const SymbolNamer& namer) {
  if (loaded_) return std::nullopt;
  loaded_ = true;
  return ReadConfig(exe_folder_, settings, namer);
}

ConfigStore::SaveResult ConfigStore::Save(const Settings& settings, std::string* error) const {
  if (!loaded_) return SaveResult::kNotLoaded;
  return WriteConfig(settings, exe_folder_, error) ? SaveResult::kSaved : SaveResult::kFailed;
}

std::filesystem::path ConfigStore::file() const { return ConfigFilePath(exe_folder_); }

}  // namespace tolvane::market
