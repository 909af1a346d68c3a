// The document container litehtml lays a page out with: fonts and texts
// through page_fonts.h (shared fonts, measured widths kept),
// backgrounds, borders, images and list markers through cairo. A local page
// reads images and style sheets only from local files inside its
// `resource_root`; a web page takes them only from its WebResources, by
// their http(s) address (no local files at all). Style sheets are taken
// once per page and imported only so deep (page_limits.h). A link click goes
// to the link handler.
#pragma once

#include <cairo.h>
#include <litehtml.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/html/web_resources.h"

namespace platform::html {

class PageContainer : public litehtml::document_container {
 public:
  // `base` is the page's folder, `resource_root` the folder local resources
  // must lie inside.
  PageContainer(std::filesystem::path base, std::filesystem::path resource_root);
  // A web page at `web_address` with its resources.
  PageContainer(std::string web_address, WebResources& resources);
  ~PageContainer();

  // Thrown by a measurement past the deadline: the layout is given up.
  struct OverTime {};

  void set_viewport(int width, int height) { width_ = width, height_ = height; }
  // Layout past `deadline` throws OverTime; nullopt: no deadline.
  void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) { deadline_ = deadline; }
  // Drawing into a recording that another thread replays: images are drawn
  // through surfaces of this page's own over the shared pixels (cairo
  // attaches its snapshots to a source surface).
  void set_recording(bool on) { recording_ = on; }
  // A container that only parses a page (to learn its cut) measures no
  // text: its fonts are estimates from their size and load nothing, so a
  // page read where nothing is drawn maps no font. Set before the parse.
  void set_parse_only(bool on) { parse_only_ = on; }
  bool parse_only() const { return parse_only_; }
  // The first limit the page's style sheets reached; empty when none.
  const std::string& cut() const { return cut_; }
  void set_link_handler(std::function<void(const std::string&)> on_link) { on_link_ = std::move(on_link); }
  // The local file a page address names, empty when it lies outside the root.
  std::filesystem::path local_resource(const std::string& src) const;
  std::filesystem::path local_resource(const std::string& src, const std::filesystem::path& from) const;

  litehtml::uint_ptr create_font(const char* face, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const char* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override { return 14; }
  const char* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const char* src, const char* baseurl, bool) override;
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                    const litehtml::position& draw_pos, bool root) override;
  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char* url, const litehtml::element::ptr&) override;
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  // Pages clip to the pane only; element clips (overflow) are not applied.
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  static constexpr long long kMaxPixels = 1 << 24;

  cairo_surface_t* image(const char* src);
  cairo_surface_t* drawn(cairo_surface_t* shared);
  void limit(std::string what);
  void check_time();

  std::filesystem::path base_, root_;
  std::string web_address_;
  WebResources* web_ = nullptr;
  int width_ = 0, height_ = 0;
  std::function<void(const std::string&)> on_link_;
  // The style sheets taken, by address, with their import depth.
  std::map<std::string, int, std::less<>> sheet_depth_;
  std::string cut_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool recording_ = false;
  bool parse_only_ = false;
  std::map<cairo_surface_t*, cairo_surface_t*> own_images_;  // shared surface -> this page's
};

}  // namespace platform::html
