// screenshot <file.png> [<window title>]: writes what the display named by
// DISPLAY shows (the whole screen, or the shown top-level window whose
// _NET_WM_NAME is the title) to a PNG file.
#include <cairo.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Interns the atom with only_if_exists off, so an unknown name is created; gives 0 when the server
// sends no reply.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto r = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t a = r != nullptr ? r->atom : 0;
  std::free(r);
  return a;
}

std::string title_of(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t utf8) {
  // Asks for up to 1024 32-bit units of the property as UTF8_STRING; a missing reply or one whose
  // format is not 8-bit gives an empty title.
  auto r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, utf8, 0, 1024), nullptr);
  std::string t;
  if (r != nullptr && r->format == 8)
    t.assign(static_cast<const char*>(xcb_get_property_value(r)),
             static_cast<std::size_t>(xcb_get_property_value_length(r)));
  std::free(r);
  return t;
}

// The last (front-most) shown child of the root with that title; 0 when none.
xcb_window_t find_window(xcb_connection_t* c, xcb_window_t root, const std::string& title) {
  xcb_atom_t name = atom(c, "_NET_WM_NAME"), utf8 = atom(c, "UTF8_STRING");
  auto tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (tree == nullptr) return 0;
  xcb_window_t found = 0;
  xcb_window_t* kids = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    auto a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
    // Only viewable windows count, and a later match overwrites an earlier one in found.
    bool shown = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (shown && title_of(c, kids[i], name, utf8) == title) found = kids[i];
  }
  std::free(tree);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: screenshot <file.png> [<window title>]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "screenshot: cannot connect to the X server\n");
    return 1;
  }
  // Uses the first screen of the display.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t target = screen->root;
  if (argc == 3) {
    target = find_window(c, screen->root, argv[2]);
    if (target == 0) {
      std::fprintf(stderr, "screenshot: no shown window titled \"%s\"\n", argv[2]);
      return 1;
    }
  }
  auto g = xcb_get_geometry_reply(c, xcb_get_geometry(c, target), nullptr);
  // Only a 24-bit root depth is handled, because the copy below assumes four bytes per pixel.
  if (g == nullptr || screen->root_depth != 24) {
    std::fprintf(stderr, "screenshot: the window has no 24-bit picture\n");
    return 1;
  }
  // The size is copied out before the geometry reply is freed.
  const int w = g->width, h = g->height;
  std::free(g);
  // Requests a Z-pixmap image of the whole target from (0,0) with every plane (~0u).
  auto img =
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target, 0, 0,
                                        static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
                          nullptr);
  // The data must hold at least w*h*4 bytes: an 800x600 window needs 1,920,000.
  if (img == nullptr || xcb_get_image_data_length(img) < w * h * 4) {
    std::fprintf(stderr, "screenshot: the server gave no picture\n");
    return 1;
  }
  // RGB24 also uses four bytes per pixel, but its stride may be more than w*4, so rows are copied
  // one at a time.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  const int stride = cairo_image_surface_get_stride(s);
  // Cairo needs a flush before its pixel data is written directly and mark_dirty after the writes.
  cairo_surface_flush(s);
  for (int y = 0; y < h; ++y)
    std::memcpy(cairo_image_surface_get_data(s) + y * stride, xcb_get_image_data(img) + y * w * 4,
                static_cast<std::size_t>(w) * 4);
  cairo_surface_mark_dirty(s);
  std::free(img);
  // The write status is kept so the surface and connection are released before it is reported.
  cairo_status_t st = cairo_surface_write_to_png(s, argv[1]);
  cairo_surface_destroy(s);
  xcb_disconnect(c);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "screenshot: cannot write %s: %s\n", argv[1], cairo_status_to_string(st));
    return 1;
  }
  return 0;
}
