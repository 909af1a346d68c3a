/*
 * Turns skin image bytes into cairo surfaces and keeps each file's result for the life of the
 * process. cached_image looks the path up under a mutex. On a miss it reads the whole file and
 * passes it to decode_image, which sends GIF bytes to decode_gif and everything else to cairo's
 * PNG reader after size checks. A failed load is cached as nullptr too, so a bad file is read only
 * once.
 */
#include "platform/kit/paint/image_cache.h"

#include "platform/kit/paint/gif_image.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace platform::kit {

namespace {

// Both limits are 16 × 2^20: 16 MiB of input and 16,777,216 pixels.
constexpr std::size_t kMaxImageBytes = 16u << 20;
constexpr std::uint64_t kMaxImagePixels = 16u << 20;

// Whether a PNG's header names a size within the pixel limit (a small file
// can name a huge image); bytes that are no PNG pass on to the decoder.
bool png_size_allowed(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return true;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::uint64_t>(v);
  };
  // Width and height are big-endian at bytes 16 and 20, multiplied in 64 bits, so 65535×65535
  // cannot overflow and is refused.
  return be32(16) * be32(20) <= kMaxImagePixels;
}

cairo_surface_t* load_image(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing or unreadable file gives empty bytes, which the PNG reader then rejects, so the
  // result is nullptr.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_image(bytes);
}

}  // namespace

cairo_surface_t* decode_image(std::string_view bytes) {
  if (bytes.size() > kMaxImageBytes) return nullptr;
  if (bytes.rfind("GIF8", 0) == 0) return decode_gif(bytes);
  if (!png_size_allowed(bytes)) return nullptr;
  std::string_view rest(bytes);
  // The callback consumes rest and fails when asked for more than remains, so truncated data ends
  // in an error status instead of a read past the view.
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* left = static_cast<std::string_view*>(closure);
        if (left->size() < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, left->data(), length);
        left->remove_prefix(length);
        return CAIRO_STATUS_SUCCESS;
      },
      &rest);
  // cairo returns an error surface, not nullptr, on failure; it is destroyed here so callers only
  // ever see nullptr.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

cairo_surface_t* cached_image(const std::filesystem::path& file) {
  // Allocated and never freed, so the cache survives static destruction; the lock also serialises
  // loads, so threads asking for one file together decode it once.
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
