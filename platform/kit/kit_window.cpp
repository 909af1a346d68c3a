/*
 * Binds a desktop window to a handler object that owns a paint manager and a skin. create()
 * registers the class and creates the window with this object as its handler. The handle is taken
 * from the first message, when the paint manager is initialised, and it is cleared after the final
 * message. Both skin loaders share one attach path that records the build error.
 */
#include "platform/kit/kit_window.h"

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"

namespace platform::kit {

namespace dk = platform::desktop;

KitWindow::~KitWindow() {
  if (hwnd_ != 0 && dk::is_local_window(hwnd_)) dk::destroy_window(hwnd_);
}

dk::Hwnd KitWindow::create(dk::Hwnd parent, std::string_view title, std::uint32_t style,
                           std::uint32_t ex_style, dk::Rect rect) {
  std::string cls = window_class_name();
  dk::register_class(dk::WindowClass{cls, class_style()});
  dk::CreateWindowParams params;
  params.class_name = cls;
  params.title = std::string(title);
  params.style = style;
  params.ex_style = ex_style;
  params.rect = rect;
  // The same handle becomes the parent of a child window, or the owner of a top-level window.
  if ((style & dk::WS_CHILD) != 0)
    params.parent = parent;
  else
    params.owner = parent;
  dk::Hwnd h = dk::create_window(params, this);
  // hwnd_ may already have been set by messages sent during creation, so a failure resets it;
  // show(), center() and close() then answer false.
  if (h == 0) hwnd_ = 0;
  return h;
}

bool KitWindow::show(dk::ShowCommand cmd) { return hwnd_ != 0 && dk::show_window(hwnd_, cmd); }
bool KitWindow::center() { return hwnd_ != 0 && dk::center_window(hwnd_); }
bool KitWindow::close(dk::WParam code) { return hwnd_ != 0 && dk::post(hwnd_, dk::WM_CLOSE, code); }

Control* KitWindow::load_skin(std::string_view skin_file, BuilderCallback* callback) {
  SkinBuilder builder;
  return attach_built(builder, builder.build(skin_file, callback, &pm_), skin_file);
}

Control* KitWindow::load_skin_text(std::string_view skin_name, std::string_view xml,
                                   BuilderCallback* callback) {
  SkinBuilder builder;
  return attach_built(builder, builder.build_from_text(xml, callback, &pm_), skin_name);
}

Control* KitWindow::attach_built(const SkinBuilder& builder, std::unique_ptr<Control> root,
                                 std::string_view skin_name) {
  // The skin name is recorded even when the build fails.
  pm_.set_skin_file(skin_name);
  if (!root) {
    skin_error_ = builder.error();
    dk::journal("skin-error", skin_error_);
    return nullptr;
  }
  skin_error_.clear();
  return pm_.attach(std::move(root));
}

dk::LResult KitWindow::handle_message(const dk::Message& msg) {
  // The first message that carries a handle binds it and initialises the paint manager before
  // on_message() runs.
  if (hwnd_ == 0 && msg.hwnd != 0) {
    hwnd_ = msg.hwnd;
    pm_.init(hwnd_);
  }
  return on_message(msg);
}

void KitWindow::on_final_message(dk::Hwnd hwnd) {
  hwnd_ = 0;
  on_final(hwnd);
}

dk::LResult KitWindow::on_message(const dk::Message& msg) {
  dk::LResult result = 0;
  if (pm_.message_handler(msg, result)) return result;
  return dk::default_window_proc(msg);
}

dk::LResult caption_hit_test(PaintManager& pm, dk::Hwnd hwnd, dk::LParam screen_point,
                             const std::function<bool(const Control&)>& exempt) {
  dk::Point p = dk::screen_to_client(hwnd, dk::Point{dk::point_x(screen_point), dk::point_y(screen_point)});
  dk::Rect client = dk::client_rect(hwnd);
  dk::Rect cap = pm.caption_rect();
  // Left and right caption margins are insets from the client edges; top and bottom are client y
  // values. For example, with a client 400 wide and margins of 5, x from 5 to 394 qualifies.
  if (p.x >= client.left + cap.left && p.x < client.right - cap.right && p.y >= cap.top && p.y < cap.bottom) {
    Control* c = pm.find_control(p);
    if (c != nullptr && (!exempt || !exempt(*c))) return dk::HTCAPTION;
  }
  return dk::HTCLIENT;
}

void apply_round_region(dk::Hwnd hwnd, const PaintManager& pm) {
  dk::Size corner = pm.round_corner();
  if (corner.cx == 0 && corner.cy == 0) return;
  dk::Rect wr = dk::window_rect(hwnd);
  dk::set_window_region(hwnd, dk::WindowRegion{dk::Rect{0, 0, wr.width() + 1, wr.height() + 1}, corner});
}

}  // namespace platform::kit
