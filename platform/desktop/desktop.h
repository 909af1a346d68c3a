// Umbrella header of the desktop runtime: windows, messages and loops,
// timers, monitors, modal loops, tray, hot keys, clipboard, shell open, input
// injection, journal and the scripted run. See each header's top comment for
// its rules.
#pragma once

#include "platform/desktop/clipboard.h"
#include "platform/desktop/control_hooks.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/geometry.h"
#include "platform/desktop/hotkey.h"
#include "platform/desktop/input.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/script.h"
#include "platform/desktop/shell_open.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window.h"
