#include "platform/kit/paint/image_cache.h"

#include <map>
#include <mutex>

namespace platform::kit {

cairo_surface_t* cached_image(const std::filesystem::path& file) {
  static std::mutex* mu = new std::mutex;
  static auto* cache = new std::map<std::filesystem::path, cairo_surface_t*>;
  std::lock_guard lk(*mu);
  auto it = cache->find(file);
  if (it != cache->end()) return it->second;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    s = nullptr;
  }
  cache->emplace(file, s);
  return s;
}

}  // namespace platform::kit
