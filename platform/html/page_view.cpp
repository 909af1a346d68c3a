/*
 * Builds a litehtml document from a page's bounded markup and keeps it laid out and paintable.
 * build cuts the markup and parses it under a deadline whose overrun arrives as
 * PageContainer::OverTime. It then prunes tables nested past the limit and records the first limit
 * reached. layout re-renders under the same deadline only when the width changes. paint clips to
 * the box and draws shifted by the scroll, and click replays mouse events so the container's link
 * handler captures the followed address. A timeout drops the document, so later calls see an empty
 * page.
 */
#include "platform/html/page_view.h"

#include "platform/html/bounded_markup.h"
#include "platform/html/default_style.h"
#include "platform/html/page_fonts.h"
#include "platform/html/page_limits.h"

namespace platform::html {

namespace {

// One context for the process, made on first use with the default style sheet and never freed, so
// every document shares it.
litehtml::context& page_context() {
  static auto* ctx = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(kDefaultStyle);
    return c;
  }();
  return *ctx;
}

bool is_table(const litehtml::element& el) {
  const auto d = el.get_display();
  return d == litehtml::display_table || d == litehtml::display_inline_table;
}

// Removes tables (by element or by style) nested deeper than the limit:
// the page library lays nested tables out in time that doubles with each
// level. Answers whether it removed one.
bool prune_tables(const litehtml::element::ptr& el, int tables) {
  bool pruned = false;
  // Walks children from the last down, so removing one doesn't shift the indices still to visit.
  for (std::size_t i = el->get_children_count(); i-- > 0;) {
    litehtml::element::ptr child = el->get_child(static_cast<int>(i));
    if (!child) continue;
    // Only table elements raise the depth: with the limit of 5, a sixth nested table is removed
    // with everything inside it.
    const int depth = tables + (is_table(*child) ? 1 : 0);
    if (depth > kMaxTableDepth) {
      el->removeChild(child);
      pruned = true;
    } else {
      // The recursion comes first in the or, so every subtree is pruned even after an earlier
      // removal.
      pruned = prune_tables(child, depth) || pruned;
    }
  }
  return pruned;
}

std::string over_time() {
  return "the page took longer than " + std::to_string(kMaxLayoutTime.count()) + " ms to lay out";
}

}  // namespace

PageView::PageView(const std::string& utf8, const std::filesystem::path& base,
                   const std::filesystem::path& resource_root)
    : container_(base, resource_root) {
  build(utf8);
}

PageView::PageView(ParseOnly, const std::string& utf8, const std::filesystem::path& base,
                   const std::filesystem::path& resource_root)
    : container_(base, resource_root) {
  container_.set_parse_only(true);
  build(utf8);
}

std::string PageView::cut_of(const std::string& utf8, const std::filesystem::path& base,
                             const std::filesystem::path& resource_root) {
  // A throwaway parse-only view is built just to keep its cut.
  return PageView(ParseOnly{}, utf8, base, resource_root).cut();
}

PageView::PageView(const std::string& utf8, const std::string& web_address, WebResources& resources)
    : container_(web_address, resources) {
  build(utf8);
}

void PageView::build(const std::string& utf8) {
  BoundedMarkup markup = bound_markup(utf8);
  cut_ = std::move(markup.cut);
  // The fonts load once for the process, outside the page's time limit.
  if (!container_.parse_only()) warm_page_fonts();
  container_.set_deadline(std::chrono::steady_clock::now() + kMaxLayoutTime);
  try {
    doc_ = litehtml::document::createFromUTF8(markup.html.c_str(), &container_, &page_context());
    // cut_ keeps only the first limit reached: a markup cut wins over the table cut, which wins
    // over the container's cut.
    if (doc_ && doc_->root() && prune_tables(doc_->root(), 0) && cut_.empty())
      cut_ = "tables nest deeper than " + std::to_string(kMaxTableDepth);
  } catch (const PageContainer::OverTime&) {
    doc_.reset();
    if (cut_.empty()) cut_ = over_time();
  }
  // Cleared on both paths, so container calls outside build aren't timed.
  container_.set_deadline(std::nullopt);
  if (cut_.empty()) cut_ = container_.cut();
}

void PageView::layout(int width, int height) {
  // The viewport follows every call, even when the width is unchanged or the document is gone.
  container_.set_viewport(width, height);
  if (!doc_ || width == width_) return;
  // The width is stored before rendering; if the render times out, doc_ is dropped, so the stored
  // width no longer matters.
  width_ = width;
  container_.set_deadline(std::chrono::steady_clock::now() + kMaxLayoutTime);
  try {
    doc_->render(width);
  } catch (const PageContainer::OverTime&) {
    // What litehtml held half laid out goes; the pane shows nothing of it.
    doc_.reset();
    if (cut_.empty()) cut_ = over_time();
  }
  container_.set_deadline(std::nullopt);
}

void PageView::paint(cairo_t* cr, int x, int y, int w, int h, int scroll_y) {
  if (!doc_) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  litehtml::position clip(x, y, w, h);
  // Drawing is shifted up by scroll_y; the clip keeps both cairo and litehtml inside the box.
  doc_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), x, y - scroll_y, &clip);
  cairo_restore(cr);
}

int PageView::content_height() const { return doc_ ? doc_->height() : 0; }

std::optional<std::string> PageView::click(int x, int y) {
  if (!doc_) return std::nullopt;
  std::optional<std::string> followed;
  // The handler captures followed by reference and is removed before returning, so it never
  // outlives this call.
  container_.set_link_handler([&](const std::string& url) { followed = url; });
  litehtml::position::vector redraw;
  doc_->on_mouse_over(x, y, x, y, redraw);
  doc_->on_lbutton_down(x, y, x, y, redraw);
  doc_->on_lbutton_up(x, y, x, y, redraw);
  doc_->on_mouse_leave(redraw);
  container_.set_link_handler(nullptr);
  return followed;
}

}  // namespace platform::html
