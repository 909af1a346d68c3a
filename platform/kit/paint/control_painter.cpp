/*
 * Paints a window's control tree with cairo. paint_window clears the dirty rectangle to white, and
 * paint_control then paints each visible control that meets it, clipped to its rounded outline.
 * Each control is painted in layers, later ones covering earlier ones: background colour or
 * gradient, selected-option colour, list row tint, background image, state images, progress fill,
 * disabled veil, then its text or browser page, then its children and last its border. The text
 * style comes from style_of, which combines the font, colour, state and text format with defaults
 * per class.
 */
#include "platform/kit/paint/control_painter.h"

#include <cmath>
#include <optional>

#include "platform/kit/browser_pane.h"
#include "platform/kit/combo.h"
#include "platform/kit/container.h"
#include "platform/kit/edit.h"
#include "platform/kit/label.h"
#include "platform/kit/list.h"
#include "platform/kit/option.h"
#include "platform/kit/paint/image_cache.h"
#include "platform/kit/paint/rich_edit_painter.h"
#include "platform/kit/paint/text_painter.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/progress.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/shown_text.h"
#include "platform/kit/skin_folder.h"

namespace platform::kit {
namespace {

// Colours are 0xAARRGGBB.
constexpr Color kSelectedRow = 0xFFCCE4F7;
constexpr Color kHotRow = 0xFFE5F1FB;
constexpr Color kCaretColor = 0xFF000000;
constexpr Color kSelectionColor = 0xFF3399FF;
constexpr Color kSelectedTextColor = 0xFFFFFFFF;
constexpr Color kDisabledText = 0xFFA0A0A0;
constexpr Color kDisabledVeil = 0x99FFFFFF;  // a lighter face over a disabled control
constexpr Color kMarkBorder = 0xFF7A7A7A, kMarkDot = 0xFF202020;
// kMarkSize is the diameter of the radio circle; kMarkRoom is how far the label moves right of the
// control's left edge to clear it.
constexpr int kMarkSize = 13, kMarkRoom = 17;

void set_source(cairo_t* cr, Color c) {
  // Unpacks 0xAARRGGBB into cairo's 0..1 channels; e.g. 0x99FFFFFF gives white at alpha 0.6.
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
}

// Colours without alpha ("#RRGGBB" gives 0xFF...) are opaque; 0 is "none".
bool has_color(Color c) { return c != 0; }

void rounded_rect(cairo_t* cr, const Rect& r, Size round) {
  // Round sizes are diameters, and the smaller half is used as the radius of all four corners;
  // e.g. a round of 10 x 6 gives radius 3.
  double rx = round.cx / 2.0, ry = round.cy / 2.0;
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    return;
  }
  double rad = std::min(rx, ry);
  double l = r.left, t = r.top, rr = r.right, b = r.bottom;
  cairo_new_sub_path(cr);
  // The arcs run clockwise from the top-right corner, and cairo joins each to the next with a
  // straight edge.
  cairo_arc(cr, rr - rad, t + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, rr - rad, b - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, l + rad, b - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, l + rad, t + rad, rad, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Copies the source rectangle `s` of the image scaled onto `d`.
void blit(cairo_t* cr, cairo_surface_t* img, double sx, double sy, double sw, double sh, double dx, double dy,
          double dw, double dh) {
  // An empty slice, such as a corner of width 0, draws nothing.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  // After the translate and scale, the source size maps onto the destination, so offsetting the
  // source by -sx, -sy puts the slice's top-left at dx, dy.
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, img, -sx, -sy);
  // Nearest filtering keeps stretched pixels hard-edged.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

// Draws an image attribute into the rectangle (or into its dest part): its
// source part, the corners kept at their size and the edges and middle
// stretched (nine-slice).
bool draw_image(cairo_t* cr, const ImageSpec& spec, const Rect& box) {
  if (spec.empty()) return false;
  // dest is relative to the box's top-left and is cut to the box.
  const Rect dest = spec.dest ? intersect(spec.dest->offset(box.left, box.top), box) : box;
  if (dest.empty()) return false;
  cairo_surface_t* img = cached_image(skin_folder() / spec.file);
  if (img == nullptr) return false;
  Rect src = spec.source.value_or(
      Rect{0, 0, cairo_image_surface_get_width(img), cairo_image_surface_get_height(img)});
  const Rect c = spec.corner;
  double sl = src.left, st = src.top, sw = src.width(), sh = src.height();
  double dl = dest.left, dt = dest.top, dw = dest.width(), dh = dest.height();
  double cl = c.left, ct = c.top, cr_ = c.right, cb = c.bottom;
  // If opposite corners do not fit into the source together, all four are dropped and the image
  // stretches as one piece.
  if (cl + cr_ > sw || ct + cb > sh) cl = ct = cr_ = cb = 0;
  // Each row holds four cut positions, row 0 in the source and row 1 in the destination; e.g.
  // corners 5 and 5 on a destination 100 wide cut it at 0, 5, 95 and 100.
  double xs[2][4] = {{sl, sl + cl, sl + sw - cr_, sl + sw}, {dl, dl + cl, dl + dw - cr_, dl + dw}};
  double ys[2][4] = {{st, st + ct, st + sh - cb, st + sh}, {dt, dt + ct, dt + dh - cb, dt + dh}};
  // Nine blits, each stretching one source cell onto its destination cell.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      blit(cr, img, xs[0][i], ys[0][j], xs[0][i + 1] - xs[0][i], ys[0][j + 1] - ys[0][j], xs[1][i], ys[1][j],
           xs[1][i + 1] - xs[1][i], ys[1][j + 1] - ys[1][j]);
  return true;
}

namespace {

const ImageSpec* first_image(const Control& c, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (const ImageSpec* s = c.image(n); s != nullptr && !s->empty()) return s;
  return nullptr;
}

void paint_state_images(cairo_t* cr, Control& c, const PaintManager& m) {
  const Rect r = c.rect();
  const ImageSpec* state = nullptr;
  // Disabled wins over pushed, and pushed over hot; each state falls back toward normalimage.
  if (!c.enabled())
    state = first_image(c, {"disabledimage", "normalimage"});
  else if (m.pushed() == &c)
    state = first_image(c, {"pushedimage", "hotimage", "normalimage"});
  else if (m.hot() == &c)
    state = first_image(c, {"hotimage", "normalimage"});
  else
    state = first_image(c, {"normalimage"});
  if (state != nullptr) draw_image(cr, *state, r);
  // selectedimage is drawn over the state image, and foreimage over both.
  if (auto* o = dynamic_cast<Option*>(&c); o != nullptr && o->selected()) {
    if (const ImageSpec* s = first_image(c, {"selectedimage"})) draw_image(cr, *s, r);
  }
  if (const ImageSpec* fore = first_image(c, {"foreimage"})) draw_image(cr, *fore, r);
}

// An option of a group that the skin gives no image and no selected look:
// the kit draws a radio mark for it.
bool draws_radio_mark(const Control& c) {
  // A skin colour for the selected state already shows the choice, so no mark is drawn.
  auto* o = dynamic_cast<const Option*>(&c);
  if (o == nullptr || o->group().empty() || has_color(o->selected_bk_color()) ||
      has_color(o->selected_text_color()))
    return false;
  return c.image("normalimage") == nullptr && c.image("selectedimage") == nullptr &&
         c.image("bkimage") == nullptr;
}

// A check box or radio button drawn with a box image (its label follows the box).
bool has_box_image(const Control& c) {
  const ImageSpec* n = c.image("normalimage");
  const ImageSpec* s = c.image("selectedimage");
  return (n != nullptr && !n->empty()) || (s != nullptr && !s->empty());
}

// The skin says how a disabled control looks (a colour or an image).
bool skin_gives_disabled_look(const Control& c) {
  const ImageSpec* d = c.image("disabledimage");
  return has_color(c.disabled_text_color()) || (d != nullptr && !d->empty());
}

TextStyle style_of(const Control& c, const PaintManager& m) {
  TextStyle style;
  const FontSpec* font = m.font(c.font());
  if (font == nullptr) {
    // If several fonts are marked as default, the last one met wins.
    for (const auto& [id, f] : m.window_skin().fonts)
      if (f.is_default) font = &f;
  }
  if (font != nullptr) style.font = *font;
  Color color = c.text_color();
  if (!c.enabled()) color = has_color(c.disabled_text_color()) ? c.disabled_text_color() : kDisabledText;
  if (auto* o = dynamic_cast<const Option*>(&c); o != nullptr && o->selected() && c.enabled() &&
                                                 has_color(o->selected_text_color()))
    color = o->selected_text_color();
  // A colour of 0 falls back to opaque black.
  style.color = has_color(color) ? color : 0xFF000000;
  const std::string_view kind = c.class_name();
  // An option or check box drawn with a box image or a radio mark keeps its label beside the box
  // instead of centred.
  const bool box_label =
      (kind == "OptionUI" || kind == "CheckBoxUI") && (has_box_image(c) || draws_radio_mark(c));
  if ((kind == "ButtonUI" || kind == "OptionUI" || kind == "CheckBoxUI") && !box_label)
    style.align = TextAlign::center;
  const TextFormat& f = c.text_format();
  // An explicit alignment in the text format overrides the class default.
  if (f.align == TextFormat::Align::left) style.align = TextAlign::left;
  if (f.align == TextFormat::Align::center) style.align = TextAlign::center;
  if (f.align == TextFormat::Align::right) style.align = TextAlign::right;
  style.valign = f.valign == TextFormat::VAlign::top      ? TextVAlign::top
                 : f.valign == TextFormat::VAlign::center ? TextVAlign::center
                 : f.valign == TextFormat::VAlign::bottom ? TextVAlign::bottom
                                                          : TextVAlign::automatic;
  style.lines = f.lines == TextFormat::Lines::single  ? TextLines::single
                : f.lines == TextFormat::Lines::multi ? TextLines::multi
                                                      : TextLines::automatic;
  style.end_ellipsis = f.end_ellipsis;
  // Edits and combos always show one line, centred vertically unless the format says otherwise.
  if (kind == "EditUI" || kind == "ComboUI") {
    style.lines = TextLines::single;
    if (style.valign == TextVAlign::automatic) style.valign = TextVAlign::center;
  }
  return style;
}

Rect text_box(const Control& c) {
  Rect r = c.rect();
  Rect p = c.text_padding();
  return {r.left + p.left, r.top + p.top, r.right - p.right, r.bottom - p.bottom};
}

void paint_edit(cairo_t* cr, Edit& edit, const TextStyle& style, const PaintManager& m) {
  const Rect box = edit.text_area();
  const std::string shown = edit.display_text();
  const auto [first, last] = edit.selection();
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  // Laid out at its full width and moved left by the scroll.
  const Rect line{box.left - edit.scroll_x(), box.top, box.left - edit.scroll_x() + (1 << 20), box.bottom};
  draw_text(cr, line, shown, style);
  if (first != last && m.focus() == &edit) {
    // The selected characters again, white on the selection colour.
    std::size_t a = 0, b = 0, index = 0;
    // Converts character indices to byte offsets by skipping UTF-8 continuation bytes; e.g. in
    // "aéb", characters 1..2 map to bytes 1..3. The walk runs up to size() so that an end at the
    // text's end maps too.
    for (std::size_t i = 0; i <= shown.size(); ++i) {
      if (i < shown.size() && (static_cast<unsigned char>(shown[i]) & 0xC0) == 0x80) continue;
      if (index == first) a = i;
      if (index == last) b = i;
      ++index;
    }
    const int xa = line.left + text_x_of(shown, style, a), xb = line.left + text_x_of(shown, style, b);
    const Rect caret = edit.caret_rect();
    cairo_save(cr);
    // Clipped to the selected span at the caret's height, the fill and a second drawing of the
    // text in white replace only the selected part.
    cairo_rectangle(cr, xa, caret.top, xb - xa, caret.height());
    cairo_clip(cr);
    set_source(cr, kSelectionColor);
    cairo_paint(cr);
    TextStyle selected = style;
    selected.color = kSelectedTextColor;
    draw_text(cr, line, shown, selected);
    cairo_restore(cr);
  }
  if (edit.caret_shown() && m.focus() == &edit) {
    const Rect caret = edit.caret_rect();
    set_source(cr, kCaretColor);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset puts the 1 px line on a pixel column so it draws sharp.
    cairo_move_to(cr, caret.left + 0.5, caret.top);
    cairo_line_to(cr, caret.left + 0.5, caret.bottom);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void paint_radio_mark(cairo_t* cr, const Option& o) {
  const Rect r = o.rect();
  // The circle sits 1 px in from the left edge and is centred vertically.
  const double cx = r.left + 1 + kMarkSize / 2.0, cy = r.top + r.height() / 2.0;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, kMarkSize / 2.0 - 0.5, 0, 2 * M_PI);
  set_source(cr, 0xFFFFFFFF);
  cairo_fill_preserve(cr);
  set_source(cr, o.enabled() ? kMarkBorder : kDisabledText);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (o.selected()) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 3, 0, 2 * M_PI);
    set_source(cr, o.enabled() ? kMarkDot : kDisabledText);
    cairo_fill(cr);
  }
}

void paint_text(cairo_t* cr, Control& c, const PaintManager& m) {
  TextStyle style = style_of(c, m);
  Rect box = text_box(c);
  // Rich edits, edits and combos each have their own text path and return before the general one.
  if (auto* rich = dynamic_cast<RichEdit*>(&c)) {
    draw_rich_edit(cr, box, *rich, style, m.focus() == &c);
    return;
  }
  if (auto* edit = dynamic_cast<Edit*>(&c)) {
    paint_edit(cr, *edit, style, m);
    return;
  }
  if (auto* combo = dynamic_cast<Combo*>(&c)) {
    Rect inner = box;
    // The right 16 px are left for the arrow; the text's left padding defaults to 3 px when the
    // combo gives none.
    inner.right -= 16;
    Rect ip = combo->item_text_padding();
    inner.left += ip.left > 0 ? ip.left : 3;
    draw_text(cr, inner, combo->text(), style);
    // The drop-down arrow.
    double ax = c.rect().right - 10, ay = c.rect().top + c.rect().height() / 2.0 - 2;
    set_source(cr, c.enabled() ? 0xFF404040 : kDisabledText);
    cairo_move_to(cr, ax - 4, ay);
    cairo_line_to(cr, ax + 4, ay);
    cairo_line_to(cr, ax, ay + 4);
    cairo_close_path(cr);
    cairo_fill(cr);
    return;
  }
  if (draws_radio_mark(c)) {
    paint_radio_mark(cr, static_cast<const Option&>(c));
    // The label starts after the mark, unless the padding already puts it further right.
    box.left = std::max(box.left, c.rect().left + kMarkRoom);
  }
  if (c.show_html()) {
    draw_markup(cr, box, shown_markup(c), style);
    return;
  }
  draw_text(cr, box, c.text(), style);
}

void paint_control(cairo_t* cr, Control& c, PaintManager& m, const Rect& dirty) {
  if (!c.visible()) return;
  const Rect r = c.rect();
  if (r.width() <= 0 || r.height() <= 0) return;
  // A control outside the dirty rectangle is skipped along with its whole subtree.
  if (intersect(r, dirty).width() <= 0 || intersect(r, dirty).height() <= 0) return;
  cairo_save(cr);
  // Everything drawn for the control, its children included, is clipped to its rounded outline.
  rounded_rect(cr, r, c.border_round());
  cairo_clip(cr);

  if (has_color(c.bk_color())) {
    if (has_color(c.bk_color2())) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
      auto stop = [&](double at, Color col) {
        cairo_pattern_add_color_stop_rgba(g, at, ((col >> 16) & 0xFF) / 255.0, ((col >> 8) & 0xFF) / 255.0,
                                          (col & 0xFF) / 255.0, ((col >> 24) & 0xFF) / 255.0);
      };
      stop(0, c.bk_color());
      stop(1, c.bk_color2());
      cairo_set_source(cr, g);
      // cairo_set_source holds its own reference, so the pattern can be released right away.
      cairo_pattern_destroy(g);
    } else {
      set_source(cr, c.bk_color());
    }
    cairo_paint(cr);
  }
  if (auto* o = dynamic_cast<Option*>(&c); o != nullptr && o->selected() && has_color(o->selected_bk_color())) {
    set_source(cr, o->selected_bk_color());
    cairo_paint(cr);
  }
  if (auto* item = dynamic_cast<ListItem*>(&c); item != nullptr && (item->item_selected() || m.hot() == &c)) {
    // The selected tint wins over the hot one.
    set_source(cr, item->item_selected() ? kSelectedRow : kHotRow);
    cairo_paint(cr);
  }
  if (const ImageSpec* bk = first_image(c, {"bkimage"})) draw_image(cr, *bk, r);
  paint_state_images(cr, c, m);
  if (auto* bar = dynamic_cast<Progress*>(&c); bar != nullptr && bar->fraction() > 0) {
    set_source(cr, bar->fore_color());
    cairo_rectangle(cr, r.left, r.top, r.width() * bar->fraction(), r.height());
    cairo_fill(cr);
  }

  // The veil goes only on buttons, edits and combos for which the skin gives no disabled colour or
  // image; the text is drawn afterwards, in its disabled colour.
  if (!c.enabled() && !skin_gives_disabled_look(c) &&
      (dynamic_cast<Button*>(&c) != nullptr || dynamic_cast<Edit*>(&c) != nullptr ||
       dynamic_cast<Combo*>(&c) != nullptr)) {
    set_source(cr, kDisabledVeil);
    cairo_paint(cr);
  }
  if (auto* pane = dynamic_cast<BrowserPane*>(&c)) {
    pane->paint_page(cr);
  } else {
    paint_text(cr, c, m);
  }

  // A combo's children are not painted in place.
  if (Container* box = c.as_container(); box != nullptr && dynamic_cast<Combo*>(&c) == nullptr) {
    auto* scrolled = dynamic_cast<VerticalLayout*>(&c);
    // A vertical layout with a scroll bar clips its children to its view and narrows the dirty
    // rectangle to it; the bar is drawn over them.
    if (scrolled != nullptr && scrolled->scroll_bar().height() > 0) {
      // Rows scrolled away stay inside the view, the bar on top of nothing.
      cairo_save(cr);
      const Rect view = scrolled->view();
      cairo_rectangle(cr, view.left, view.top, view.width(), view.height());
      cairo_clip(cr);
      for (int i = 0; i < box->count(); ++i) paint_control(cr, *box->item(i), m, intersect(dirty, view));
      cairo_restore(cr);
      scrolled->paint_scroll_bar(cr);
    } else {
      for (int i = 0; i < box->count(); ++i) paint_control(cr, *box->item(i), m, dirty);
    }
  }

  // The border is stroked last, over the children; a straight border is inset by half its width so
  // that the whole stroke lies inside the rectangle.
  if (c.border_size() > 0 && has_color(c.border_color())) {
    double half = c.border_size() / 2.0;
    Rect inner{r.left, r.top, r.right, r.bottom};
    cairo_set_line_width(cr, c.border_size());
    set_source(cr, c.border_color());
    if (c.border_round().cx > 0) {
      rounded_rect(cr, inner, c.border_round());
    } else {
      cairo_rectangle(cr, inner.left + half, inner.top + half, inner.width() - 2 * half,
                      inner.height() - 2 * half);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace

TextStyle control_text_style(const Control& c, const PaintManager& m) { return style_of(c, m); }

void paint_window(cairo_t* cr, PaintManager& manager, const Rect& dirty) {
  // The layout is updated first so that every rectangle is current.
  manager.update_layout();
  Control* root = manager.root();
  cairo_save(cr);
  cairo_rectangle(cr, dirty.left, dirty.top, dirty.width(), dirty.height());
  cairo_clip(cr);
  // The dirty area is cleared to white first, so a control with no background shows white.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (root != nullptr) paint_control(cr, *root, manager, dirty);
  cairo_restore(cr);
}

}  // namespace platform::kit
