// A windowless kit tree holding one browser pane ("page", below a 20 pixel
// band of the window's back), with the page renderer installed for a
// temporary program folder, and readers of the rendered pixels.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/desktop/message_loop.h"
#include "platform/html/pane_pages.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"
#include "tests/platform/kit/test_support.h"
#include "tests/support/wait_until.h"

namespace html_test {

using namespace platform::kit;
namespace dk = platform::desktop;

constexpr std::uint32_t kBack = 0xFFF0F0F0, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// The PNG bytes of a surface.
inline std::string png_of(cairo_surface_t* s) {
  std::string out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// A 20 x 20 PNG of one colour.
inline std::string png_bytes(double r, double g, double b) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string out = png_of(s);
  cairo_surface_destroy(s);
  return out;
}

class PaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::html::install_pane_pages(dir.path());
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"200,120\">"
        "<VerticalLayout bkcolor=\"#FFF0F0F0\"><WebBrowser name=\"page\" "
        "padding=\"0,20,0,0\"/></VerticalLayout>"
        "</Window>";
    SkinBuilder builder;
    auto root = builder.build_from_text(xml, nullptr, &pm);
    ASSERT_TRUE(root) << builder.error();
    pm.attach(std::move(root));
    pm.set_client_size({200, 120});
    pane = pm.find<BrowserPane>("page");
    ASSERT_NE(pane, nullptr);
  }
  void render() { ASSERT_TRUE(render_pixels(pm, pixels)); }
  // Renders until the pane's page is laid out (on a page worker) and shown.
  void settle() {
    ASSERT_TRUE(pump_until([&] {
      render();
      return pane->content() == nullptr || pane->content()->settled();
    }));
    render();
  }
  void show(const std::filesystem::path& file) {
    ASSERT_TRUE(pane->navigate(file.string()));
    settle();
  }
  // Serves this thread's queue until the condition holds.
  bool pump_until(const std::function<bool()>& cond) {
    return tolvane_test::WaitUntil([&] {
      dk::pump();
      return cond();
    });
  }
  // A press and release through the manager, as the window's mouse gives them.
  void click(Point p) {
    dk::LResult r = 0;
    pm.message_handler({0, dk::WM_LBUTTONDOWN, 0, dk::make_point_lparam(p.x, p.y), {}}, r);
    pm.message_handler({0, dk::WM_LBUTTONUP, 0, dk::make_point_lparam(p.x, p.y), {}}, r);
  }
  std::uint32_t at(int x, int y) const {
    std::uint32_t v;
    std::memcpy(&v, pixels.data.data() + static_cast<std::size_t>(y) * pixels.stride + x * 4, 4);
    return v;
  }
  int count(const dk::Rect& r, std::uint32_t color) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == color;
    return n;
  }
  // Pixels of the area that are neither white nor the window's back.
  int inked(const dk::Rect& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) != kWhite && at(x, y) != kBack;
    return n;
  }

  kit_test::TempDir dir;
  PaintManager pm;
  BrowserPane* pane = nullptr;
  dk::PixelBuffer pixels;
};

}  // namespace html_test
