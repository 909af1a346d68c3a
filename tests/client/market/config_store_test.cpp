// The settings file as the client keeps it: a config.xml that does not load
// is kept beside it before anything can replace it, once for the same bytes.
#include "client/market/config_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/market/config_writer.h"
#include "tests/client/market/temp_folder.h"

namespace tolvane::market {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Returns the copies kept beside config.xml, found by their config.xml.unreadable- prefix and
// sorted so they can be compared as a vector.
std::vector<fs::path> KeptFiles(const fs::path& folder) {
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with("config.xml.unreadable-")) kept.push_back(e.path());
  std::sort(kept.begin(), kept.end());
  return kept;
}

// A file the user's alerts were in: readable except for its damage.
std::string GoodFile(const fs::path& folder) {
  Settings s;
  s.AlertCounts = 1;
  s.AlertEntries[0].Rats = "EURUSD";
  s.AlertEntries[0].Price = "1.2345";
  EXPECT_TRUE(WriteConfig(s, folder));
  return ReadFile(folder / "config.xml");
}

// Each case must load as defaults, copy the damaged bytes into one kept file and report that
// keeping as new. A second store on the same bytes then reports kept_before and the same path
// instead of making another copy.
TEST(ConfigStore, AnUnreadableFileIsKeptBesideItAndTheNextSaveWritesANewOne) {
  TempFolder probe;
  const std::string good = GoodFile(probe.path());
  // The large case holds 17 MiB of spaces inside the root, which exceeds the XML layer's size
  // limit.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"not XML", "这不是XML"},
      {"over the XML layer's limit", "<Config>" + std::string(17 * 1024 * 1024, ' ') + "</Config>"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    WriteFile(dir / "config.xml", c.bytes);
    ConfigStore store(dir.path());
    Settings settings;
    // Load still succeeds on damage; the damage is reported through unreadable() rather than by a
    // failed load.
    ASSERT_TRUE(store.Load(settings));
    ASSERT_TRUE(store.unreadable());
    EXPECT_FALSE(store.unreadable()->reason.empty());
    ASSERT_TRUE(store.unreadable()->kept);
    EXPECT_FALSE(store.unreadable()->kept_before);
    const fs::path kept = *store.unreadable()->kept;
    EXPECT_EQ(KeptFiles(dir.path()), std::vector<fs::path>{kept});
    EXPECT_EQ(ReadFile(kept), c.bytes);

    // The next start with the same damaged file: kept already, no copy.
    {
      ConfigStore again(dir.path());
      Settings s;
      ASSERT_TRUE(again.Load(s));
      ASSERT_TRUE(again.unreadable());
      EXPECT_TRUE(again.unreadable()->kept_before);
      EXPECT_EQ(again.unreadable()->kept, kept);
    }

    std::string error;
    // The save replaces config.xml but leaves the kept copy. Afterwards a fresh store loads
    // cleanly and only one copy exists.
    EXPECT_EQ(store.Save(settings, &error), ConfigStore::SaveResult::kSaved) << error;
    EXPECT_EQ(ReadFile(kept), c.bytes) << "the save leaves the kept file";
    ConfigStore next(dir.path());
    Settings s;
    ASSERT_TRUE(next.Load(s));
    EXPECT_FALSE(next.unreadable());
    EXPECT_EQ(KeptFiles(dir.path()).size(), 1u);
  }
}

// With no file, unreadable() stays empty and the first save writes normally.
TEST(ConfigStore, AMissingFileIsNoDamage) {
  TempFolder dir;
  ConfigStore store(dir.path());
  Settings settings;
  ASSERT_TRUE(store.Load(settings));
  EXPECT_FALSE(store.unreadable());
  EXPECT_EQ(store.Save(settings), ConfigStore::SaveResult::kSaved);
}

// Here config.xml is a directory, so it cannot be copied aside. keep_error is set, kept stays
// empty, and Save refuses with kNotLoaded, leaving the directory's contents untouched.
TEST(ConfigStore, AFileThatCannotBeKeptIsNeverWritten) {
  TempFolder dir;
  fs::create_directory(dir / "config.xml");
  WriteFile(dir / "config.xml" / "inside", "x");
  ConfigStore store(dir.path());
  Settings settings;
  ASSERT_TRUE(store.Load(settings));
  ASSERT_TRUE(store.unreadable());
  EXPECT_FALSE(store.unreadable()->kept);
  EXPECT_FALSE(store.unreadable()->keep_error.empty());
  EXPECT_EQ(store.Save(settings), ConfigStore::SaveResult::kNotLoaded);
  EXPECT_EQ(ReadFile(dir / "config.xml" / "inside"), "x");
}

}  // namespace
}  // namespace tolvane::market
