#include "platform/kit/paint/rich_edit_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit/rich_edit.h"

namespace platform::kit {
namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch, 96 pixels
constexpr guint16 kSelection[3] = {0xCC * 257, 0xE4 * 257, 0xF7 * 257};

// One paragraph: its characters' byte offsets in its own text.
struct Paragraph {
  std::size_t first = 0;  // character index of its first character
  std::string text;
  std::vector<std::size_t> byte_of;  // byte offset of each character, plus the end
};

std::vector<Paragraph> split(const std::string& utf8) {
  std::vector<Paragraph> out(1);
  std::size_t index = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = c < 0x80           ? 1
                            : (c >> 5) == 0x6  ? 2
                            : (c >> 4) == 0xE  ? 3
                            : (c >> 3) == 0x1E ? 4
                                               : 1;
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
  if (f.height > 0) add(pango_attr_size_new_absolute(std::max(1, f.height / kTwipsPerPixel) * PANGO_SCALE));
  if (!f.face.empty() && f.face != base.font.face) add(pango_attr_family_new(font_families(f.face).c_str()));
}

}  // namespace

void draw_rich_edit(cairo_t* cr, const Rect& box, const RichEdit& edit, const TextStyle& style,
                    bool focused) {
  if (box.width() <= 0 || box.height() <= 0) return;
  const RichText& doc = edit.document();
  const TextRange sel = doc.selection();
  const bool caret = focused && !edit.read_only() && sel.start == sel.end;
  std::vector<Paragraph> paragraphs = split(doc.text());
  if (!edit.multiline()) paragraphs.resize(1);

  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font_families(style.font.face).c_str());
  pango_font_description_set_absolute_size(desc, (style.font.size > 0 ? style.font.size : 12) * PANGO_SCALE);
  if (style.font.bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);

  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  std::size_t skip = edit.first_visible_line();
  double y = box.top;
  for (const Paragraph& p : paragraphs) {
    if (y >= box.bottom) break;
    const int indent = edit.multiline() ? doc.paragraph_indent_at(p.first) / kTwipsPerPixel : 0;
    PangoLayout* layout = pango_cairo_create_layout(cr);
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
    pango_attr_list_unref(attrs);

    // Line by line, leaving out the lines scrolled away.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      if (skip > 0) {
        --skip;
        continue;
      }
      const double top = logical.y / static_cast<double>(PANGO_SCALE);
      const double baseline = pango_layout_iter_get_baseline(iter) / static_cast<double>(PANGO_SCALE) - top;
      cairo_move_to(cr, box.left + indent + logical.x / static_cast<double>(PANGO_SCALE), y + baseline);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      if (caret && sel.start >= p.first && sel.start <= p.first + count) {
        const int at = static_cast<int>(p.byte_of[sel.start - p.first]);
        // The end of the text counts as the last line's.
        const int end = line->start_index + line->length + (pango_layout_iter_at_last_line(iter) ? 1 : 0);
        if (at >= line->start_index && at < end) {
          int x = 0;
          pango_layout_line_index_to_x(line, at, 0, &x);
          const double cx = box.left + indent + x / static_cast<double>(PANGO_SCALE) + 0.5;
          cairo_set_source_rgb(cr, 0, 0, 0);
          cairo_set_line_width(cr, 1);
          cairo_move_to(cr, cx, y + 1);
          cairo_line_to(cr, cx, y + logical.height / static_cast<double>(PANGO_SCALE) - 1);
          cairo_stroke(cr);
        }
      }
      y += logical.height / static_cast<double>(PANGO_SCALE);
    } while (y < box.bottom && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
  }
  cairo_restore(cr);
  pango_font_description_free(desc);
}

}  // namespace platform::kit
