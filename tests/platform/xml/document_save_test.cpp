/*
 * Saves Documents, either built with create, create_root and append_element or loaded from
 * fixtures, and reloads them to check the round trip. The tests fix how save chooses an encoding
 * and a declaration and how it treats text and names XML cannot carry. A failed save must leave
 * the old file whole and no temporary file behind. Replacing a file must keep its permission bits.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <string>

#include "platform/text/gbk.h"
#include "platform/xml/document.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::xml::Document;
using platform::xml::Node;
using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

const std::filesystem::path kFixtures = std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / "fixtures";

// Covers a non-ASCII attribute name, markup characters in an attribute and in text, a newline, an
// empty element and a trailing sibling.
Document settings_document() {
  Document doc = Document::create();
  Node config = doc.create_root("Config");
  config.set_attribute("托尔瓦内", "credit & <thanks>");
  Node general = config.append_element("General");
  general.append_element("Ver").set_text("1.0.0");
  general.append_element("Text").set_text("第一行\n第二行 & <b>");
  general.append_element("Empty");
  config.append_element("TradeAlert");
  return doc;
}

TEST(XmlSave, NewDocumentIsUtf8WithoutDeclarationAndRoundTrips) {
  TempFolder dir;
  const auto file = dir / "config.xml";
  std::string error;
  ASSERT_TRUE(settings_document().save(file, &error)) << error;

  const std::string bytes = read_file(file);
  // rfind at position 0 checks that the file begins with "<Config", so no declaration was written.
  EXPECT_EQ(bytes.rfind("<Config", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("第一行"), std::string::npos) << "written as UTF-8";

  auto doc = Document::load(file, &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->root().attribute("托尔瓦内"), "credit & <thanks>");
  EXPECT_EQ(doc->root().attributes().size(), 1u);
  EXPECT_EQ(doc->select_first("//Config//General//Ver").text(), "1.0.0");
  EXPECT_EQ(doc->select_first("//Config//General//Text").text(), "第一行\n第二行 & <b>");
  EXPECT_EQ(doc->select_first("//Config//General").next_sibling().name(), "TradeAlert");

  // Saved again, a loaded declaration-less file stays without a declaration.
  ASSERT_TRUE(doc->save(file, &error)) << error;
  EXPECT_EQ(read_file(file).rfind("<Config", 0), 0u);
}

TEST(XmlSave, LoadedGbkDocumentIsSavedBackInGbk) {
  TempFolder dir;
  const auto file = dir / "quotes.xml";
  std::filesystem::copy_file(kFixtures / "quotes_gbk_indented.xml", file);
  std::string error;
  auto doc = Document::load(file, &error);
  ASSERT_TRUE(doc) << error;
  // A fixture read as GBK still reports the encoding name it declares.
  EXPECT_EQ(doc->encoding(), "gb2312");

  Node title = doc->select_first("//Reflash//News//Title");
  title.set_text("镕 改 😀");  // the emoji has no GBK form
  ASSERT_TRUE(doc->save(file, &error)) << error;

  const std::string bytes = read_file(file);
  // The declaration is written back with the loaded encoding.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>", 0), 0u) << bytes.substr(0, 60);
  EXPECT_NE(bytes.find(platform::text::utf8_to_gbk("镕 改")), std::string::npos) << "GBK bytes";
  // The UTF-8 form of 镕 must not occur, yet the emoji comes back after reloading, so it is stored
  // in some form that GBK text can carry.
  EXPECT_EQ(bytes.find("镕"), std::string::npos) << "no UTF-8 bytes";

  auto again = Document::load(file, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->select_first("//Reflash//News//Title").text(), "镕 改 😀");
  EXPECT_EQ(again->select_first("//Reflash//News//NewsContent").text(), "欧元 & 美元");
}

TEST(XmlSave, CleansTextsThatXmlCannotCarry) {
  Document doc = Document::create();
  Node root = doc.create_root("a");
  // A control byte and a byte that is invalid in UTF-8; each is expected to come back as "?".
  root.set_text("x\x01y\xFFz");
  const auto bytes = doc.serialize();
  ASSERT_TRUE(bytes);
  auto again = Document::parse(*bytes);
  ASSERT_TRUE(again) << *bytes;
  EXPECT_EQ(again->root().text(), "x?y?z");
  // Bad element names throw when appended: one with a leading digit and one containing a space.
  EXPECT_THROW(root.append_element("1bad"), std::invalid_argument);
  EXPECT_THROW(root.append_element("a b"), std::invalid_argument);
}

TEST(XmlSave, FailedSaveLeavesTheOldFile) {
  TempFolder dir;
  const auto file = dir / "config.xml";
  write_file(file, "<Config>old</Config>");
  const Document doc = settings_document();

  // Target is a directory.
  std::filesystem::create_directory(dir / "folder.xml");
  std::string error;
  EXPECT_FALSE(doc.save(dir / "folder.xml", &error));
  EXPECT_NE(error.find("folder.xml"), std::string::npos) << error;

  // Folder read-only (root may write anyway, so only check when it can't).
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (access(dir.path().c_str(), W_OK) != 0) {
    EXPECT_FALSE(doc.save(file, &error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    EXPECT_EQ(read_file(file), "<Config>old</Config>");
  }
  // Write permission is restored before the next case and before the folder is removed.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);

  // A write that fails half way (file size limit): the old file stays whole.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The signal would end the process once the size limit is hit; ignoring it turns that into a
  // failed write.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 16 bytes is less than the document needs, so the write stops partway.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = doc.save(file, &error);
  // The limit and the handler are restored before any expectation is checked.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved_ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  // No temporary file is left behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  // Only config.xml and the folder.xml directory may remain.
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(read_file(file), "<Config>old</Config>");
}

TEST(XmlSave, ReplacingKeepsTheFileMode) {
  TempFolder dir;
  const auto file = dir / "config.xml";
  write_file(file, "<Config/>");
  // A mode unlike the usual default for new files, so the check can tell a kept mode from a fresh
  // one.
  chmod(file.c_str(), 0600);
  ASSERT_TRUE(settings_document().save(file));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
