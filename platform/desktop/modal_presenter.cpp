// The process's presenter of boxes, menus and balloons.
#include "platform/desktop/modal_presenter.h"

#include <atomic>

#include "platform/desktop/display_backend.h"

namespace platform::desktop {
namespace {
std::atomic<ModalPresenter*> g_presenter{nullptr};
}  // namespace

void set_modal_presenter(ModalPresenter* presenter) { g_presenter.store(presenter); }
ModalPresenter* modal_presenter() { return g_presenter.load(); }
ModalPresenter* shown_modal_presenter() {
  return display_backend().shows_windows() ? g_presenter.load() : nullptr;
}

}  // namespace platform::desktop
