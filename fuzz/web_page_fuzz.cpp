// Fuzz target: bytes as a web page and its resources. The input up to the
// first NUL is the page (charset detection, litehtml layout as a web page);
// the rest is the body every style sheet and image it asks for arrives with.
// The page is built again with them, painted, and clicked at a grid of
// points, each link resolved against the page's address.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/html/page_links.h"
#include "platform/html/page_source.h"
#include "platform/html/page_view.h"
#include "platform/html/web_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto nul = bytes.find('\0');
  const std::string page = platform::html::page_to_utf8(bytes.substr(0, nul));
  const std::string body = nul == std::string_view::npos ? std::string() : std::string(bytes.substr(nul + 1));
  const std::string address = "http://web.test/dir/page.html";
  platform::html::WebResources resources;
  { platform::html::PageView first(page, address, resources); }
  for (const auto& url : resources.take_wanted(16)) resources.put(url, body);
  platform::html::PageView view(page, address, resources);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 120);
  cairo_t* cr = cairo_create(surface);
  view.layout(160, 120);
  view.paint(cr, 0, 0, 160, 120, 10);
  const platform::html::PageOrigin origin{address, {}, {}};
  for (int y = 0; y < 120; y += 20)
    for (int x = 0; x < 160; x += 40)
      if (auto href = view.click(x, y)) platform::html::link_from_page(origin, *href);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
