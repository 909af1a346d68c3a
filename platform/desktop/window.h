// Windows of the desktop runtime: classes, creation with a handler object,
// destruction, state (title, styles, parent/owner, control ids), geometry,
// show states, activation, keyboard focus, regions and icons.
//
// Rules a caller must know:
// - A window belongs to the thread that created it. Its handler runs only on
//   that thread. Every function here may be called from any thread: queries
//   read a snapshot; changes made from another thread are carried out on the
//   owning thread (the caller blocks until done, like a send), so handlers
//   never run on a foreign thread.
// - create_window delivers WM_NCCALCSIZE and WM_CREATE synchronously before it
//   returns (payload of WM_CREATE: the CreateWindowParams). A handler answering
//   WM_CREATE with -1 makes creation fail: the window is destroyed and 0 is
//   returned. A window created with WS_VISIBLE is shown (and journaled) after
//   WM_CREATE.
// - destroy_window delivers WM_DESTROY to the window, destroys its owned
//   windows and children (each gets its own WM_DESTROY), drops its timers, hot
//   keys and tray icons, delivers WM_NCDESTROY and finally calls
//   WindowHandler::on_final_message, after which the runtime never touches the
//   handler again (the handler may delete itself there). Messages to a
//   destroyed handle are dropped; a send to it answers "gone".
// - Handlers may create and destroy windows, send, and enter modal loops from
//   inside a handler (re-entrancy is allowed; the runtime holds no lock while a
//   handler runs).
// - Handles of other processes: title, class name, process id, visibility,
//   child enumeration, find and post/send go through the RemoteRouter
//   (remote_router.h); every other function treats a foreign handle as gone.
// - Unhandled messages should be passed to default_window_proc, which gives
//   the standard behaviour: WM_CLOSE destroys, WM_SYSCOMMAND minimises /
//   maximises / restores / closes / opens the system menu (system_menu.h),
//   WM_NCHITTEST answers HTCLIENT, or for the frame and caption of a
//   WS_CAPTION window what lies there (non_client.h), a left click on the
//   caption's close button closes and one on its icon, a right click on the
//   caption and Alt+Space open the system menu, WM_NCACTIVATE answers 1,
//   WM_NCCALCSIZE takes away a frame for WS_CAPTION.
// - Shown/hidden changes of top-level windows are journaled as
//   "window-shown: <title> [<skin>]" / "window-hidden: ..." (title or skin
//   omitted when empty; the class name in parentheses when both are empty).
//   Windows of classes starting with '#' (the runtime's own boxes, menus and
//   balloons shown on a display) are not journaled: their own lines are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

// Styles (classic values).
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;

// Class styles (recorded only).
inline constexpr std::uint32_t CS_DBLCLKS = 0x0008;

// Height of the caption and width of the frame that default_window_proc
// takes away from the client area of a WS_CAPTION window.
inline constexpr int kCaptionHeight = 23;
inline constexpr int kFrameWidth = 3;

enum class ShowCommand : int {
  hide = 0,
  show_normal = 1,      // show, restore, activate
  show_minimized = 2,
  show_maximized = 3,
  show_no_activate = 4, // show in the current state, no activation
  show = 5,             // show in the current state, activate
  minimize = 6,
  show_min_no_active = 7,
  show_na = 8,
  restore = 9,
};

enum class IconSize { small_icon, big_icon };

class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  // Every message for the window, on its owning thread. Return the result;
  // pass what you don't handle to default_window_proc(msg).
  virtual LResult handle_message(const Message& msg) = 0;
  // Last call for the window, after WM_NCDESTROY. The handler may delete itself.
  virtual void on_final_message(Hwnd /*hwnd*/) {}
};

LResult default_window_proc(const Message& msg);

struct WindowClass {
  std::string name;
  std::uint32_t class_style = 0;
};
// Registers a class; answers false (and keeps the first) when the name exists.
bool register_class(const WindowClass& cls);
std::optional<WindowClass> find_class(std::string_view name);

struct CreateWindowParams {
  std::string class_name;  // an unregistered name is registered with style 0
  std::string title;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  Rect rect{};        // screen coordinates; parent-client coordinates for WS_CHILD
  Hwnd parent = 0;    // required with WS_CHILD; otherwise taken as the owner
  Hwnd owner = 0;
  int control_id = 0; // for child windows
};

// Payload of WM_GETMINMAXINFO; pre-filled with the work area of the window's
// monitor. The handler may change it.
struct MinMaxInfo {
  Point max_position;
  Size max_size;
  Size min_track{0, 0};
  Size max_track;
};

// Payload of WM_NCCALCSIZE: the proposed window rectangle on entry; the
// client rectangle (same coordinates) on return. Left unchanged = no frame.
struct NcCalcSize {
  Rect rect;
};

// Creates a window owned by the calling thread (which gets a message queue).
// Answers 0 when the parent or owner is gone, or WM_CREATE answered -1.
Hwnd create_window(const CreateWindowParams& params, WindowHandler* handler);
// Destroys the window (see the rules above). False when already gone.
bool destroy_window(Hwnd hwnd);

bool is_window(Hwnd hwnd);        // alive (foreign: asks the router)
bool is_local_window(Hwnd hwnd);  // alive and of this process
WindowHandler* window_handler(Hwnd hwnd);  // nullptr when gone or foreign
ThreadId window_thread(Hwnd hwnd);         // 0 when gone or foreign
std::uint32_t window_process_id(Hwnd hwnd);  // 0 when gone

std::string window_title(Hwnd hwnd);  // "" when gone
bool set_window_title(Hwnd hwnd, std::string_view title);
std::string window_class_name(Hwnd hwnd);

std::uint32_t window_style(Hwnd hwnd);
std::uint32_t window_ex_style(Hwnd hwnd);
// Set the style bits as given (WS_VISIBLE is ignored here: use show_window).
bool set_window_style(Hwnd hwnd, std::uint32_t style);
bool set_window_ex_style(Hwnd hwnd, std::uint32_t ex_style);
bool set_topmost(Hwnd hwnd, bool topmost);

Hwnd parent_window(Hwnd hwnd);  // 0 for a top-level window
Hwnd owner_window(Hwnd hwnd);
Hwnd root_window(Hwnd hwnd);    // the top-level ancestor (itself when top-level)
int control_id(Hwnd hwnd);
Hwnd child_by_control_id(Hwnd parent, int id);  // direct children only

struct ChildWindow {
  Hwnd hwnd = 0;
  int control_id = 0;
};
// All descendants, depth first in creation order (foreign: through the router).
std::vector<ChildWindow> child_windows(Hwnd parent);

// The skin file a window was built from ("login.xml"); the kit sets it. Used
// in journal lines and by the scripted run.
bool set_window_skin(Hwnd hwnd, std::string_view skin_file);
std::string window_skin(Hwnd hwnd);

// How a display shows a top-level pop-up beyond its styles; set it before
// the window is first shown. A menu is drawn without the window manager,
// takes the pointer and the keyboard while shown, and a click outside it
// takes its focus away (so it closes); a notice (a balloon) is drawn without
// the window manager and takes nothing. Headless it is only recorded.
enum class PopupKind { none, menu, notice };
bool set_popup_kind(Hwnd hwnd, PopupKind kind);
PopupKind popup_kind(Hwnd hwnd);

// Geometry. window_rect is in screen coordinates; client_rect is
// (0, 0, client width, client height).
Rect window_rect(Hwnd hwnd);
Rect client_rect(Hwnd hwnd);
// Moves/resizes: screen coordinates for top-level windows, parent-client
// coordinates for children. Delivers WM_NCCALCSIZE, then WM_SIZE when the size
// changed (and WM_MOVE when the position changed).
bool move_window(Hwnd hwnd, const Rect& rect);
Point client_to_screen(Hwnd hwnd, Point p);
Point screen_to_client(Hwnd hwnd, Point p);
// Between a window's own space (its top-left corner 0,0, where a display's
// pointer events are) and its client space: they differ by the frame and
// caption of a WS_CAPTION window.
Point window_to_client(Hwnd hwnd, Point window);
Point client_to_window(Hwnd hwnd, Point client);
// Centres the window on the work area of the monitor holding it (its owner's
// monitor when it has an owner).
bool center_window(Hwnd hwnd);

// Marks part of a top-level window's client area (client coordinates) to be
// painted again: the display paints it on the window's thread before that
// thread's loop next sleeps. Nothing happens headless. Any thread.
void invalidate_window(Hwnd hwnd, const Rect& client);

// Rounded window region (recorded; nothing is drawn).
struct WindowRegion {
  Rect rect;           // window coordinates
  Size corner;         // ellipse size of the corners
};
bool set_window_region(Hwnd hwnd, std::optional<WindowRegion> region);
std::optional<WindowRegion> window_region(Hwnd hwnd);

// Icons (recorded; an icon is named by a resource id or file name).
bool set_window_icon(Hwnd hwnd, IconSize size, std::string_view icon);
std::string window_icon(Hwnd hwnd, IconSize size);

// Show states. Answers whether the window was visible before. Minimise and
// maximise deliver WM_SIZE (SIZE_MINIMIZED / SIZE_MAXIMIZED, maximise after
// WM_GETMINMAXINFO); restore brings back the previous rectangle and delivers
// WM_SIZE SIZE_RESTORED. Activating shows deliver WM_NCACTIVATE/WM_ACTIVATE to
// the previously active and the new window of that thread and make it the
// foreground window. Visibility changes deliver WM_SHOWWINDOW.
bool show_window(Hwnd hwnd, ShowCommand cmd);
bool is_visible(Hwnd hwnd);  // WS_VISIBLE of the window and all its ancestors
bool is_minimized(Hwnd hwnd);
bool is_maximized(Hwnd hwnd);
bool enable_window(Hwnd hwnd, bool enable);
bool is_enabled(Hwnd hwnd);

// Activation is per thread (the active top-level window of the owning thread);
// the foreground window is one per process.
Hwnd foreground_window();
bool set_foreground_window(Hwnd hwnd);  // activates it on its thread
Hwnd active_window();                   // of the calling thread
bool set_active_window(Hwnd hwnd);

// Keyboard focus is per thread. set_focus delivers WM_KILLFOCUS to the old
// focus window (wparam = the new one) and WM_SETFOCUS to the new one, on the
// owning thread, and activates its top-level window. set_focus(0) clears the
// calling thread's focus. Answers the previous focus window.
Hwnd set_focus(Hwnd hwnd);
Hwnd focus_window();                   // of the calling thread
Hwnd focus_window_of_thread(ThreadId thread);

// Top-level windows of this process, topmost first then by z-order (the most
// recently activated first), and the deepest visible window at a screen point.
std::vector<Hwnd> top_level_windows();
Hwnd window_from_point(Point screen);

// Finds a top-level window by class name and/or title (empty = any), after
// `after` (0 = from the start): this process first, then other processes
// through the router.
Hwnd find_window(std::string_view class_name, std::string_view title, Hwnd after = 0);

}  // namespace platform::desktop
