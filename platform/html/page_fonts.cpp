#include "platform/html/page_fonts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/kit/paint/font_map.h"
#include "platform/kit/paint/text_painter.h"

namespace platform::html {

namespace {

constexpr int kMinSize = 1, kMaxSize = 1000;  // pixels
// Fonts kept (past them a page gets the kept font nearest in size: a page
// naming endless faces cannot grow the cache) and widths kept (past them the
// widths start again).
constexpr std::size_t kMaxFonts = 512;
constexpr std::size_t kMaxWidths = 100000;

// A pango context and layout of the calling thread, on the process's one
// font map (used with the font lock held); measuring uses an image
// surface's options.
struct ThreadLayout {
  PangoContext* context;
  PangoLayout* layout;
  ThreadLayout() {
    const auto lock = platform::kit::lock_fonts();
    context = platform::kit::new_font_context();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    pango_cairo_update_context(cr, context);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    layout = pango_layout_new(context);
  }
  ~ThreadLayout() {
    const auto lock = platform::kit::lock_fonts();
    g_object_unref(layout);
    g_object_unref(context);
  }
  PangoLayout* with(const PageFont& font, std::string_view text);
};

// Measuring and drawing each have their own: drawing updates its context
// to the target's font options, measuring keeps an image surface's.
ThreadLayout& measuring() {
  thread_local ThreadLayout layout;
  return layout;
}

ThreadLayout& drawing() {
  thread_local ThreadLayout layout;
  return layout;
}

// The pango families of a CSS face list: those of its first name (quotes
// gone; a generic name is the default), so spellings of a face share their
// fonts.
std::string families_of(std::string_view face) {
  std::string_view first = face.substr(0, face.find(','));
  auto trim = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  while (!first.empty() && trim(first.front())) first.remove_prefix(1);
  while (!first.empty() && trim(first.back())) first.remove_suffix(1);
  for (std::string_view generic : {"sans-serif", "serif", "monospace", "cursive", "fantasy", "system-ui"})
    if (first == generic) first = {};
  return platform::kit::font_families(first);
}

using FontKey = std::tuple<std::string, int, int, bool>;  // families, size, weight, italic

struct Fonts {
  std::mutex mutex;
  std::map<FontKey, std::unique_ptr<PageFont>> fonts;
  std::unordered_map<std::string, int> widths;  // font id + '\0' + text
};

Fonts& fonts() {
  static auto* f = new Fonts;  // lives for the process, also for detached workers
  return *f;
}

}  // namespace

struct PageFont {
  PangoFontDescription* desc = nullptr;
  PageFontMetrics metrics;
  std::string id;  // the key of its widths
  ~PageFont() { pango_font_description_free(desc); }
};

PangoLayout* ThreadLayout::with(const PageFont& font, std::string_view text) {
  pango_layout_set_font_description(layout, font.desc);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

const PageFont* page_font(std::string_view face, int size, int weight, bool italic) {
  size = std::clamp(size, kMinSize, kMaxSize);
  weight = std::clamp(weight, 100, 1000);
  FontKey key{families_of(face), size, weight, italic};
  Fonts& all = fonts();
  {
    std::lock_guard lock(all.mutex);
    if (auto it = all.fonts.find(key); it != all.fonts.end()) return it->second.get();
  }
  auto font = std::make_unique<PageFont>();
  font->desc = pango_font_description_new();
  pango_font_description_set_family(font->desc, std::get<0>(key).c_str());
  pango_font_description_set_absolute_size(font->desc, size * PANGO_SCALE);
  pango_font_description_set_weight(font->desc, static_cast<PangoWeight>(weight));
  if (italic) pango_font_description_set_style(font->desc, PANGO_STYLE_ITALIC);
  {
    const auto fonts_lock = platform::kit::lock_fonts();
    PangoLayout* layout = measuring().with(*font, "x");
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    font->metrics.ascent = pango_layout_get_baseline(layout) / PANGO_SCALE;
    font->metrics.height = logical.height;
    font->metrics.descent = logical.height - font->metrics.ascent;
    font->metrics.x_height = ink.height;
  }
  std::lock_guard lock(all.mutex);
  if (all.fonts.size() >= kMaxFonts) {
    const PageFont* nearest = nullptr;
    int distance = 0;
    for (const auto& [k, f] : all.fonts) {
      const int d = std::abs(std::get<1>(k) - size);
      if (nearest == nullptr || d < distance) nearest = f.get(), distance = d;
    }
    return nearest;
  }
  font->id = std::to_string(all.fonts.size());
  auto [it, fresh] = all.fonts.try_emplace(key, std::move(font));
  return it->second.get();
}

PageFontMetrics page_font_metrics(const PageFont& font) { return font.metrics; }

int page_text_width(const PageFont& font, std::string_view utf8) {
  Fonts& all = fonts();
  std::string key;
  key.reserve(font.id.size() + 1 + utf8.size());
  key.append(font.id).push_back('\0');
  key.append(utf8);
  {
    std::lock_guard lock(all.mutex);
    if (auto it = all.widths.find(key); it != all.widths.end()) return it->second;
  }
  int w = 0, h = 0;
  {
    const auto fonts_lock = platform::kit::lock_fonts();
    pango_layout_get_pixel_size(measuring().with(font, utf8), &w, &h);
  }
  std::lock_guard lock(all.mutex);
  if (all.widths.size() >= kMaxWidths) all.widths.clear();
  all.widths.emplace(std::move(key), w);
  return w;
}

void warm_page_fonts() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* face : {"", "SimSun"})
      for (int size = 11; size <= 16; ++size)
        for (int weight : {400, 700})
          page_text_width(*page_font(face, size, weight, false), "Quotes 行情 0123");
  });
}

void draw_page_text(cairo_t* cr, const PageFont& font, std::string_view utf8, double x, double y) {
  const auto fonts_lock = platform::kit::lock_fonts();
  ThreadLayout& t = drawing();
  pango_cairo_update_context(cr, t.context);
  PangoLayout* layout = t.with(font, utf8);
  pango_layout_context_changed(layout);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace platform::html
