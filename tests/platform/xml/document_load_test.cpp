/*
 * Loads XML into a Document and reads it through Node handles. select_first takes an XPath and
 * returns a handle that tests false when nothing matches; next_sibling, children and first_child
 * walk the tree, and text gives an element's text. Two fixtures that differ in encoding and
 * indentation must give the same tree. Further tests cover whitespace, refusal messages, silence
 * on stderr, entity handling, and handles that outlive their document or their node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/document.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::xml::Document;
using platform::xml::Node;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

// The fixtures are read from the source folder named by a compile-time definition.
const std::filesystem::path kFixtures = std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / "fixtures";

// The names met by a reader's walk: the first node at the XPath, then its
// following siblings, up to a limit.
std::vector<std::string> sibling_walk(const Document& doc, const char* xpath, int limit) {
  std::vector<std::string> names;
  Node n = doc.select_first(xpath);
  // Stops after `limit` steps, or when next_sibling returns an empty handle, which tests false.
  for (int i = 0; n && i < limit; ++i, n = n.next_sibling()) names.push_back(n.name());
  return names;
}

std::vector<std::string> child_names(const Node& n) {
  std::vector<std::string> names;
  for (const Node& c : n.children()) names.push_back(c.name());
  return names;
}

class XmlFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(XmlFixture, ReadsTheSameTreeWhateverTheEncodingAndIndentation) {
  std::string error;
  auto doc = Document::load(kFixtures / GetParam(), &error);
  ASSERT_TRUE(doc) << error;

  // The walk starts at the first News and follows its siblings, so it yields three names although
  // ten are allowed. The root's children include a comment as "#comment", while indentation
  // whitespace is not a child.
  EXPECT_EQ(sibling_walk(*doc, "//Reflash//News", 10), (std::vector<std::string>{"News", "News", "Rate"}));
  EXPECT_EQ(child_names(doc->root()), (std::vector<std::string>{"#comment", "News", "News", "Rate"}));
  // The comment's text keeps its surrounding spaces.
  EXPECT_EQ(doc->root().first_child().text(), " 快讯 ");

  const Node first = doc->select_first("//Reflash//News");
  EXPECT_EQ(child_names(first), (std::vector<std::string>{"Time", "Title", "NewsContent", "Link"}));
  const auto children = first.children();
  EXPECT_EQ(children[1].text(), "朱镕基 讲话");  // 镕 is in GBK but not in GB2312
  // The text must read with a plain ampersand in both fixtures.
  EXPECT_EQ(children[2].text(), "欧元 & 美元");
  EXPECT_EQ(children[3].text(), "http://127.0.0.1/a?x=1&y=2");
  // Text content is itself a child node, named "#text".
  EXPECT_EQ(children[1].first_child().name(), "#text");

  const Node second = first.next_sibling();
  // An empty element reads as empty text and has no children at all.
  EXPECT_EQ(second.children()[2].text(), "");
  EXPECT_FALSE(second.children()[2].has_children());
  EXPECT_EQ(doc->select_first("//Reflash//Rate//Bid").text(), "1.30712");
  // A path that matches nothing and a malformed XPath both give an empty handle; a throw would
  // fail the test.
  EXPECT_FALSE(doc->select_first("//Config//General"));
  EXPECT_FALSE(doc->select_first("//[broken"));
}

INSTANTIATE_TEST_SUITE_P(Files, XmlFixture, ::testing::Values("quotes_gbk_indented.xml", "quotes_utf8_flat.xml"));

TEST(XmlLoad, KeepsWhitespaceThatIsAnElementsOnlyText) {
  // Whitespace between elements is dropped, but whitespace that is an element's whole text, or
  // lies inside its text, is kept; d keeps only its comment.
  auto doc = Document::parse("<a>\n  <b>  </b>\n  <c>x\n  y</c>\n  <d>\n    <!-- only a comment -->\n  </d>\n</a>");
  ASSERT_TRUE(doc);
  EXPECT_EQ(child_names(doc->root()), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(child_names(doc->select_first("//d")), (std::vector<std::string>{"#comment"}));
  EXPECT_EQ(doc->select_first("//b").text(), "  ");
  EXPECT_EQ(doc->select_first("//c").text(), "x\n  y");
}

TEST(XmlLoad, RefusesBadFilesWithAReason) {
  TempFolder dir;
  // 2000 content bytes plus tags: over the 1000-byte limit used below, but under 4000.
  write_file(dir / "big.xml", "<a>" + std::string(2000, 'x') + "</a>");

  struct Case {
    const char* name;
    std::filesystem::path file;
    std::size_t limit;
    const char* reason;
  };
  // Each reason must appear in the error together with the file's name.
  const Case cases[] = {
      {"malformed", kFixtures / "malformed.xml", Document::default_max_bytes, "cannot parse"},
      {"missing", dir / "none.xml", Document::default_max_bytes, "cannot open"},
      {"folder", dir.path(), Document::default_max_bytes, "cannot open"},
      {"over the limit", dir / "big.xml", 1000, "larger than 1000"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Document::load(c.file, &error, c.limit)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << c.name << ": " << error;
  }
  // With a 4000-byte limit the same file loads, and a null error pointer is accepted.
  EXPECT_TRUE(Document::load(dir / "big.xml", nullptr, 4000));
  EXPECT_FALSE(Document::parse("")) << "empty input";
  // A declaration alone has no root element, so it is refused as well.
  EXPECT_FALSE(Document::parse("<?xml version=\"1.0\"?>")) << "no root";
}

TEST(XmlLoad, SaysNothingOnStderrAboutAFileItCannotRead) {
  // Inputs a parser might complain about: bytes invalid in the declared encoding, an unknown
  // encoding, a UTF-16 declaration over single-byte text, and mismatched tags. Whether each loads
  // or not, stderr must stay empty, and any failure's message must name the given file name.
  const std::string cases[] = {
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\x81\xff\xff\xff</a>",
      "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><a/>",
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
      "<a><b></a>",
  };
  for (const std::string& bytes : cases) {
    std::string error;
    ::testing::internal::CaptureStderr();
    // The second argument is the name used for the input in messages.
    const bool loaded = Document::parse(bytes, "odd.xml", &error).has_value();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << bytes;
    if (!loaded) {
      EXPECT_NE(error.find("odd.xml"), std::string::npos) << error;
    }
  }
  // A text the declared encoding cannot carry is not printed on saving either.
  auto doc = Document::parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>x</a>");
  ASSERT_TRUE(doc);
  // Characters Latin-1 cannot represent, so serializing must deal with them without printing
  // warnings.
  doc->root().set_text("欧元 \xF0\x9F\x98\x80");
  ::testing::internal::CaptureStderr();
  (void)doc->serialize();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(XmlLoad, NeitherExpandsEntitiesNorReadsExternalFiles) {
  TempFolder dir;
  write_file(dir / "secret.txt", "SECRET");
  write_file(dir / "external.dtd", "<!ENTITY fromdtd \"DTDTEXT\">");
  const std::string secret = (dir / "secret.txt").string();
  const std::string dtd = (dir / "external.dtd").string();
  // Declares an external DTD and two external entities, one a local file and the other a local
  // network address.
  write_file(dir / "entity.xml",
             "<?xml version=\"1.0\"?>\n"
             "<!DOCTYPE Config SYSTEM \"file://" + dtd + "\" [\n"
             "  <!ENTITY xxe SYSTEM \"file://" + secret + "\">\n"
             "  <!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">\n"
             "]>\n"
             "<Config><General><Ver>1&xxe;2</Ver><Net>&net;</Net><Ok>yes</Ok></General></Config>\n");

  std::string error;
  auto doc = Document::load(dir / "entity.xml", &error);
  ASSERT_TRUE(doc) << error;
  const Node general = doc->select_first("//Config//General");
  ASSERT_TRUE(general);
  // &xxe; is dropped rather than expanded, so 1 and 2 join; &net; leaves its element empty.
  EXPECT_EQ(general.children()[0].text(), "12");
  EXPECT_EQ(general.children()[1].text(), "");
  EXPECT_EQ(general.children()[2].text(), "yes");
  const auto saved = doc->serialize();
  ASSERT_TRUE(saved);
  // Neither the secret file nor the DTD's entity text may reach the saved output.
  EXPECT_EQ(saved->find("SECRET"), std::string::npos);
  EXPECT_EQ(saved->find("DTDTEXT"), std::string::npos);
}

TEST(XmlLoad, EntityReferencesReadAsWrittenWhenAsked) {
  const std::string xml =
      "<!DOCTYPE a [<!ENTITY brand \"Tolvane\">]>"
      "<a v=\"x&brand;y&lt;\"><b>1&brand;2</b></a>";
  auto skipped = Document::parse(xml);
  ASSERT_TRUE(skipped);
  // By default an entity reference vanishes and only predefined ones such as &lt; are decoded, in
  // attributes and text alike.
  EXPECT_EQ(skipped->root().attribute("v"), "xy<");
  EXPECT_EQ(skipped->root().text(), "12");

  // With keep_entity_references, the reference stays as the literal text "&brand;", while &lt; is
  // still decoded.
  auto kept = Document::parse(xml, "memory", nullptr, {.keep_entity_references = true});
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->root().attribute("v"), "x&brand;y<");
  EXPECT_EQ(kept->root().attributes().at(0).second, "x&brand;y<");
  EXPECT_EQ(kept->root().text(), "1&brand;2");
  const auto saved = kept->serialize();
  ASSERT_TRUE(saved);
  // Saving must not write the entity's replacement text inside b.
  EXPECT_EQ(saved->find("Tolvane</b>"), std::string::npos) << "never expanded";
}

TEST(XmlLoad, NodeHandlesCannotOutliveTheirDocument) {
  // Default-constructed, so it starts as an empty handle.
  Node kept;
  {
    auto doc = Document::parse("<a><b>x</b></a>");
    ASSERT_TRUE(doc);
    kept = doc->select_first("//b");
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept.text(), "x");
  }
  // Once its document is destroyed, the handle tests false and reading from it throws logic_error,
  // as reading an empty handle does.
  EXPECT_FALSE(kept);
  EXPECT_THROW(kept.text(), std::logic_error);
  EXPECT_THROW(Node().name(), std::logic_error);

  // A node replaced by an edit stays readable, detached.
  auto doc = Document::parse("<a><b>old</b></a>");
  ASSERT_TRUE(doc);
  Node b = doc->select_first("//b");
  // A handle to b's original text node, taken before set_text replaces it.
  const Node old_text = b.first_child();
  b.set_text("new");
  EXPECT_EQ(old_text.text(), "old");
  // The replaced node keeps its text but no longer has a parent.
  EXPECT_FALSE(old_text.parent());
  EXPECT_EQ(b.text(), "new");
}

}  // namespace
