/*
 * Keeps one entry per resource address behind a mutex. image() and style() record a first ask,
 * take_wanted() hands the asked addresses out for fetching, and put() stores what came back,
 * decoding images and charging each body against the byte and pixel budgets. An entry goes from
 * asked to handed out to arrived. put() ignores addresses never asked for and ones already
 * arrived, so a late or repeated answer changes nothing; the first limit reached is kept for
 * cut().
 */
#include "platform/html/web_resources.h"

#include "platform/kit/paint/image_cache.h"

namespace platform::html {

WebResources::~WebResources() {
  for (auto& [url, e] : entries_)
    if (e.surface != nullptr) cairo_surface_destroy(e.surface);
}

// Caller holds mutex_. The kind is set only on the first ask, so style() answers nullopt for an
// address first asked as an image.
WebResources::Entry* WebResources::ask(const std::string& url, bool image) {
  auto [it, fresh] = entries_.try_emplace(url);
  if (fresh) it->second.image = image;
  return it->second.arrived ? &it->second : nullptr;
}

cairo_surface_t* WebResources::image(const std::string& url) {
  std::lock_guard lock(mutex_);
  Entry* e = ask(url, true);
  return e != nullptr ? e->surface : nullptr;
}

std::optional<std::string> WebResources::style(const std::string& url) {
  std::lock_guard lock(mutex_);
  Entry* e = ask(url, false);
  if (e == nullptr || e->image) return std::nullopt;
  return e->text;
}

std::string WebResources::cut() const {
  std::lock_guard lock(mutex_);
  return cut_;
}

void WebResources::put(const std::string& url, const std::optional<std::string>& body) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(url);
  if (it == entries_.end() || it->second.arrived) return;
  Entry& e = it->second;
  e.arrived = true;
  e.handed_out = true;
  if (!body) return;
  // Refused bodies leave the entry arrived but empty, so it reads as failed: with 15 MB stored, a
  // 2 MB body makes 17 MB > 16 MB.
  if (bytes_ + body->size() > kMaxBytes) {
    limit("the page's style sheets and images are larger than " + std::to_string(kMaxBytes >> 20) + " MB");
    return;
  }
  bytes_ += body->size();
  if (e.image) {
    e.surface = platform::kit::decode_image(*body);
    if (e.surface == nullptr) return;
    const auto pixels = static_cast<std::uint64_t>(cairo_image_surface_get_width(e.surface)) *
                        static_cast<std::uint64_t>(cairo_image_surface_get_height(e.surface));
    if (pixels_ + pixels > kMaxPixels) {
      cairo_surface_destroy(e.surface);
      e.surface = nullptr;
      limit("the page's images hold more than " + std::to_string(kMaxPixels >> 20) + " M pixels");
      return;
    }
    pixels_ += pixels;
  } else {
    e.text = *body;
  }
}

void WebResources::limit(std::string what) {
  // Only the first limit is kept; later ones are dropped.
  if (cut_.empty()) cut_ = std::move(what);
}

std::vector<std::string> WebResources::take_wanted(std::size_t most) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> wanted;
  for (auto& [url, e] : entries_) {
    if (e.handed_out) continue;
    e.handed_out = true;
    if (wanted.size() < most) {
      wanted.push_back(url);
    } else {
      e.arrived = true;  // over the limit: left unloaded
      limit("the page asks for more style sheets and images than it may load");
    }
  }
  return wanted;
}

}  // namespace platform::html
