/*
 * Tests how SkinBuilder turns skin XML into a control tree together with its window values.
 * Building a file reads it from the current skin folder, applies window size, caption, corners,
 * limits and fonts to an optional PaintManager, and asks an optional BuilderCallback for any tags
 * it sends there. The tests cover nested builders inside custom controls and failures that leave
 * no tree and only an error string. They also cover declared encodings and entity handling, and
 * building from text with a bare control as the root.
 */
#include "platform/kit/skin_builder.h"

#include <gtest/gtest.h>

#include "platform/kit/combo.h"
#include "platform/kit/container.h"
#include "platform/kit/edit.h"
#include "platform/kit/label.h"
#include "platform/kit/option.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_folder.h"
#include "platform/text/gbk.h"
#include "platform/xml/document.h"
#include "test_support.h"

namespace platform::kit {
namespace {

// A custom container that loads a nested skin with a builder of its own.
class NestedBox : public Container {
 public:
  // Each NestedBox builds its own file with a separate SkinBuilder that has no callback and no
  // PaintManager, and it adds that tree as its only child when the build succeeds.
  explicit NestedBox(std::string_view file) {
    SkinBuilder nested;
    if (auto root = nested.build(file)) add(std::move(root));
  }
};

// Records every tag the builder passes on, so a test can check which tags reached the callback and
// in what order.
class TestCallback : public BuilderCallback {
 public:
  std::unique_ptr<Control> create_control(std::string_view tag) override {
    tags.emplace_back(tag);
    // "Index" gets a container with one empty child container, so the callback can return a
    // ready-made subtree.
    if (tag == "Index") {
      auto box = std::make_unique<Container>();
      box->add(std::make_unique<Container>());
      return box;
    }
    // "Border" starts a nested build of nested.xml while the outer build is still running.
    if (tag == "Border") return std::make_unique<NestedBox>("nested.xml");
    // nullptr leaves the tag to the builder.
    return nullptr;
  }
  std::vector<std::string> tags;
};

class SkinBuilderTest : public ::testing::Test {
 protected:
  // Every test starts from the shared test skins folder, and some tests then move it to a
  // temporary folder.
  void SetUp() override { set_skin_folder(kit_test::test_skins()); }
};

TEST_F(SkinBuilderTest, WindowValuesFontsAndControls) {
  PaintManager pm;
  SkinBuilder builder;
  // Passing the PaintManager lets the builder apply the window values to it as well as to
  // window_skin().
  auto root = builder.build("test_window.xml", nullptr, &pm);
  ASSERT_TRUE(root) << builder.error();
  const WindowSkin& w = builder.window_skin();
  EXPECT_EQ(w.size, (Size{300, 200}));
  EXPECT_EQ(w.caption, (Rect{0, 0, 0, 30}));
  EXPECT_EQ(w.round_corner, (Size{5, 5}));
  EXPECT_EQ(w.min_size, (Size{100, 80}));
  EXPECT_EQ(w.max_size, (Size{800, 600}));
  ASSERT_EQ(w.fonts.size(), 2u);
  // Fonts are keyed by id: ids 0 and 2 are defined, so there are two entries and id 1 is absent.
  EXPECT_EQ(w.fonts.at(2).size, 13);
  EXPECT_TRUE(w.fonts.at(2).bold);
  EXPECT_TRUE(w.fonts.at(0).is_default);
  EXPECT_EQ(pm.round_corner(), (Size{5, 5}));
  // The PaintManager gets the font flagged as default, id 0.
  ASSERT_NE(pm.font(0), nullptr);
  EXPECT_EQ(pm.font(0)->face, "宋体");
  EXPECT_EQ(pm.font(1), nullptr);

  EXPECT_EQ(root->class_name(), "VerticalLayoutUI");
  Control* close = root->find_by_name("closebtn");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->class_name(), "ButtonUI");
  // A Default value declared in the skin applies to every Button, including ones that do not set
  // it themselves.
  EXPECT_EQ(close->text_color(), 0xFF101010u) << "Default value applies to every Button";
  EXPECT_EQ(root->find_by_name("note")->class_name(), "TextUI");
  // The user data is kept as the string "7".
  EXPECT_EQ(root->find_by_name("note")->user_data(), "7");
  EXPECT_EQ(root->find_by_name("caption_label")->text(), "标题");
  auto* a = dynamic_cast<Option*>(root->find_by_name("opt_a"));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->selected());
  EXPECT_EQ(a->group(), "g");
  auto* edit = dynamic_cast<Edit*>(root->find_by_name("edit"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->max_char(), 6u);
  auto* combo = dynamic_cast<Combo*>(root->find_by_name("combo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  // The combo's items keep their own attributes, such as text padding and visibility.
  EXPECT_EQ(combo->item(0)->text_padding(), (Rect{5, 0, 0, 0}));
  EXPECT_FALSE(combo->item(2)->visible());
  Control* floater = root->find_by_name("floater");
  EXPECT_TRUE(floater->is_float());
  EXPECT_EQ(floater->float_pos(), (Rect{10, 5, 50, 25}));
  EXPECT_EQ(floater->tooltip(), "浮动");
  // An unknown tag is dropped together with everything under it, so a named child inside it is not
  // found either.
  EXPECT_EQ(root->find_by_name("skipped"), nullptr) << "unknown tags are skipped";
  EXPECT_EQ(root->find_by_name("inside_unknown"), nullptr);
}

TEST_F(SkinBuilderTest, CustomTagsAndNestedSkins) {
  PaintManager pm;
  TestCallback callback;
  SkinBuilder builder;
  auto root = builder.build("host.xml", &callback, &pm);
  ASSERT_TRUE(root) << builder.error();
  // Only these two tags reach the callback, and nested.xml, built without a callback, adds none.
  EXPECT_EQ(callback.tags, (std::vector<std::string>{"Index", "Border"}));
  Control* border = root->find_by_name("border");
  ASSERT_NE(border, nullptr);
  // The custom control still gets the attributes of the element that created it.
  EXPECT_EQ(border->bk_color(), 0xFF00FF00u) << "the element's attributes go to the custom control";
  Container* box = border->as_container();
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->item(0)->name(), "nested_root");
  EXPECT_NE(root->find_by_name("nested_btn"), nullptr);
  EXPECT_EQ(root->find_by_name("not_expanded"), nullptr) << "no callback inside a nested skin";
  // The nested file's window values and fonts have no effect on the host.
  EXPECT_EQ(pm.init_size(), (Size{200, 100}));
  // A default Rect means that no caption was taken from the nested file.
  EXPECT_EQ(pm.caption_rect(), (Rect{}));
  EXPECT_EQ(pm.font(7), nullptr);
}

// Every failing build must return nullptr, write nothing to stderr, leave a message containing the
// given fragment and leave the PaintManager's initial size unset.
TEST_F(SkinBuilderTest, MissingOrMalformedSkinGivesNoTree) {
  kit_test::TempDir dir;
  set_skin_folder(dir.path());
  dir.write("empty.xml", "");
  // The text stops inside an unclosed start tag, so the XML cannot be parsed.
  dir.write("cut.xml", "<Window size=\"10,10\"><Button name=\"a\"");
  std::filesystem::copy(kit_test::test_skins() / "malformed.xml", dir.path() / "malformed.xml");
  std::filesystem::copy(kit_test::test_skins() / "no_control.xml", dir.path() / "no_control.xml");
  // A file that declares an encoding other than UTF-8 or GB2312 and holds bytes in that encoding.
  dir.write("odd_encoding.xml",
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Window><Button text=\"\x81\xff\xff\"/>");
  struct Case {
    const char* file;
    const char* error_part;
  } cases[] = {
      {"absent.xml", "not found"},
      {"empty.xml", "cannot parse"},
      {"cut.xml", "cannot parse"},
      {"malformed.xml", "malformed.xml:"},
      {"no_control.xml", "no control"},
      {"../escape.xml", "outside the skin folder"},
      {"/etc/hostname", "outside the skin folder"},
      {"odd_encoding.xml", "odd_encoding.xml:"},
  };
  // A fresh PaintManager and builder for each case, so no error or window value carries over from
  // an earlier case.
  for (const auto& c : cases) {
    PaintManager pm;
    SkinBuilder builder;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(builder.build(c.file, nullptr, &pm), nullptr) << c.file;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "")
        << c.file << ": the error is the caller's to report";
    EXPECT_NE(builder.error().find(c.error_part), std::string::npos) << c.file << ": " << builder.error();
    EXPECT_EQ(pm.init_size(), (Size{})) << c.file;
  }
}

TEST_F(SkinBuilderTest, TextMayStartWithAControl) {
  SkinBuilder builder;
  // build_from_text accepts a control element as the root with no Window around it, and the
  // escaped markup in the attribute decodes to literal tags in the text.
  auto root = builder.build_from_text("<Button name=\"b\" text=\"&lt;b&gt;x&lt;/b&gt;\"/>");
  ASSERT_TRUE(root) << builder.error();
  EXPECT_EQ(root->class_name(), "ButtonUI");
  EXPECT_EQ(root->text(), "<b>x</b>");
  // With the unknown tag skipped, the Window holds no control at all, so there is no tree to
  // return.
  EXPECT_EQ(builder.build_from_text("<Window><Bogus/></Window>"), nullptr);
}

TEST_F(SkinBuilderTest, DeclaredGbkEncodingIsRead) {
  kit_test::TempDir dir;
  set_skin_folder(dir.path());
  std::string utf8 =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
      "<Window size=\"10,10\"><Label name=\"l\" text=\"软件正在运行\"/></Window>";
  // The file holds the GBK bytes of the UTF-8 text, so the Label's text only comes back right if
  // the builder honours the gb2312 declaration.
  dir.write("gbk.xml", platform::text::utf8_to_gbk(utf8));
  SkinBuilder builder;
  auto root = builder.build("gbk.xml");
  ASSERT_TRUE(root) << builder.error();
  EXPECT_EQ(root->text(), "软件正在运行");
}

TEST_F(SkinBuilderTest, EntitiesAreNotSubstituted) {
  SkinBuilder builder;
  auto root = builder.build("entity.xml");
  // Either the file is refused or the entity stays unexpanded; it never reads the file.
  if (root) {
    // Both outcomes are accepted: an empty text or the entity reference left as written.
    EXPECT_TRUE(root->text().empty() || root->text() == "&secret;") << root->text();
  }
  // A declared internal entity reads as written.
  root = builder.build_from_text(
      "<!DOCTYPE Window [<!ENTITY brand \"Tolvane\">]>"
      "<Window><Label name=\"l\" text=\"&brand; &amp; &#x6b27;\"/></Window>");
  ASSERT_TRUE(root) << builder.error();
  // The predefined &amp; and the numeric character reference are expanded, while the declared
  // &brand; stays literal.
  EXPECT_EQ(root->text(), "&brand; & 欧");
}

// The XML layer refuses every resource libxml2 would open by itself; skins
// built after it has run must still load.
TEST_F(SkinBuilderTest, SkinsStillLoadAfterTheXmlLayerHasParsed) {
  // The XML layer parses once first, so that the build below runs after it.
  ASSERT_TRUE(platform::xml::Document::parse("<a/>", "probe.xml"));
  SkinBuilder builder;
  auto root = builder.build("test_window.xml");
  ASSERT_TRUE(root) << builder.error();
  EXPECT_EQ(root->class_name(), "VerticalLayoutUI");
}

}  // namespace
}  // namespace platform::kit
