#include "platform/kit/paint/image_cache.h"

#include "platform/kit/paint/gif_image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace platform::kit {

namespace {

constexpr std::size_t kMaxImageBytes = 16u << 20;

cairo_surface_t* load_image(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_image(bytes);
}

}  // namespace

cairo_surface_t* decode_image(std::string_view bytes) {
  if (bytes.size() > kMaxImageBytes) return nullptr;
  if (bytes.rfind("GIF8", 0) == 0) return decode_gif(bytes);
  std::string_view rest(bytes);
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* left = static_cast<std::string_view*>(closure);
        if (left->size() < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, left->data(), length);
        left->remove_prefix(length);
        return CAIRO_STATUS_SUCCESS;
      },
      &rest);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

cairo_surface_t* cached_image(const std::filesystem::path& file) {
  static std::mutex* mu = new std::mutex;
  static auto* cache = new std::map<std::filesystem::path, cairo_surface_t*>;
  std::lock_guard lk(*mu);
  auto it = cache->find(file);
  if (it != cache->end()) return it->second;
  cairo_surface_t* s = load_image(file);
  cache->emplace(file, s);
  return s;
}

}  // namespace platform::kit
