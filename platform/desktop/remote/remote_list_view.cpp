/*
 * Keeps a process-wide map from window handle to list data provider and answers the two list
 * requests from it. register_list_view and list_view_provider share that map under one mutex.
 * answer_list_view_request reads the request block from the arena, checks that the target buffer
 * is readable, converts the provider's cell text to GBK and writes it back with a terminating
 * zero.
 */
#include "platform/desktop/remote/remote_list_view.h"

#include <map>
#include <mutex>

#include "platform/desktop/remote/remote_list_item.h"
#include "platform/text/gbk.h"

namespace platform::desktop {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<Hwnd, ListViewDataProvider*> providers;
};

Registry& registry() {
  // Allocated once and never destroyed, so lookups from any thread stay valid until the process
  // ends.
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

void register_list_view(Hwnd hwnd, ListViewDataProvider* provider) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (provider) {
    r.providers[hwnd] = provider;
  } else {
    r.providers.erase(hwnd);
  }
}

ListViewDataProvider* list_view_provider(Hwnd hwnd) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.providers.find(hwnd);
  return it == r.providers.end() ? nullptr : it->second;
}

bool is_list_view_request(std::uint32_t message_id) {
  return message_id == LVM_GETITEMCOUNT || message_id == LVM_GETITEMTEXTA;
}

LResult answer_list_view_request(ListViewDataProvider& provider, RemoteArena& arena, std::uint32_t message_id,
                                 WParam wparam, LParam lparam) {
  if (message_id == LVM_GETITEMCOUNT) return provider.row_count();
  if (message_id != LVM_GETITEMTEXTA) return 0;
  // lparam must fit a 32-bit arena address; negative or larger values answer 0.
  if (lparam < 0 || lparam > 0xFFFFFFFFll) return 0;
  auto block = arena.read(static_cast<RemoteAddress>(lparam), ListItemRequest::kSize);
  if (!block) return 0;
  auto request = ListItemRequest::decode(*block);
  if (!request || request->text_size <= 0) return 0;
  // The buffer must be wholly ours before anything is written into it.
  auto size = static_cast<std::uint32_t>(request->text_size);
  if (!arena.read(request->text, size)) return 0;
  std::string text;
  int rows = provider.row_count();
  // A row out of range or a negative column leaves text empty. For example, with 3 rows and wparam
  // 5, only a single zero is written and 0 is returned.
  if (wparam < static_cast<WParam>(rows > 0 ? rows : 0) && request->sub_item >= 0)
    text = platform::text::cut_gbk_bytes(
        platform::text::utf8_to_gbk(provider.cell_text(static_cast<int>(wparam), request->sub_item)),
        size - 1);
  // Stop at an embedded zero, as a C string would.
  if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  std::string out = text;
  out.push_back('\0');
  if (!arena.write(request->text, out)) return 0;
  return static_cast<LResult>(text.size());
}

}  // namespace platform::desktop
