/*
 * Turns a skin's text style into a pango layout on a cairo context, then draws or measures it.
 * make_layout maps the face to a family list through font_families and sets size, weight and
 * slant. fit_lines decides wrapping, alignment and ellipsis for a box, and show positions and
 * clips the result. Every public entry point holds lock_fonts() while it uses pango. The measuring
 * functions build a MeasureLayout on a throwaway surface, so they need no caller context.
 * draw_markup lays out a text with a placeholder character for each inline image or gap, reserves
 * its room with shape attributes, then paints each image frame where pango placed its placeholder.
 */
#include "platform/kit/paint/text_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit/paint/font_map.h"
#include "platform/kit/paint/image_cache.h"

namespace platform::kit {
namespace {

// The Chinese faces when a skin's own face has no glyph.
constexpr const char* kChineseFallback = "WenQuanYi Micro Hei,WenQuanYi Zen Hei,Noto Sans CJK SC";

// The faces the skins name and the fonts that stand in for them here. 宋体
// (and 新宋体) draws Latin letters and digits at half the width of a Chinese
// character, which the skins' narrow cells are sized for (a symbol of six
// letters in a 43-pixel label, a price of seven characters in 47); the
// monospaced WenQuanYi Zen Hei Mono does the same at every size. Arial has a metric twin in Liberation Sans.
struct FaceStandIn {
  const char* face;
  const char* families;
};
// font_families matches these by exact string equality. A face that is not listed is passed on
// under its own name only when it is pure ASCII.
constexpr FaceStandIn kStandIns[] = {
    {"宋体", "WenQuanYi Zen Hei Mono,Noto Sans Mono CJK SC"},
    {"新宋体", "WenQuanYi Zen Hei Mono,Noto Sans Mono CJK SC"},
    {"SimSun", "WenQuanYi Zen Hei Mono,Noto Sans Mono CJK SC"},
    {"NSimSun", "WenQuanYi Zen Hei Mono,Noto Sans Mono CJK SC"},
    {"微软雅黑", "WenQuanYi Micro Hei,Noto Sans CJK SC"},
    {"Microsoft YaHei", "WenQuanYi Micro Hei,Noto Sans CJK SC"},
    {"黑体", "WenQuanYi Micro Hei,Noto Sans CJK SC"},
    {"Arial", "Liberation Sans,Arimo,Arial"},
};

// True when every byte is below 0x80. An empty string also counts as ASCII, which is why
// font_families checks emptiness separately.
bool is_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// With a 12-pixel font, wrapped lines sit 15 pixels apart.
constexpr int kLineGap = 3;  // pixels between wrapped lines beyond the font's size

// The caller owns the returned layout and must g_object_unref it. A size of zero or below falls
// back to 12. The size is absolute, so it is in pixels. Single-line styles get single-paragraph
// mode, in which pango shows a newline as a glyph instead of starting a new line.
PangoLayout* make_layout(cairo_t* cr, const TextStyle& style) {
  PangoLayout* layout = new_font_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  std::string families = font_families(style.font.face);
  pango_font_description_set_family(desc, families.c_str());
  pango_font_description_set_absolute_size(desc, (style.font.size > 0 ? style.font.size : 12) * PANGO_SCALE);
  pango_font_description_set_weight(desc, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  if (style.font.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (style.lines == TextLines::single) pango_layout_set_single_paragraph_mode(layout, TRUE);
  return layout;
}

// Gives the pixel height of the layout's first logical line, or 0 when there is no line. It
// depends on the text already being set, so it only works after pango_layout_set_text.
int first_line_height(PangoLayout* layout) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr) return 0;
  PangoRectangle logical;
  pango_layout_line_get_pixel_extents(line, nullptr, &logical);
  return logical.height;
}

// Lays the text (already in the layout) out in the box as the style says;
// answers whether it wraps at the box's width.
bool fit_lines(PangoLayout* layout, const Rect& box, const TextStyle& style) {
  // Automatic wrapping is chosen by height. With a 16-pixel first line, a box 32 or more pixels
  // tall wraps and a 31-pixel box stays on one line.
  const bool wrap = style.lines == TextLines::multi ||
                    (style.lines == TextLines::automatic && box.height() >= 2 * first_line_height(layout));
  // Width and alignment are set only when wrapping or ellipsizing. Otherwise the width stays
  // negative, and show() detects that and aligns the block itself.
  if (wrap || style.end_ellipsis) {
    pango_layout_set_width(layout, std::max(1, box.width()) * PANGO_SCALE);
    pango_layout_set_alignment(layout, style.align == TextAlign::center  ? PANGO_ALIGN_CENTER
                                       : style.align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
  }
  if (wrap) {
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Wrapped lines at the pitch the skins' heights are made for (the face
    // they name sets its lines closer than the stand-in's own leading).
    PangoAttrList* attrs = pango_layout_get_attributes(layout);
    // The new line height is set on a copy of the existing list, so the line-break and markup
    // attributes added earlier stay alongside it.
    attrs = attrs != nullptr ? pango_attr_list_copy(attrs) : pango_attr_list_new();
    const int size = style.font.size > 0 ? style.font.size : 12;
    pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute((size + kLineGap) * PANGO_SCALE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  if (style.end_ellipsis) {
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // When wrapped, the height limit makes pango ellipsize the last line that fits the box. When
    // not wrapped, -1 limits each paragraph to a single ellipsized line.
    pango_layout_set_height(layout, wrap ? std::max(1, box.height()) * PANGO_SCALE : -1);
  }
  return wrap;
}

// Gives the byte length of a UTF-8 sequence from its lead byte. A continuation byte or invalid
// lead counts as 1, so a scan always advances. For example, 0xE3 (1110 0011) gives 3.
std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

// Decodes the len bytes at i without checking the continuation bytes. A sequence cut off by the
// end of the string decodes to 0, which is not closing punctuation.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t len) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  if (i + len > s.size()) return 0;
  switch (len) {
    case 1:
      return b(0);
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

// Keeps every closing punctuation mark on the line of the character before it.
void add_line_break_rules(PangoAttrList* attrs, std::string_view text) {
  // previous is the start of the last character that is not a newline. It is npos at the start, so
  // punctuation at the very beginning of the text gets no rule.
  std::size_t previous = std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = utf8_length(static_cast<unsigned char>(text[i]));
    if (previous != std::string_view::npos && is_closing_punctuation(decode_at(text, i, len))) {
      // The no-break span runs from the start of the previous character to the end of the
      // punctuation. For 好。 at bytes 0 to 5, it covers 0 to 6.
      PangoAttribute* a = pango_attr_allow_breaks_new(FALSE);
      a->start_index = static_cast<guint>(previous);
      // Clamped because a truncated final sequence can claim bytes past the end.
      a->end_index = static_cast<guint>(std::min(text.size(), i + len));
      pango_attr_list_insert(attrs, a);
    }
    if (text[i] != '\n') previous = i;
    i += len;
  }
}

// The colour is 0xAARRGGBB. An alpha of 0 is read as opaque, so 0x00FF0000 draws opaque red.
void set_color(cairo_t* cr, Color c) {
  double a = ((c >> 24) & 0xFF) / 255.0;
  if (a == 0) a = 1;  // colours written without alpha are opaque
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

// Draws the laid-out text in the box; answers where its top-left went.
Point show(cairo_t* cr, const Rect& box, PangoLayout* layout, const TextStyle& style, bool wrapped) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  double x = box.left, y = box.top;
  TextVAlign v = style.valign;
  // Automatic alignment centres single lines and puts wrapped text at the top. For example, 15
  // pixels of centred text in a 40-pixel box starts 12.5 pixels down.
  if (v == TextVAlign::automatic) v = wrapped ? TextVAlign::top : TextVAlign::center;
  if (v == TextVAlign::center) y += (box.height() - h) / 2.0;
  if (v == TextVAlign::bottom) y += box.height() - h;
  if (pango_layout_get_width(layout) < 0) {  // unwrapped: aligned here as a block
    if (style.align == TextAlign::center) x += (box.width() - w) / 2.0;
    if (style.align == TextAlign::right) x += box.width() - w;
    if (x < box.left) x = box.left;  // too wide: cut at the right, like the skins expect
  }
  // The clip keeps overflowing lines and over-wide text inside the box. save and restore give the
  // caller back its clip and source colour.
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  set_color(cr, style.color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  // The returned origin is truncated to whole pixels. draw_markup adds pango positions to it to
  // place images.
  return Point{static_cast<int>(x), static_cast<int>(y)};
}

// A layout on a surface of its own, for measuring.
class MeasureLayout {
 public:
  // The 1x1 surface exists only to give pango a cairo context for metrics, and nothing is drawn on
  // it. Copying is deleted because the object owns the layout, context and surface, which the
  // destructor frees in reverse order of creation.
  MeasureLayout(std::string_view utf8, const TextStyle& style)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr_(cairo_create(surface_)) {
    layout_ = make_layout(cr_, style);
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
  }
  ~MeasureLayout() {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  MeasureLayout(const MeasureLayout&) = delete;
  MeasureLayout& operator=(const MeasureLayout&) = delete;
  PangoLayout* get() const { return layout_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PangoLayout* layout_ = nullptr;
};

}  // namespace

// An unknown ASCII face such as "Foo" comes first, followed by the Chinese fallback and
// sans-serif. An unknown non-ASCII face or an empty face gives just the fallback list.
std::string font_families(std::string_view face) {
  std::string out;
  for (const FaceStandIn& s : kStandIns)
    if (face == s.face) out = std::string(s.families) + ",";
  if (out.empty() && !face.empty() && is_ascii(face)) out = std::string(face) + ",";
  return out + kChineseFallback + ",sans-serif";
}

// Covers full-width CJK closing marks and their ASCII counterparts. add_line_break_rules checks
// every decoded character against it.
bool is_closing_punctuation(char32_t c) {
  switch (c) {
    case U'。':
    case U'，':
    case U'、':
    case U'；':
    case U'：':
    case U'？':
    case U'！':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'》':
    case U'〉':
    case U'］':
    case U'｝':
    case U'〕':
    case U'〗':
    case U'”':
    case U'’':
    case U'．':
    case U'…':
    case U'・':
    case U'·':
    case U'～':
    case U')':
    case U']':
    case U'}':
    case U',':
    case U'.':
    case U';':
    case U':':
    case U'?':
    case U'!':
      return true;
    default:
      return false;
  }
}

// Draws nothing for empty text or a box with no area. The line-break attributes are set before
// fit_lines, so its copied list keeps them when it adds a line height.
void draw_text(cairo_t* cr, const Rect& box, std::string_view utf8, const TextStyle& style) {
  const auto fonts = lock_fonts();
  if (utf8.empty() || box.width() <= 0 || box.height() <= 0) return;
  PangoLayout* layout = make_layout(cr, style);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoAttrList* attrs = pango_attr_list_new();
  add_line_break_rules(attrs, utf8);
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  const bool wrapped = fit_lines(layout, box, style);
  show(cr, box, layout, style, wrapped);
  g_object_unref(layout);
}

// Single-line mode is forced so newlines do not break the line. The result is the logical width of
// the whole text, whatever the style's alignment.
int text_width(cairo_t* cr, std::string_view utf8, const TextStyle& style) {
  const auto fonts = lock_fonts();
  TextStyle one = style;
  one.lines = TextLines::single;
  PangoLayout* layout = make_layout(cr, one);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return w;
}

// Only multi-line styles wrap, at width; a width of zero or below counts as 1. The very tall box
// (1<<20) means an ellipsis never cuts the text. Automatic and single styles measure their natural
// unwrapped size.
Size measure_text(std::string_view utf8, const TextStyle& style, int width) {
  const auto fonts = lock_fonts();
  MeasureLayout layout(utf8, style);
  PangoAttrList* attrs = pango_attr_list_new();
  add_line_break_rules(attrs, utf8);
  pango_layout_set_attributes(layout.get(), attrs);
  pango_attr_list_unref(attrs);
  if (style.lines == TextLines::multi)
    fit_lines(layout.get(), Rect{0, 0, std::max(1, width), 1 << 20}, style);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout.get(), &w, &h);
  return Size{w, h};
}

// The sample mixes a CJK character, a capital and a descender, so the height reflects both the CJK
// family and Latin ascent and descent.
int line_height(const TextStyle& style) {
  const auto fonts = lock_fonts();
  TextStyle one = style;
  one.lines = TextLines::single;
  MeasureLayout layout("中Ag", one);
  return first_line_height(layout.get());
}

// An offset past the end is clamped to the text's length, which gives the x at the line's end.
// pango's position is in pango units and is rounded to pixels.
int text_x_of(std::string_view utf8, const TextStyle& style, std::size_t byte) {
  const auto fonts = lock_fonts();
  TextStyle one = style;
  one.lines = TextLines::single;
  MeasureLayout layout(utf8, one);
  PangoRectangle pos;
  pango_layout_index_to_pos(layout.get(), static_cast<int>(std::min(byte, utf8.size())), &pos);
  return PANGO_PIXELS(pos.x);
}

// pango returns the grapheme under x plus a trailing count, which is set when x is in its right
// half. Each trailing step advances one UTF-8 character. So a click in the right half of a 3-byte
// character at offset 6 gives 9.
std::size_t text_index_at(std::string_view utf8, const TextStyle& style, int x) {
  const auto fonts = lock_fonts();
  if (utf8.empty() || x <= 0) return 0;
  TextStyle one = style;
  one.lines = TextLines::single;
  MeasureLayout layout(utf8, one);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout.get(), x * PANGO_SCALE, 0, &index, &trailing);
  std::size_t at = static_cast<std::size_t>(std::max(0, index));
  for (; trailing > 0 && at < utf8.size(); --trailing)
    at += utf8_length(static_cast<unsigned char>(utf8[at]));
  return std::min(at, utf8.size());
}

namespace {

// An inline image or gap of markup: a placeholder character in the layout
// holding its room.
struct Inline {
  std::size_t at = 0;  // byte offset in the plain text
  const MarkupImage* image = nullptr;
  // The room in pixels: an image frame's size, or a gap's width with a height of 1.
  int width = 0, height = 0;
  std::size_t index = 0;  // byte offset of the placeholder in the layout's text
};

constexpr std::string_view kPlaceholder = "\xEF\xBF\xBC";  // U+FFFC

void add_attribute(PangoAttrList* list, PangoAttribute* a, std::size_t begin, std::size_t end) {
  a->start_index = static_cast<guint>(begin);
  a->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, a);
}

// The part of the image an inline shows (one frame of a strip).
Rect frame_of(cairo_surface_t* img, const MarkupImage& m) {
  // Frames are equal slices of the image's width. For a 64-pixel strip with 4 frames, frame 5 is
  // clamped to 3, which gives the slice at x=48 with width 16.
  const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
  const int frames = std::max(1, m.frames);
  const int fw = w / frames;
  return Rect::from_size(fw * std::clamp(m.frame, 0, frames - 1), 0, fw, h);
}

}  // namespace

void draw_markup(cairo_t* cr, const Rect& box, const MarkupText& markup, const TextStyle& style) {
  const auto fonts = lock_fonts();
  // Images with an empty path, or that cached_image returns null for, are left out and take no
  // room. Gaps of zero width are left out too.
  if ((markup.plain.empty() && markup.images.empty()) || box.width() <= 0 || box.height() <= 0) return;
  std::vector<Inline> inlines;
  for (const MarkupImage& m : markup.images) {
    cairo_surface_t* img = m.path.empty() ? nullptr : cached_image(m.path);
    if (img == nullptr) continue;
    Rect f = frame_of(img, m);
    inlines.push_back(Inline{m.position, &m, f.width(), f.height()});
  }
  for (const MarkupGap& g : markup.gaps)
    if (g.width > 0) inlines.push_back(Inline{g.position, nullptr, g.width, 1});
  // stable_sort keeps images ahead of gaps at the same offset, and keeps each kind in its given
  // order.
  std::stable_sort(inlines.begin(), inlines.end(),
                   [](const Inline& a, const Inline& b) { return a.at < b.at; });
  // The text with a placeholder at each inline, and where each plain byte went.
  std::string text;
  // moved maps each plain byte offset, plus the end, to its offset in the text with placeholders.
  // Inlines at offset i go before byte i. Plain "ab" with an image at 1 gives moved = {0, 4, 5}.
  std::vector<std::size_t> moved(markup.plain.size() + 1);
  std::size_t next = 0;
  for (std::size_t i = 0; i <= markup.plain.size(); ++i) {
    for (; next < inlines.size() && inlines[next].at <= i; ++next) {
      inlines[next].index = text.size();
      text += kPlaceholder;
    }
    moved[i] = text.size();
    if (i < markup.plain.size()) text += markup.plain[i];
  }
  PangoLayout* layout = make_layout(cr, style);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  PangoAttrList* attrs = pango_attr_list_new();
  // The rules run over the text that includes the placeholders, so their offsets match the layout.
  add_line_break_rules(attrs, text);
  for (const MarkupRun& run : markup.runs) {
    // Runs that are empty, reversed or past the plain text are skipped. Their offsets are
    // converted through moved, so a run also covers the placeholders inside it or at its end.
    if (run.end <= run.begin || run.end > markup.plain.size()) continue;
    const std::size_t b = moved[run.begin], e = moved[run.end];
    if (run.style.color) {
      Color c = *run.style.color;
      // pango takes 16-bit channels, and multiplying by 257 maps 0xFF exactly to 0xFFFF. The run
      // colour's alpha is not used.
      add_attribute(attrs,
                    pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                              static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                              static_cast<guint16>((c & 0xFF) * 257)),
                    b, e);
    }
    if (run.style.bold) add_attribute(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD), b, e);
    if (run.style.link) add_attribute(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b, e);
  }
  for (const Inline& in : inlines) {
    // The room sits on the baseline.
    PangoRectangle r{0, -in.height * PANGO_SCALE, in.width * PANGO_SCALE, in.height * PANGO_SCALE};
    // The shape attribute makes pango reserve exactly this box for the placeholder instead of
    // drawing its glyph. The ink and logical rectangles are the same.
    add_attribute(attrs, pango_attr_shape_new(&r, &r), in.index, in.index + kPlaceholder.size());
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  const bool wrapped = fit_lines(layout, box, style);
  // The text is drawn with blank room at each placeholder, and the images are painted into that
  // room afterwards.
  const Point origin = show(cr, box, layout, style, wrapped);
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  for (const Inline& in : inlines) {
    if (in.image == nullptr) continue;
    PangoRectangle pos;
    pango_layout_index_to_pos(layout, static_cast<int>(in.index), &pos);
    // The image's bottom on the line's baseline.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int baseline = 0;
    // Finds the line whose byte range holds the placeholder. A zero-length line counts as one
    // byte. If no line matches, the baseline stays 0.
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      if (static_cast<int>(in.index) >= line->start_index &&
          static_cast<int>(in.index) < line->start_index + std::max(line->length, 1)) {
        baseline = pango_layout_iter_get_baseline(iter);
        break;
      }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_surface_t* img = cached_image(in.image->path);
    const Rect f = frame_of(img, *in.image);
    const double x = origin.x + pos.x / static_cast<double>(PANGO_SCALE);
    // The baseline is measured from the layout's top. With origin y 10, a baseline of 12 pixels
    // and a height of 16, y is 6.
    const double y = origin.y + baseline / static_cast<double>(PANGO_SCALE) - in.height;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, in.width, in.height);
    cairo_clip(cr);
    // The source is shifted by the frame's offset, so only that frame of the strip shows through
    // the clip.
    cairo_set_source_surface(cr, img, x - f.left, y - f.top);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace platform::kit
