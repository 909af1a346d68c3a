/*
 * Guards config.xml around one start-up read. Load sets loaded_ even when the read fails; when the
 * file exists but did not load, it keeps a copy beside it, or refuses saves if no copy can be
 * made. Save writes only after Load and only when saves are not refused.
 */
#include "client/market/config_store.h"

#include <cstdio>
#include <system_error>

#include "client/market/config_layout.h"
#include "client/market/config_writer.h"
#include "platform/files/kept_copy.h"
#include "platform/time/beijing_clock.h"

namespace tolvane::market {
namespace {

constexpr std::string_view kUnreadableFamily = "unreadable-";

// "unreadable-20261216-083000", Beijing time.
std::string UnreadableTag() {
  const platform::time::BeijingTime t = platform::time::beijing_broken_down(platform::time::beijing_now());
  char stamp[32];
  // The stamp is 15 characters, well within the 32-byte buffer.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return std::string(kUnreadableFamily) + stamp;
}

}  // namespace

std::optional<ConfigReadResult> ConfigStore::Load(Settings& settings, const SymbolNamer& namer) {
  // A second call reads nothing, so settings changed since the first read are not overwritten.
  if (loaded_) return std::nullopt;
  // Set before reading, so saves are allowed even when the read fails or the file is missing.
  loaded_ = true;
  ConfigReadResult result = ReadConfig(exe_folder_, settings, namer);
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, is not treated as unreadable; the
  // next save just creates it.
  if (!result.Loaded && std::filesystem::exists(file(), ec)) {
    UnreadableConfig unreadable;
    unreadable.reason = result.Error;
    std::string error;
    if (auto kept = platform::system::keep_copy_beside(file(), kUnreadableFamily, UnreadableTag(), error)) {
      unreadable.kept = kept->path;
      unreadable.kept_before = kept->already;
    } else {
      unreadable.keep_error = error;
      // Without a kept copy, any later save would replace the only copy of those bytes, so saves
      // stop for this run.
      saves_refused_ = true;
    }
    unreadable_ = std::move(unreadable);
  }
  return result;
}

ConfigStore::SaveResult ConfigStore::Save(const Settings& settings, std::string* error) const {
  if (!loaded_ || saves_refused_) return SaveResult::kNotLoaded;
  return WriteConfig(settings, exe_folder_, error) ? SaveResult::kSaved : SaveResult::kFailed;
}

std::filesystem::path ConfigStore::file() const { return ConfigFilePath(exe_folder_); }

}  // namespace tolvane::market
