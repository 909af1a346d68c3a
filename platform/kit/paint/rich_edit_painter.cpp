/*
 * Lays a rich edit's text out with pango, one paragraph at a time, and uses that layout to draw,
 * to hit-test a point and to find the caret's rectangle. split cuts the UTF-8 text at carriage
 * returns into Paragraphs, each with a character-to-byte table. for_each_shown_line builds each
 * paragraph's layout with per-character formats and the selection as attributes. It skips lines
 * scrolled above the first visible one and passes each shown line to a callback until the callback
 * declines or the box is full. Every public function holds the font lock throughout, and measuring
 * uses a 1×1 scratch surface.
 */
#include "platform/kit/paint/rich_edit_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit/paint/font_map.h"
#include "platform/kit/rich_edit.h"

namespace platform::kit {
namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch, 96 pixels
// 8-bit channels scaled by 257 into pango's 16-bit range, e.g. 0xCC × 257 = 0xCCCC.
constexpr guint16 kSelection[3] = {0xCC * 257, 0xE4 * 257, 0xF7 * 257};

// One paragraph: its characters' byte offsets in its own text.
struct Paragraph {
  std::size_t first = 0;  // character index of its first character
  std::string text;
  std::vector<std::size_t> byte_of;  // byte offset of each character, plus the end
};

std::vector<Paragraph> split(const std::string& utf8) {
  // Starts with one empty paragraph, so an empty text still yields one paragraph whose byte_of is
  // {0}.
  std::vector<Paragraph> out(1);
  std::size_t index = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // UTF-8 lead-byte length; a stray continuation or invalid byte counts as a one-byte character,
    // and a truncated last sequence appends only the bytes left.
    const std::size_t len = c < 0x80           ? 1
                            : (c >> 5) == 0x6  ? 2
                            : (c >> 4) == 0xE  ? 3
                            : (c >> 3) == 0x1E ? 4
                                               : 1;
    // A carriage return ends the paragraph but still uses up a character index, so indices match
    // the document's: in "ab\rc" the second paragraph's first is 3. Its byte_of entry becomes the
    // first paragraph's end marker.
    if (utf8[i] == '\r') {
      out.back().byte_of.push_back(out.back().text.size());
      out.push_back(Paragraph{index + 1, {}, {}});
    } else {
      out.back().byte_of.push_back(out.back().text.size());
      out.back().text.append(utf8, i, len);
    }
    i += len;
    ++index;
  }
  // Closes the last paragraph, so byte_of always has one more entry than the paragraph has
  // characters.
  out.back().byte_of.push_back(out.back().text.size());
  return out;
}

void set_font(PangoAttrList* attrs, const CharFormat& f, const TextStyle& base, guint begin, guint end) {
  auto add = [&](PangoAttribute* a) {
    a->start_index = begin;
    a->end_index = end;
    pango_attr_list_insert(attrs, a);
  };
  // Colours are 0x00BBGGRR here.
  add(pango_attr_foreground_new(static_cast<guint16>((f.color & 0xFF) * 257),
                                static_cast<guint16>(((f.color >> 8) & 0xFF) * 257),
                                static_cast<guint16>(((f.color >> 16) & 0xFF) * 257)));
  if (f.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  // Height is in twips: 180 gives 12 pixels, and anything under 15 still gives 1 pixel.
  if (f.height > 0) add(pango_attr_size_new_absolute(std::max(1, f.height / kTwipsPerPixel) * PANGO_SCALE));
  // A family is added only when it differs from the base face, which the layout's font description
  // already carries.
  if (!f.face.empty() && f.face != base.font.face) add(pango_attr_family_new(font_families(f.face).c_str()));
}

// One shown line of a rich edit's layout.
struct ShownLine {
  const Paragraph* paragraph;
  PangoLayoutLine* line;
  double x;    // where the line starts
  double top;  // its top in the box
  double height;
  double baseline;  // from its top
  bool last_of_paragraph;
};

// Lays the edit's paragraphs out in the box and calls fn for each shown
// line, top to bottom, until it answers false.
template <class Fn>
void for_each_shown_line(cairo_t* cr, const Rect& box, const RichEdit& edit, const TextStyle& style,
                         const std::vector<Paragraph>& paragraphs, Fn&& fn) {
  const RichText& doc = edit.document();
  const TextRange sel = doc.selection();
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font_families(style.font.face).c_str());
  // A style without a size falls back to 12 pixels.
  pango_font_description_set_absolute_size(desc, (style.font.size > 0 ? style.font.size : 12) * PANGO_SCALE);
  if (style.font.bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
  // Counts lines, not paragraphs: every wrapped line of a paragraph uses up one.
  std::size_t skip = edit.first_visible_line();
  double y = box.top;
  bool more = true;
  for (const Paragraph& p : paragraphs) {
    if (y >= box.bottom || !more) break;
    // The indent is in twips and applies only to multi-line edits, which are also the only ones
    // that wrap.
    const int indent = edit.multiline() ? doc.paragraph_indent_at(p.first) / kTwipsPerPixel : 0;
    PangoLayout* layout = new_font_layout(cr);
    pango_layout_set_font_description(layout, desc);
    if (edit.multiline()) {
      pango_layout_set_width(layout, std::max(1, box.width() - indent) * PANGO_SCALE);
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, p.text.data(), static_cast<int>(p.text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    // Runs of characters in the same format.
    const std::size_t count = p.byte_of.size() - 1;
    for (std::size_t i = 0; i < count;) {
      const CharFormat f = doc.format_at(p.first + i);
      std::size_t j = i + 1;
      while (j < count && doc.format_at(p.first + j) == f) ++j;
      set_font(attrs, f, style, static_cast<guint>(p.byte_of[i]), static_cast<guint>(p.byte_of[j]));
      i = j;
    }
    if (sel.end > sel.start) {
      // The selection is clamped to this paragraph; e.g. a selection of 2..5 over a paragraph with
      // first 3 and 4 characters gives a = 0 and b = 2.
      const std::size_t a = std::clamp(sel.start, p.first, p.first + count) - p.first;
      const std::size_t b = std::clamp(sel.end, p.first, p.first + count) - p.first;
      if (b > a) {
        PangoAttribute* bg = pango_attr_background_new(kSelection[0], kSelection[1], kSelection[2]);
        bg->start_index = static_cast<guint>(p.byte_of[a]);
        bg->end_index = static_cast<guint>(p.byte_of[b]);
        pango_attr_list_insert(attrs, bg);
      }
    }
    pango_layout_set_attributes(layout, attrs);
    // The layout keeps its own reference to the list, so ours is dropped.
    pango_attr_list_unref(attrs);

    // Line by line, leaving out the lines scrolled away.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      if (skip > 0) {
        --skip;
        // In a do-while, continue jumps to the condition, so a skipped line still advances the
        // iterator while y stays put.
        continue;
      }
      const double top = logical.y / static_cast<double>(PANGO_SCALE);
      const double height = logical.height / static_cast<double>(PANGO_SCALE);
      // x adds the line's offset within its layout to the box edge and indent. top is the running
      // y, since each paragraph has a layout of its own. The baseline is kept relative to the
      // line's top.
      ShownLine shown{&p,
                      pango_layout_iter_get_line_readonly(iter),
                      box.left + indent + logical.x / static_cast<double>(PANGO_SCALE),
                      y,
                      height,
                      pango_layout_iter_get_baseline(iter) / static_cast<double>(PANGO_SCALE) - top,
                      pango_layout_iter_at_last_line(iter) != 0};
      more = fn(shown);
      y += height;
    } while (more && y < box.bottom && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
  }
  pango_font_description_free(desc);
}

// The character index in the paragraph of a byte offset in its text.
std::size_t char_of(const Paragraph& p, int byte) {
  // lower_bound maps a byte offset to the character starting there; an offset inside a multi-byte
  // character maps to the next character.
  auto it = std::lower_bound(p.byte_of.begin(), p.byte_of.end(), static_cast<std::size_t>(std::max(0, byte)));
  return static_cast<std::size_t>(it - p.byte_of.begin());
}

// Whether the line holds the caret at character `pos` (the end of the text
// counts as the last line's).
bool line_holds(const ShownLine& l, std::size_t pos) {
  const std::size_t count = l.paragraph->byte_of.size() - 1;
  if (pos < l.paragraph->first || pos > l.paragraph->first + count) return false;
  const int at = static_cast<int>(l.paragraph->byte_of[pos - l.paragraph->first]);
  // A paragraph's last line reaches one byte past its text, so a caret at the paragraph's end
  // belongs to it; e.g. start 0 and length 4 covers bytes 0 to 4 when last, 0 to 3 otherwise.
  const int end = l.line->start_index + l.line->length + (l.last_of_paragraph ? 1 : 0);
  return at >= l.line->start_index && at < end;
}

// Owns a 1×1 image surface and its context, so layouts can be measured with no real target;
// copying is deleted so both are destroyed once.
class ScratchSurface {
 public:
  ScratchSurface()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr_(cairo_create(surface_)) {}
  ~ScratchSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  ScratchSurface(const ScratchSurface&) = delete;
  ScratchSurface& operator=(const ScratchSurface&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

std::vector<Paragraph> paragraphs_of(const RichEdit& edit) {
  std::vector<Paragraph> paragraphs = split(edit.document().text());
  // A single-line edit lays out only the first paragraph, so text after the first carriage return
  // is not shown.
  if (!edit.multiline()) paragraphs.resize(1);
  return paragraphs;
}

}  // namespace

void draw_rich_edit(cairo_t* cr, const Rect& box, const RichEdit& edit, const TextStyle& style,
                    bool focused) {
  // Taken before the early return, so the lock spans every pango call, including the frees inside
  // for_each_shown_line.
  const auto fonts = lock_fonts();
  if (box.width() <= 0 || box.height() <= 0) return;
  const TextRange sel = edit.document().selection();
  // The caret shows only in a focused, writable edit with an empty selection.
  const bool caret = focused && !edit.read_only() && sel.start == sel.end;
  const std::vector<Paragraph> paragraphs = paragraphs_of(edit);
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  // The clip keeps lines partly below the box, and over-wide unwrapped lines, inside it.
  cairo_clip(cr);
  for_each_shown_line(cr, box, edit, style, paragraphs, [&](const ShownLine& l) {
    cairo_move_to(cr, l.x, l.top + l.baseline);
    pango_cairo_show_layout_line(cr, l.line);
    if (caret && line_holds(l, sel.start)) {
      int x = 0;
      pango_layout_line_index_to_x(
          l.line, static_cast<int>(l.paragraph->byte_of[sel.start - l.paragraph->first]), 0, &x);
      // The half pixel puts the 1-pixel caret on a pixel centre.
      const double cx = l.x + x / static_cast<double>(PANGO_SCALE) + 0.5;
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, cx, l.top + 1);
      cairo_line_to(cr, cx, l.top + l.height - 1);
      cairo_stroke(cr);
    }
    return true;
  });
  cairo_restore(cr);
}

std::size_t rich_edit_index_at(const Rect& box, const RichEdit& edit, const TextStyle& style, Point p) {
  const auto fonts = lock_fonts();
  // With no room to lay out, the selection's end is the answer.
  if (box.width() <= 0 || box.height() <= 0) return edit.document().selection().end;
  const std::vector<Paragraph> paragraphs = paragraphs_of(edit);
  ScratchSurface scratch;
  std::size_t found = 0;
  for_each_shown_line(scratch.cr(), box, edit, style, paragraphs, [&](const ShownLine& l) {
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(l.line, static_cast<int>((p.x - l.x) * PANGO_SCALE), &index, &trailing);
    const std::size_t count = l.paragraph->byte_of.size() - 1;
    // trailing is 1 past a character's middle, moving to the position after it; min keeps the
    // result inside the paragraph.
    found = l.paragraph->first +
            std::min(char_of(*l.paragraph, index) + static_cast<std::size_t>(trailing), count);
    // Each visited line overwrites found, so a point below every shown line ends on the last one,
    // and one above the first stops at the first.
    return p.y >= l.top + l.height;  // on to the next line while the point is below this one
  });
  // Capped at the edit's length as a final bound.
  return std::min(found, edit.length());
}

Rect rich_edit_caret_rect(const Rect& box, const RichEdit& edit, const TextStyle& style, std::size_t pos) {
  const auto fonts = lock_fonts();
  if (box.width() <= 0 || box.height() <= 0) return {};
  const std::vector<Paragraph> paragraphs = paragraphs_of(edit);
  ScratchSurface scratch;
  Rect out{};
  for_each_shown_line(scratch.cr(), box, edit, style, paragraphs, [&](const ShownLine& l) {
    // Lines that don't hold pos are passed over; returning false stops at the first one that does.
    if (!line_holds(l, pos)) return true;
    int x = 0;
    pango_layout_line_index_to_x(l.line, static_cast<int>(l.paragraph->byte_of[pos - l.paragraph->first]), 0,
                                 &x);
    const int cx = static_cast<int>(l.x + x / static_cast<double>(PANGO_SCALE));
    out = Rect{cx, static_cast<int>(l.top), cx + 1, static_cast<int>(l.top + l.height)};
    return false;
  });
  return out;
}

}  // namespace platform::kit
