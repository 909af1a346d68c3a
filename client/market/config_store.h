#pragma once
// config.xml as the client uses it: read once at the start-up step, written
// at each exit, and never written before the start-up read has run, so an
// exit during the login keeps the settings and alerts saved before.
//
// A file that is there but does not load (cut short, too large for the XML
// layer, not XML) is kept beside it as "config.xml.unreadable-<Beijing date
// and time>" before anything can replace it; the start goes on with the
// defaults, and the next save writes a new config.xml. The same bytes are
// kept once: a later start that finds them kept already makes no second
// copy. When no copy can be made, saves are refused for the run, so the
// file stays as it is.

#include <filesystem>
#include <optional>
#include <string>

#include "client/market/config_reader.h"
#include "client/market/settings.h"

namespace tolvane::market {

struct UnreadableConfig {
  std::string reason;                         // why it did not load
  std::optional<std::filesystem::path> kept;  // where it is kept
  bool kept_before = false;                   // an earlier start kept these bytes
  std::string keep_error;                     // why no copy could be made
};

class ConfigStore {
 public:
  explicit ConfigStore(std::filesystem::path exe_folder) : exe_folder_(std::move(exe_folder)) {}

  // The start-up read (file id 0). Runs once; later calls read nothing and
  // give nothing. After it, saves are allowed whether the file existed or
  // not (unless an unreadable file could not be kept).
  std::optional<ConfigReadResult> Load(Settings& settings, const SymbolNamer& namer = {});

  bool loaded() const { return loaded_; }
  // Set by Load when the file was there and did not load.
  const std::optional<UnreadableConfig>& unreadable() const { return unreadable_; }

  enum class SaveResult { kSaved, kNotLoaded, kFailed };
  // SaveConfig. Before Load has run nothing is written.
  SaveResult Save(const Settings& settings, std::string* error = nullptr) const;

  std::filesystem::path file() const;

 private:
  std::filesystem::path exe_folder_;
  bool loaded_ = false;
  bool saves_refused_ = false;
  std::optional<UnreadableConfig> unreadable_;
};

}  // namespace tolvane::market
