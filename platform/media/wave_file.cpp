/*
 * Parses a RIFF WAVE image into a PcmClip of mono 16-bit samples. The chunk list is walked from
 * byte 12; the format chunk is checked and gives the rate; the first data chunk after it is
 * decoded and returned. read_wave loads the whole file into memory and prefixes parse_wave's
 * reason with the path.
 */
#include "platform/media/wave_file.h"

#include <fstream>
#include <sstream>

namespace platform::media {
namespace {

// Little-endian; the caller makes sure four bytes from `at` lie inside b.
std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::optional<PcmClip> refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<PcmClip> parse_wave(std::string_view bytes, std::string* error) {
    // Bytes 4 to 7, the RIFF size, are not read; chunks are walked until the real end of the
    // bytes.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return refuse(error, "not a RIFF WAVE file");
    bool have_format = false;
    PcmClip clip;
    std::size_t at = 12;
    // Each chunk starts with a four-byte id and a 32-bit little-endian size.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        at += 8;
        // Compares against the bytes left rather than at + size, so a huge declared size cannot
        // wrap the sum.
        if (size > bytes.size() - at) return refuse(error, "chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return refuse(error, "format chunk too short");
            const std::uint16_t format = le16(bytes, at);
            const std::uint16_t channels = le16(bytes, at + 2);
            const std::uint32_t rate = le32(bytes, at + 4);
            // Offsets in the format chunk: 0 is the format tag (1 is PCM), 2 the channels, 4 the
            // rate, and 14 the bits per sample; byte rate and block align are not read.
            const std::uint16_t bits = le16(bytes, at + 14);
            if (format != 1 || channels != 1 || bits != 16)
                return refuse(error, "not mono 16-bit PCM");
            if (rate < 1000 || rate > 192000) return refuse(error, "unusable sample rate");
            clip.sample_rate = static_cast<int>(rate);
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return refuse(error, "data chunk before the format chunk");
            // An odd last byte is dropped: size 7 gives 3 samples.
            clip.samples.resize(size / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<std::int16_t>(le16(bytes, at + 2 * i));
            // Chunks after the first data chunk are never looked at.
            return clip;
        }
        at += size + (size & 1);  // chunks are padded to even sizes
    }
    // Reached when fewer than 8 bytes remain for another chunk header.
    return refuse(error, have_format ? "no data chunk" : "no format chunk");
}

std::optional<PcmClip> read_wave(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::ostringstream image;
    image << in.rdbuf();
    std::string why;
    auto clip = parse_wave(image.str(), &why);
    if (!clip && error) *error = path.string() + ": " + why;
    return clip;
}

}  // namespace platform::media
