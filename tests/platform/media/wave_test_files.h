/*
 * Serializes 16-bit samples into an in-memory RIFF/WAVE image: a 16-byte fmt chunk followed by one
 * data chunk, with every field written little-endian by put16 and put32.
 */
#pragma once

// Builds WAVE file images for tests.

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane_test {

inline void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::string wave_image(const std::vector<std::int16_t>& samples, int rate = 22050,
                              unsigned channels = 1, unsigned bits = 16, unsigned format = 1) {
    std::string out = "RIFF";
    // The RIFF size counts every byte after this field: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header make 36, plus two bytes per sample, so 10 samples give 56.
    put32(out, static_cast<std::uint32_t>(36 + samples.size() * 2));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, format);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(rate));
    // Byte rate is rate × channels × bits / 8; the defaults give 22050 × 1 × 16 / 8 = 44100.
    put32(out, static_cast<std::uint32_t>(rate) * channels * bits / 8);
    put16(out, channels * bits / 8);
    put16(out, bits);
    out += "data";
    put32(out, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace tolvane_test
