// The updater's reading of the descriptor and config.xml, and the one
// change it makes to config.xml.
#include "updater/logic/config_xml.h"

#include <gtest/gtest.h>

#include "client/market/config_writer.h"
#include "platform/text/gbk.h"
#include "tests/support/temp_folder.h"

namespace morvask {
namespace {

using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

// Replaces only the first match. If the match is absent, the text comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The file comes from the client's own writer, with an alert and Chinese text. Comparing it with
// its earlier bytes shows that the write changes nothing but the Ver text.
TEST(ConfigXml, TheVersionWriteChangesOnlyVerInTheClientsFile) {
  TempFolder dir;
  tolvane::market::Settings settings;
  settings.Ver = "1.0.0";
  settings.TrainText = "训练文字，含中文";
  settings.AlertCounts = 1;
  settings.AlertEntries[0].Rats = "EURUSD";
  settings.AlertEntries[0].Price = "1.0850";
  settings.AlertEntries[0].Plan = "突破";
  ASSERT_TRUE(tolvane::market::WriteConfig(settings, dir.path()));
  const std::string before = read_file(dir / "config.xml");
  ASSERT_NE(before.find("<Ver>1.0.0</Ver>"), std::string::npos) << before;

  std::string error;
  ASSERT_TRUE(WriteInstalledVersion(dir / "config.xml", "9.9.9", &error)) << error;
  EXPECT_EQ(read_file(dir / "config.xml"), Replaced(before, "<Ver>1.0.0</Ver>", "<Ver>9.9.9</Ver>"));
  EXPECT_EQ(ReadInstalled(dir / "config.xml").cur_ver, "9.9.9");
}

// The file is GBK and declares gb2312. The expected bytes are the GBK original with only Ver
// swapped, so the write neither re-encodes nor reformats the file.
TEST(ConfigXml, AGbkFileKeepsItsEncodingAndEverythingButVer) {
  TempFolder dir;
  const std::string original = platform::text::utf8_to_gbk(
      "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<Config Tolvane=\"外汇\">\n  <General>\n    "
      "<Ver>1.0.0</Ver>\n"
      "    <Text>中文训练</Text>\n    <SoftPath>/opt/x/</SoftPath>\n  </General>\n  "
      "<TradeAlert/>\n</Config>\n");
  write_file(dir / "config.xml", original);
  ASSERT_TRUE(WriteInstalledVersion(dir / "config.xml", "2.0", nullptr));
  EXPECT_EQ(read_file(dir / "config.xml"), Replaced(original, "<Ver>1.0.0</Ver>", "<Ver>2.0</Ver>"));
}

// With no file at all, the write succeeds and leaves one that ReadInstalled reads 3.0 from.
TEST(ConfigXml, AMissingFileOrVerIsWrittenAndABrokenFileIsLeftAlone) {
  TempFolder dir;
  ASSERT_TRUE(WriteInstalledVersion(dir / "config.xml", "3.0", nullptr));
  EXPECT_EQ(ReadInstalled(dir / "config.xml").cur_ver, "3.0") << "a minimal file";

  // A file without Ver gets one, and SoftPath is still read back.
  write_file(dir / "config.xml", "<Config><General><SoftPath>/a/</SoftPath></General></Config>");
  ASSERT_TRUE(WriteInstalledVersion(dir / "config.xml", "3.1", nullptr));
  const Installed installed = ReadInstalled(dir / "config.xml");
  EXPECT_EQ(installed.cur_ver, "3.1");
  EXPECT_EQ(installed.soft_path, "/a/");

  // Unclosed elements make the write fail with an error text and leave the file's bytes as they
  // were.
  const std::string broken = "<Config><General><Ver>1.0</Ver>";
  write_file(dir / "config.xml", broken);
  std::string error;
  EXPECT_FALSE(WriteInstalledVersion(dir / "config.xml", "3.2", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read_file(dir / "config.xml"), broken);
}

// Only the first General counts. Ver is cut to 19 characters, so "1.2.3.4.5.6.7.8.9.10.11" becomes
// "1.2.3.4.5.6.7.8.9.1", and 1500 note bytes become 1023. The query string stays in the address.
TEST(ConfigXml, TheDescriptorGivesVersionAddressNotesAndSignatureCutLikeTheClient) {
  TempFolder dir;
  const std::string long_notes(1500, 'n');
  write_file(dir / "morvask.xml",
             "<Config><General><Ver>1.2.3.4.5.6.7.8.9.10.11</Ver><UpdataText>" + long_notes +
                 "</UpdataText><Downdload>http://h/p.zip?a=1</Downdload><PackageSign>c2ln</PackageSign>"
                 "<SoftPer>0</SoftPer></General><General><Ver>other</Ver></General></Config>");
  const Descriptor d = ReadDescriptor(dir / "morvask.xml");
  EXPECT_EQ(d.new_ver, "1.2.3.4.5.6.7.8.9.1");
  EXPECT_EQ(d.notes, std::string(1023, 'n'));
  EXPECT_EQ(d.package_url, "http://h/p.zip?a=1");
  EXPECT_EQ(d.package_sign, "c2ln");

  // A missing descriptor gives empty fields rather than failing.
  const Descriptor none = ReadDescriptor(dir / "absent.xml");
  EXPECT_TRUE(none.new_ver.empty() && none.package_url.empty() && none.notes.empty() &&
              none.package_sign.empty());
}

}  // namespace
}  // namespace morvask
