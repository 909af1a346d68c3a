/*
 * Exercises WalkXmlFile, which loads an XML file, finds the first element at a reader mode's XPath
 * and hands the children of that element and of each element sibling after it to an
 * ElementVisitor, up to a limit. The Recorder visitor keeps each element's children as "name=text"
 * strings under the element's index and records the AfterWalk call. The tests compare the returned
 * WalkResult (loaded, walked, visited, error) with what the visitor saw. The last test checks that
 * FindReaderMode finds each mode in kReaderModes by its number.
 */
#include "client/market/xml_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/market/temp_folder.h"

namespace tolvane::market {
namespace {

using test::TempFolder;
using test::WriteFile;

// Records every element visited and the children it was handed.
class Recorder : public ElementVisitor {
 public:
  // The vector grows to index + 1 on demand, so an index that skips ahead leaves empty lists for
  // the indices before it.
  void OnChild(int index, const XmlChild& child) override {
    if (elements.size() <= static_cast<std::size_t>(index)) elements.resize(index + 1);
    elements[index].push_back(std::string(child.name) + "=" + std::string(child.text));
  }
  // passes counts the calls, so a test can tell a single call from none. pass_visited keeps the
  // count handed to the last call.
  void AfterWalk(int visited) override {
    ++passes;
    pass_visited = visited;
  }
  std::vector<std::vector<std::string>> elements;
  int passes = 0;
  // -1 means AfterWalk was never called.
  int pass_visited = -1;
};

// For example, News(3) gives <News><Title>t3</Title></News>, an element with one child whose text
// names its number.
std::string News(int n) { return "<News><Title>t" + std::to_string(n) + "</Title></News>"; }

// Appends make(0) through make(count - 1); a count of zero or less gives an empty string.
std::string Repeat(int count, std::string (*make)(int)) {
  std::string out;
  for (int i = 0; i < count; ++i) out += make(i);
  return out;
}

// limit is handed to WalkXmlFile as the caller's cap, and -1 here leaves the mode's cap in force
// (twelve news give ten). walked and visited are the expected results.
struct WalkCase {
  const char* label;
  std::string xml;
  ReaderMode mode;
  int limit;
  bool walked;
  int visited;
};

// Under kModeFlashNews the cap is ten: eight News and three Rate siblings stop at ten, and a
// caller limit of 50 still gives ten. When the first match has no child other than blanks or
// comments, nothing is walked, even though a later News has text.
TEST(XmlWalk, VisitsFirstMatchAndFollowingSiblingsUpToTheLimit) {
  const std::string rate = "<Rate><Symbol>EURUSD</Symbol></Rate>";
  const WalkCase cases[] = {
      {"twelve news read ten", "<Reflash>" + Repeat(12, News) + "</Reflash>", kModeFlashNews, -1, true, 10},
      {"fewer than the limit", "<Reflash>" + Repeat(3, News) + "</Reflash>", kModeFlashNews, -1, true, 3},
      {"eight news then rates: two rates take places",
       "<Reflash>" + Repeat(8, News) + rate + rate + rate + "</Reflash>", kModeFlashNews, -1, true, 10},
      {"comments, instructions and text between elements take no place",
       "<Reflash>" + News(0) + "<!-- x -->" + News(1) + "<?pi x?>loose" + News(2) + "<!-- y -->" + News(3) +
           "</Reflash>",
       kModeFlashNews, 3, true, 3},
      {"a comment after the last element is no element",
       "<Reflash>" + News(0) + News(1) + "<!-- end --></Reflash>", kModeFlashNews, -1, true, 2},
      {"caller limit is capped at the mode's", "<Reflash>" + Repeat(12, News) + "</Reflash>", kModeFlashNews,
       50, true, 10},
      {"caller limit below the mode's", "<Config><TradeAlert>" + Repeat(5, News) + "</TradeAlert></Config>",
       ReaderMode{9, "//Config//TradeAlert//News", 10}, 2, true, 2},
      {"indented file counts no whitespace",
       "<Reflash>\n  " + News(0) + "\n  " + News(1) + "\n  " + News(2) + "\n</Reflash>\n", kModeFlashNews, -1,
       true, 3},
      {"first element without children", "<Reflash><News/>" + News(1) + "</Reflash>", kModeFlashNews, -1,
       false, 0},
      // Blanks are no children: the mode's pass does not run again.
      {"first element holding only blanks", "<Reflash><News>\n  \t</News>" + News(1) + "</Reflash>",
       kModeFlashNews, -1, false, 0},
      {"first element holding blanks and a comment",
       "<Reflash><News> <!-- x --> </News>" + News(1) + "</Reflash>", kModeFlashNews, -1, false, 0},
      {"first element holding text is walked", "<Reflash><News>x</News>" + News(1) + "</Reflash>",
       kModeFlashNews, -1, true, 2},
      {"no element at the XPath", "<Reflash>" + rate + "</Reflash>", kModeFlashNews, -1, false, 0},
  };
  // Each row gets its own temporary folder and file, and the trace label names the failing row.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    WriteFile(folder / "f.xml", c.xml);
    Recorder recorder;
    const WalkResult result = WalkXmlFile(folder / "f.xml", c.mode, recorder, c.limit);
    // Every row's XML is well formed, so the file always loads, even when nothing is walked.
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.walked, c.walked);
    EXPECT_EQ(result.visited, c.visited);
    // AfterWalk runs once after a walk and never when nothing was walked. The count it receives
    // equals result.visited.
    EXPECT_EQ(recorder.passes, c.walked ? 1 : 0);
    if (c.walked) {
      EXPECT_EQ(recorder.pass_visited, c.visited);
    }
  }
}

TEST(XmlWalk, EveryPlaceGoesToAnElementWhateverLiesBetween) {
  TempFolder folder;
  WriteFile(folder / "f.xml", "<Reflash>" + News(0) + "<!-- a -->" + News(1) + "<?pi?>" + News(2) + "text" +
                                  News(3) + "<![CDATA[x]]>" + News(4) + "</Reflash>");
  Recorder recorder;
  // No limit is passed here, and five elements are under the mode's cap of ten.
  ASSERT_EQ(WalkXmlFile(folder / "f.xml", kModeFlashNews, recorder).visited, 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(recorder.elements.at(i), std::vector<std::string>{"Title=t" + std::to_string(i)});
}

// Children arrive in document order with their entities decoded ("a &amp; b" becomes "a & b"). A
// comment is named "#comment", loose text is named "#text", and an empty element gives empty text.
TEST(XmlWalk, HandsEveryChildInOrderWithItsNameAndText) {
  TempFolder folder;
  WriteFile(folder / "f.xml",
            "<Reflash><News><Title>a &amp; b</Title><!--note--><New>1</New></News>"
            "<Other><Title>x</Title></Other><News>loose<Link/></News></Reflash>");
  Recorder recorder;
  const WalkResult result = WalkXmlFile(folder / "f.xml", kModeFlashNews, recorder);
  // Three elements are visited: both News and the Other between them.
  ASSERT_EQ(result.visited, 3);
  using V = std::vector<std::string>;
  EXPECT_EQ(recorder.elements[0], (V{"Title=a & b", "#comment=note", "New=1"}));
  // A sibling of another name is walked like the others.
  EXPECT_EQ(recorder.elements[1], (V{"Title=x"}));
  EXPECT_EQ(recorder.elements[2], (V{"#text=loose", "Link="}));
}

// The three files are absent, unclosed, and an HTML page with its root left open. Each must give
// no load, no walk, a non-empty error and no visitor call.
TEST(XmlWalk, MissingOrMalformedFileVisitsNothing) {
  TempFolder folder;
  WriteFile(folder / "broken.xml", "<Reflash><News><Title>t</Title></News>");
  WriteFile(folder / "error_page.xml", "<html><body>404</body>");
  for (const char* name : {"absent.xml", "broken.xml", "error_page.xml"}) {
    SCOPED_TRACE(name);
    Recorder recorder;
    const WalkResult result = WalkXmlFile(folder / name, kModeFlashNews, recorder);
    EXPECT_FALSE(result.loaded);
    EXPECT_FALSE(result.walked);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(recorder.elements.empty());
    EXPECT_EQ(recorder.passes, 0);
  }
}

// FindReaderMode must return the mode with the same XPath for each number, and nullptr for 5,
// which no mode uses.
TEST(ReaderModes, EveryModeIsFoundByNumber) {
  for (const ReaderMode& mode : kReaderModes) {
    const ReaderMode* found = FindReaderMode(mode.number);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->xpath, mode.xpath);
  }
  EXPECT_EQ(FindReaderMode(5), nullptr);
}

}  // namespace
}  // namespace tolvane::market
