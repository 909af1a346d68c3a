/*
 * Checks the parsers that turn skin attribute text into colours, rectangles, sizes, integers,
 * booleans and image descriptions; malformed text gives an empty result, never a partial value.
 */
#include "platform/kit/attribute_value.h"

#include <gtest/gtest.h>

namespace platform::kit {
namespace {

TEST(AttributeValue, ColoursInEveryWrittenForm) {
  struct Case {
    const char* text;
    std::optional<Color> want;
  } cases[] = {
      {"#FFCCCCCC", 0xFFCCCCCC}, {"#F27D30", 0xFFF27D30}, {"#0x4e4e4e", 0xFF4E4E4E},
      {"0x00CFFBCF", 0x00CFFBCF}, {" #ff0000 ", 0xFFFF0000}, {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},  {"", std::nullopt},       {"#1234567890", std::nullopt},
  };
  // Six hex digits gain an opaque FF alpha while eight are taken as written, so "#F27D30" becomes
  // 0xFFF27D30; surrounding spaces are ignored, and the text is streamed so a failing case names
  // itself.
  for (const auto& c : cases) EXPECT_EQ(parse_color_value(c.text), c.want) << c.text;
}

TEST(AttributeValue, RectsSizesAndNumbers) {
  EXPECT_EQ(parse_rect_value("5,0,5,0"), (Rect{5, 0, 5, 0}));
  EXPECT_EQ(parse_rect_value(" 1, 2 ,3,4"), (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(parse_rect_value("1,2,3"));
  EXPECT_FALSE(parse_rect_value("1,2,3,x"));
  EXPECT_EQ(parse_size_value("1024,744"), (Size{1024, 744}));
  EXPECT_FALSE(parse_size_value("1024"));
  EXPECT_EQ(parse_int_value("-3"), -3);
  EXPECT_FALSE(parse_int_value("3px"));
  EXPECT_FALSE(parse_int_value("99999999999999"));
  EXPECT_EQ(parse_bool_value("true"), true);
  EXPECT_FALSE(parse_bool_value("yes"));
}

TEST(AttributeValue, ImageDescriptions) {
  ImageSpec cut = parse_image_value("file='softleft.png' source='0,210,23,220'");
  EXPECT_EQ(cut.file, "softleft.png");
  EXPECT_EQ(cut.source, (Rect{0, 210, 23, 220}));
  // source reads left,top,right,bottom, so 0 to 23 gives width 23.
  EXPECT_EQ(cut.source->width(), 23);
  EXPECT_EQ(cut.raw, "file='softleft.png' source='0,210,23,220'");

  ImageSpec bare = parse_image_value("fina_boxlogo.png");
  EXPECT_EQ(bare.file, "fina_boxlogo.png");
  EXPECT_FALSE(bare.source);

  // An unclosed quote leaves the whole spec empty.
  ImageSpec broken = parse_image_value("file='x.png");
  EXPECT_TRUE(broken.empty());
}

}  // namespace
}  // namespace platform::kit
