/*
 * Implements the litehtml document container: litehtml calls it back for fonts, text measurement
 * and drawing, images, backgrounds, borders, style sheet imports and the viewport. It works in one
 * of two modes. Built from a base and a root folder, it loads resources as files that must resolve
 * inside the root. Built from an address and WebResources, it resolves resources as web addresses
 * and gets them through that object. Fonts are heap Font records passed to litehtml as opaque
 * handles. check_time throws OverTime from the font and measuring callbacks once the deadline
 * passes, and limit keeps only the first limit reached in cut_.
 */
#include "platform/html/page_container.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/html/page_fonts.h"
#include "platform/html/page_limits.h"
#include "platform/html/page_links.h"
#include "platform/html/web_address.h"
#include "platform/kit/paint/image_cache.h"
#include "platform/text/link_check.h"

namespace platform::html {
namespace fs = std::filesystem;

namespace {

// A font of a page: the shared font and the decoration its text draws.
struct Font {
  const PageFont* font;  // nullptr in a parse-only container
  int size;
  bool underline, strike;
  // Pixels from the text's top to its baseline; draw_text places the underline and strike lines
  // from it.
  int ascent;
};

void set_source(cairo_t* cr, const litehtml::web_color& c) {
  // litehtml channels run 0 to 255 and cairo's run 0.0 to 1.0, so red 255 becomes 1.0.
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

namespace {

// The folder's canonical form; the folder itself when it cannot be had (it
// went away meanwhile: its resources then fail to load, nothing throws).
fs::path canonical_folder(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(folder, ec);
  // weakly_canonical resolves the part of the path that exists; on error the path is only
  // normalised lexically.
  return ec ? folder.lexically_normal() : canonical;
}

}  // namespace

// Both folders are made canonical once, so local_resource compares canonical paths against root_.
PageContainer::PageContainer(fs::path base, fs::path root)
    : base_(canonical_folder(base)), root_(canonical_folder(root)) {}

// Web mode leaves base_ and root_ empty and keeps only a pointer to `resources`.
PageContainer::PageContainer(std::string web_address, WebResources& resources)
    : web_address_(std::move(web_address)), web_(&resources) {}

PageContainer::~PageContainer() {
  // Destroys the wrappers made by drawn(). Cairo surfaces created over existing data do not own
  // that data, so the shared images' pixels stay alive.
  for (auto& [shared, own] : own_images_) cairo_surface_destroy(own);
}

// While recording, each image surface is swapped for a wrapper over the same pixels. The wrapper
// is made the first time a shared surface is seen and reused after that. Surfaces that are not
// images, or painting that is not recorded, use the shared surface as it is.
cairo_surface_t* PageContainer::drawn(cairo_surface_t* shared) {
  if (!recording_ || cairo_surface_get_type(shared) != CAIRO_SURFACE_TYPE_IMAGE) return shared;
  auto [it, fresh] = own_images_.try_emplace(shared, nullptr);
  if (fresh)
    it->second = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(shared), cairo_image_surface_get_format(shared),
        cairo_image_surface_get_width(shared), cairo_image_surface_get_height(shared),
        cairo_image_surface_get_stride(shared));
  return it->second;
}

void PageContainer::limit(std::string what) {
  if (cut_.empty()) cut_ = std::move(what);
}

void PageContainer::check_time() {
  // With no deadline set there is no time limit. The exception unwinds through litehtml to the
  // code that started the parse or layout.
  if (deadline_ && std::chrono::steady_clock::now() > *deadline_) throw OverTime();
}

fs::path PageContainer::local_resource(const std::string& src) const { return local_resource(src, base_); }

fs::path PageContainer::local_resource(const std::string& src, const fs::path& from) const {
  if (web_ != nullptr) return {};
  std::string s = src;
  std::replace(s.begin(), s.end(), '\\', '/');
  if (s.starts_with("file://")) s = s.substr(7);
  if (s.empty() || s.find("://") != std::string::npos || s.starts_with("data:")) return {};
  if (auto q = s.find_first_of("?#"); q != std::string::npos) s.resize(q);
  fs::path p = fs::path(s).is_absolute() ? fs::path(s) : from / s;
  std::error_code ec;
  p = fs::weakly_canonical(p, ec);
  // ".." segments are resolved before the check, so a path is judged by where it really points.
  if (ec || !lies_within(p, root_)) return {};
  return p;
}

litehtml::uint_ptr PageContainer::create_font(const char* face, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
  check_time();
  const PageFont* shared =
      parse_only_ ? nullptr : page_font(face ? face : "", size, weight, italic == litehtml::fontStyleItalic);
  // For example, size 20 with no shared font gives ascent 16, descent 4, height 20 and x-height
  // 10.
  const int px = std::clamp(size, 1, 1000);  // as the shared fonts clamp it
  const PageFontMetrics m =
      shared ? page_font_metrics(*shared) : PageFontMetrics{px * 4 / 5, px / 5, px, px / 2};
  // Freed by delete_font; the handle is this pointer cast to uint_ptr.
  auto* font = new Font{shared, px, (decoration & litehtml::font_decoration_underline) != 0,
                        (decoration & litehtml::font_decoration_linethrough) != 0, m.ascent};
  if (fm != nullptr) {
    fm->ascent = m.ascent;
    fm->descent = m.descent;
    fm->height = m.height;
    fm->x_height = m.x_height;
    // Spaces are drawn when the font underlines or strikes, so the lines run through them.
    fm->draw_spaces = font->underline || font->strike;
  }
  return reinterpret_cast<litehtml::uint_ptr>(font);
}

void PageContainer::delete_font(litehtml::uint_ptr handle) { delete reinterpret_cast<Font*>(handle); }

int PageContainer::text_width(const char* text, litehtml::uint_ptr handle) {
  check_time();
  const Font& font = *reinterpret_cast<Font*>(handle);
  if (font.font == nullptr)  // an estimate: nothing is laid out with it
    return static_cast<int>(std::min<long long>(std::strlen(text) * (font.size / 2), kMaxPixels));
  return page_text_width(*font.font, text);
}

int PageContainer::pt_to_px(int pt) const {
  // A page's font sizes are its own: huge ones must not overflow.
  return static_cast<int>(std::clamp<long long>(pt * 96LL / 72, -kMaxPixels, kMaxPixels));
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle,
                              litehtml::web_color color, const litehtml::position& pos) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  const Font& font = *reinterpret_cast<Font*>(handle);
  // Parse-only fonts draw nothing.
  if (font.font == nullptr) return;
  cairo_save(cr);
  set_source(cr, color);
  draw_page_text(cr, *font.font, text, pos.x, pos.y);
  if (font.underline || font.strike) {
    // The width is measured once and used for both lines.
    const int w = page_text_width(*font.font, text);
    cairo_set_line_width(cr, 1);
    if (font.underline) {
      // With ascent 16 the underline lies at y + 17.5 and the strike line at y + 10.9.
      cairo_move_to(cr, pos.x, pos.y + font.ascent + 1.5);
      cairo_rel_line_to(cr, w, 0);
      cairo_stroke(cr);
    }
    if (font.strike) {
      cairo_move_to(cr, pos.x, pos.y + font.ascent * 0.65 + 0.5);
      cairo_rel_line_to(cr, w, 0);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  cairo_save(cr);
  set_source(cr, marker.color);
  const auto& p = marker.pos;
  // A circle marker is stroked and a square is filled; every other marker type is drawn as a
  // filled disc.
  if (marker.marker_type == litehtml::list_style_type_circle) {
    cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0 - 0.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else if (marker.marker_type == litehtml::list_style_type_square) {
    cairo_rectangle(cr, p.x, p.y, p.width, p.height);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Web mode resolves src against the page address and fetches only web links; local mode goes
// through local_resource and the shared image cache. A null src counts as "", and the result is
// nullptr when there is no image.
cairo_surface_t* PageContainer::image(const char* src) {
  if (web_ != nullptr) {
    std::string url = resolve_web_address(web_address_, src ? src : "");
    return platform::text::is_web_link(url) ? web_->image(url) : nullptr;
  }
  fs::path file = local_resource(src ? src : "");
  return file.empty() ? nullptr : platform::kit::cached_image(file);
}

void PageContainer::load_image(const char* src, const char*, bool) {
  // Only web mode requests the image here; local images are reached later through get_image_size
  // and drawing.
  if (web_ != nullptr) image(src);
}

void PageContainer::get_image_size(const char* src, const char*, litehtml::size& sz) {
  cairo_surface_t* img = image(src);
  sz.width = img ? cairo_image_surface_get_width(img) : 0;
  sz.height = img ? cairo_image_surface_get_height(img) : 0;
}

// The color is painted across the clip box only when it is not fully transparent; the image then
// goes on top.
void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  cairo_save(cr);
  const auto& clip = bg.clip_box;
  cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr);
  if (bg.color.alpha > 0) {
    set_source(cr, bg.color);
    cairo_paint(cr);
  }
  if (cairo_surface_t* img = bg.image.empty() ? nullptr : image(bg.image.c_str())) {
    int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    // A given image_size wins over the natural size; a zero in either gives a natural one.
    int w = bg.image_size.width > 0 ? bg.image_size.width : iw,
        h = bg.image_size.height > 0 ? bg.image_size.height : ih;
    if (w > 0 && h > 0) {
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(drawn(img));
      cairo_matrix_t m;
      // The matrix maps user space to image space: a 100px image drawn 50px wide scales by 2, and
      // the translation puts its origin at position_x and position_y.
      cairo_matrix_init_scale(&m, static_cast<double>(iw) / w, static_cast<double>(ih) / h);
      cairo_matrix_translate(&m, -bg.position_x, -bg.position_y);
      cairo_pattern_set_matrix(pattern, &m);
      bool rx = bg.repeat == litehtml::background_repeat_repeat ||
                bg.repeat == litehtml::background_repeat_repeat_x;
      bool ry = bg.repeat == litehtml::background_repeat_repeat ||
                bg.repeat == litehtml::background_repeat_repeat_y;
      // The filled rectangle bounds the tiling. A repeating axis covers the whole clip, and a
      // non-repeating axis covers one image from its position. For example, repeat-x with a 50x50
      // image at (10,20) fills from clip.x across the clip's width, at y 20 with height 50.
      cairo_pattern_set_extend(pattern, rx || ry ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
      cairo_set_source(cr, pattern);
      double x = rx ? clip.x : bg.position_x, y = ry ? clip.y : bg.position_y;
      double cw = rx ? clip.width : w, ch = ry ? clip.height : h;
      cairo_rectangle(cr, x, y, cw, ch);
      cairo_fill(cr);
      cairo_pattern_destroy(pattern);
    }
  }
  cairo_restore(cr);
}

// Each side is one filled rectangle of its width along the box edge, so corners overlap. Any style
// other than none or hidden is drawn solid.
void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                                 const litehtml::position& p, bool) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  auto side = [&](const litehtml::border& border, double x, double y, double w, double h) {
    if (border.width <= 0 || border.style == litehtml::border_style_none ||
        border.style == litehtml::border_style_hidden)
      return;
    set_source(cr, border.color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  };
  // In doubles: a page's sizes can be large enough to overflow int sums.
  const double x = p.x, y = p.y, w = p.width, h = p.height;
  cairo_save(cr);
  side(b.top, x, y, w, b.top.width);
  side(b.bottom, x, y + h - b.bottom.width, w, b.bottom.width);
  side(b.left, x, y, b.left.width, h);
  side(b.right, x + w - b.right.width, y, b.right.width, h);
  cairo_restore(cr);
}

void PageContainer::on_anchor_click(const char* url, const litehtml::element::ptr&) {
  // Only when a handler is set and the url is not null.
  if (on_link_ && url != nullptr) on_link_(url);
}

// Works byte by byte. Capitalize raises only the first byte of the whole text, not the first of
// each word.
void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (text.empty()) return;
  auto up = [](unsigned char c) { return static_cast<char>(std::toupper(c)); };
  auto low = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  if (tt == litehtml::text_transform_uppercase) std::transform(text.begin(), text.end(), text.begin(), up);
  if (tt == litehtml::text_transform_lowercase) std::transform(text.begin(), text.end(), text.begin(), low);
  if (tt == litehtml::text_transform_capitalize) text[0] = up(text[0]);
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring& baseurl) {
  // A sheet linked by the page comes with an empty base, an imported one
  // with its importer's address: each sheet is taken once, imports only so
  // deep and so many, so a sheet importing itself ends at once.
  const auto importer = sheet_depth_.find(baseurl);
  // A linked sheet, or one whose importer is not recorded, has depth 0; otherwise the depth is the
  // importer's plus one. For example, a.css linked is 0, b.css imported by it is 1, and c.css
  // imported by b is 2.
  const int depth = baseurl.empty() || importer == sheet_depth_.end() ? 0 : importer->second + 1;
  std::string address;
  fs::path file;
  if (web_ != nullptr) {
    // Sheets imported by a sheet resolve against that sheet's address.
    std::string base = baseurl.empty() ? web_address_ : resolve_web_address(web_address_, baseurl);
    address = resolve_web_address(base, url);
    if (!platform::text::is_web_link(address)) return;
  } else {
    const fs::path from = depth > 0 ? fs::path(baseurl).parent_path() : base_;
    file = local_resource(url, from);
    if (file.empty()) return;
    address = file.string();
  }
  // Both limits are checked after resolving; a sheet refused here leaves `text` as it was.
  if (depth > kMaxImportDepth)
    return limit("style sheets import deeper than " + std::to_string(kMaxImportDepth));
  // Sheets are keyed by their resolved address, so a repeated or circular import is taken once.
  if (!sheet_depth_.try_emplace(address, depth).second) return;  // taken already
  // The sheet that passes the count stays recorded in sheet_depth_ but is not loaded.
  if (sheet_depth_.size() > kMaxStyleSheets)
    return limit("the page has more than " + std::to_string(kMaxStyleSheets) + " style sheets");
  // Its own imports then come back with this address as their base.
  baseurl = address;
  if (web_ != nullptr) {
    // A sheet that is not found leaves `text` unchanged; a found one is cut to kMaxStyleBytes.
    if (auto sheet = web_->style(address)) text = sheet->substr(0, kMaxStyleBytes);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  // The buffer is sized to the limit first, then shrunk to what was read; a file that fails to
  // open reads 0 bytes, giving empty text.
  text.assign(kMaxStyleBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
}

void PageContainer::get_client_rect(litehtml::position& client) const {
  client = litehtml::position(0, 0, width_, height_);
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  // Media queries see a colour screen of the pane's size at 96 dpi.
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = width_;
  media.height = media.device_height = height_;
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // The container reports a fixed language and culture.
  language = "zh";
  culture = "CN";
}

}  // namespace platform::html
