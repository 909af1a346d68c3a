/*
 * One process-wide atomic handle, so any thread reads whole stored values.
 */
#include "client/market/ui/pop_important_handle.h"

#include <atomic>

namespace tolvane::market {

namespace {
std::atomic<platform::desktop::Hwnd> g_handle{0};
}  // namespace

platform::desktop::Hwnd PopImportantHandle() { return g_handle.load(); }
void SetPopImportantHandle(platform::desktop::Hwnd hwnd) { g_handle.store(hwnd); }

}  // namespace tolvane::market
