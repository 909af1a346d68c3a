/*
 * Decodes the first frame of a GIF held in memory into a new ARGB32 cairo surface the size of the
 * logical screen. giflib pulls its input through read_bytes, which serves bytes from a Reader
 * cursor over the caller's view. decode_gif then turns the frame's palette indices into pixels.
 * Transparent and out-of-range indices, and everything outside the frame's rectangle, are left at
 * zero.
 */
#include "platform/kit/paint/gif_image.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace platform::kit {
namespace {

constexpr int kMaxSide = 4096;

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
};

// Returns fewer bytes than asked once the view runs out, and zero at its end, so giflib sees a
// short read instead of data past the view; a negative n reads nothing.
int read_bytes(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const std::size_t take = std::min(static_cast<std::size_t>(std::max(n, 0)), r->bytes.size() - r->at);
  std::memcpy(out, r->bytes.data() + r->at, take);
  r->at += take;
  return static_cast<int>(take);
}

}  // namespace

cairo_surface_t* decode_gif(std::string_view bytes) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read_bytes, &error);
  if (gif == nullptr) return nullptr;
  cairo_surface_t* out = nullptr;
  // The screen size is checked before DGifSlurp, so an oversized canvas such as 5000×10 is refused
  // before any raster is read.
  if (gif->SWidth > 0 && gif->SHeight > 0 && gif->SWidth <= kMaxSide && gif->SHeight <= kMaxSide &&
      DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& d = frame.ImageDesc;
    // A frame's local palette wins over the global one; with neither, nothing is drawn and nullptr
    // is returned.
    const ColorMapObject* colors = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    int transparent = NO_TRANSPARENT_COLOR;
    GraphicsControlBlock gcb;
    // Only the first frame's graphics control block is read, and its transparent index (if any) is
    // the one skipped.
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    if (colors != nullptr && frame.RasterBits != nullptr) {
      out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gif->SWidth, gif->SHeight);
      // Flushed before writing through the raw data pointer, and marked dirty after, as cairo
      // requires around direct pixel access.
      cairo_surface_flush(out);
      unsigned char* data = cairo_image_surface_get_data(out);
      const int stride = cairo_image_surface_get_stride(out);
      // All-zero is fully transparent in premultiplied ARGB32, so any pixel not written stays
      // clear.
      std::memset(data, 0, static_cast<std::size_t>(stride) * gif->SHeight);
      // The frame's own rectangle on the canvas; the rest stays transparent.
      for (int y = 0; y < d.Height; ++y) {
        const int cy = d.Top + y;
        if (cy < 0 || cy >= gif->SHeight) continue;
        for (int x = 0; x < d.Width; ++x) {
          const int cx = d.Left + x;
          if (cx < 0 || cx >= gif->SWidth) continue;
          const int index = frame.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
          // Skipping indices past ColorCount keeps a corrupt raster from reading outside Colors.
          if (index == transparent || index >= colors->ColorCount) continue;
          const GifColorType& c = colors->Colors[index];
          // Full alpha needs no premultiplication; the value is copied in native byte order, which
          // is how cairo stores ARGB32.
          const std::uint32_t argb = 0xFF000000u | (static_cast<std::uint32_t>(c.Red) << 16) |
                                     (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
          std::memcpy(data + static_cast<std::size_t>(cy) * stride + cx * 4, &argb, 4);
        }
      }
      cairo_surface_mark_dirty(out);
    }
  }
  // Closes on every path after a successful open, including when nothing was drawn.
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace platform::kit
