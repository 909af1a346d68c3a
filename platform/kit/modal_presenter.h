// The kit as the desktop's presenter of message boxes, menus and balloons
// on a display (see platform/desktop/modal_presenter.h).
#pragma once

namespace platform::kit {

// Registers the kit's presenter (once per process; later calls do nothing).
void install_modal_presenter();

}  // namespace platform::kit
