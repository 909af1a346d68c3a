#pragma once

// Reading of WAVE files holding mono 16-bit PCM, the client's sound format.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

struct PcmClip {
    int sample_rate = 0;
    std::vector<std::int16_t> samples;
};

// Parses a whole file image; nullopt (and the reason) when it isn't a RIFF
// WAVE with a PCM, mono, 16-bit format and a data chunk inside the image.
std::optional<PcmClip> parse_wave(std::string_view bytes, std::string* error = nullptr);

std::optional<PcmClip> read_wave(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace platform::media
