// The style sheets and images of a web page, by absolute address: what has
// arrived, what failed, and what the page asked for that is still missing
// (to be fetched). Images are kept decoded, within a page's budget of bytes
// and pixels. Any thread: the UI thread stores arrivals while a page worker
// lays the page out.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::html {

class WebResources {
 public:
  WebResources() = default;
  ~WebResources();
  WebResources(const WebResources&) = delete;
  WebResources& operator=(const WebResources&) = delete;

  // The resource when it arrived; otherwise nullptr, and a first ask
  // records the address as wanted.
  cairo_surface_t* image(const std::string& url);
  std::optional<std::string> style(const std::string& url);
  // Stores what a fetch brought (nullopt: it failed; an image that can't be
  // decoded counts as failed).
  void put(const std::string& url, const std::optional<std::string>& body);
  // The addresses asked for and not yet handed out, at most `most` (the
  // rest are dropped as failed).
  std::vector<std::string> take_wanted(std::size_t most);
  // The first limit the resources reached; empty when none.
  std::string cut() const;

  // What one page's resources may hold in all: bytes arrived and pixels of
  // decoded images; past them a resource counts as failed.
  static constexpr std::uint64_t kMaxBytes = 16ull << 20;
  static constexpr std::uint64_t kMaxPixels = 16ull << 20;

 private:
  struct Entry {
    bool image = false, arrived = false, handed_out = false;
    cairo_surface_t* surface = nullptr;
    std::string text;
  };
  Entry* ask(const std::string& url, bool image);
  void limit(std::string what);
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::uint64_t bytes_ = 0, pixels_ = 0;
  std::string cut_;
};

}  // namespace platform::html
