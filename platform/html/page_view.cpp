#include "platform/html/page_view.h"

#include "platform/html/default_style.h"

namespace platform::html {

namespace {
litehtml::context& page_context() {
  static auto* ctx = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(kDefaultStyle);
    return c;
  }();
  return *ctx;
}
}  // namespace

PageView::PageView(const std::string& utf8, const std::filesystem::path& base,
                   const std::filesystem::path& resource_root)
    : container_(base, resource_root), text_(utf8) {}

PageView::PageView(const std::string& utf8, const std::string& web_address, WebResources& resources)
    : container_(web_address, resources), text_(utf8) {}

litehtml::document* PageView::document() {
  if (!parsed_) {
    parsed_ = true;
    doc_ = litehtml::document::createFromUTF8(text_.c_str(), &container_, &page_context());
    std::string().swap(text_);
  }
  return doc_.get();
}

void PageView::layout(int width, int height) {
  container_.set_viewport(width, height);
  if (document() == nullptr || width == width_) return;
  width_ = width;
  doc_->render(width);
}

void PageView::paint(cairo_t* cr, int x, int y, int w, int h, int scroll_y) {
  if (document() == nullptr) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  litehtml::position clip(x, y, w, h);
  doc_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), x, y - scroll_y, &clip);
  cairo_restore(cr);
}

int PageView::content_height() const { return doc_ ? doc_->height() : 0; }

std::optional<std::string> PageView::click(int x, int y) {
  if (document() == nullptr) return std::nullopt;
  std::optional<std::string> followed;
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
