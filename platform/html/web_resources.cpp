#include "platform/html/web_resources.h"

#include "platform/kit/paint/image_cache.h"

namespace platform::html {

WebResources::~WebResources() {
  for (auto& [url, e] : entries_)
    if (e.surface != nullptr) cairo_surface_destroy(e.surface);
}

WebResources::Entry* WebResources::ask(const std::string& url, bool image) {
  auto [it, fresh] = entries_.try_emplace(url);
  if (fresh) it->second.image = image;
  return it->second.arrived ? &it->second : nullptr;
}

cairo_surface_t* WebResources::image(const std::string& url) {
  Entry* e = ask(url, true);
  return e != nullptr ? e->surface : nullptr;
}

const std::string* WebResources::style(const std::string& url) {
  Entry* e = ask(url, false);
  return e != nullptr && !e->image ? &e->text : nullptr;
}

void WebResources::put(const std::string& url, const std::optional<std::string>& body) {
  auto it = entries_.find(url);
  if (it == entries_.end() || it->second.arrived) return;
  Entry& e = it->second;
  e.arrived = true;
  e.handed_out = true;
  if (!body) return;
  if (e.image) {
    e.surface = platform::kit::decode_image(*body);
  } else {
    e.text = *body;
  }
}

std::vector<std::string> WebResources::take_wanted(std::size_t limit) {
  std::vector<std::string> wanted;
  for (auto& [url, e] : entries_) {
    if (e.handed_out) continue;
    e.handed_out = true;
    if (wanted.size() < limit) {
      wanted.push_back(url);
    } else {
      e.arrived = true;  // over the limit: left unloaded
    }
  }
  return wanted;
}

}  // namespace platform::html
