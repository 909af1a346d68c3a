/*
 * Checks that each of the client's fifteen numbered wave sounds in the program folder exists,
 * starts with a 44-byte RIFF header whose "data" tag sits at byte 36, decodes at 22050 Hz, and
 * lasts from 0.1 to 1 second with nothing after its samples.
 */
#include "platform/media/wave_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The client's sounds as laid out in the program folder by the build.
TEST(SoundFiles, EveryClientSoundIsAShortValidWave) {
    const std::filesystem::path folder = std::filesystem::path(TOLVANE_APP_DIR) / "sounds";
    for (int id : {109, 110, 122, 125, 126, 127, 129, 130, 131, 132, 133, 134, 135, 136, 137}) {
        const auto path = folder / (std::to_string(id) + ".wav");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;

        std::ifstream in(path, std::ios::binary);
        char header[44];
        ASSERT_TRUE(in.read(header, sizeof header)) << path;
        const std::string h(header, sizeof header);
        EXPECT_EQ(h.substr(0, 4), "RIFF");
        EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(h.substr(36, 4), "data");

        std::string why;
        const auto clip = platform::media::read_wave(path, &why);
        ASSERT_TRUE(clip) << why;
        EXPECT_EQ(clip->sample_rate, 22050) << path;
        // Seconds are samples over the rate: 11025 samples at 22050 Hz give 0.5 s.
        const double seconds = static_cast<double>(clip->samples.size()) / clip->sample_rate;
        EXPECT_GE(seconds, 0.1) << path;
        EXPECT_LE(seconds, 1.0) << path;
        // 44 header bytes plus two bytes per sample: 11025 samples make a file of 22094 bytes, so
        // no other chunk or trailing byte is allowed.
        EXPECT_EQ(std::filesystem::file_size(path), 44 + clip->samples.size() * 2) << path;
    }
}

}  // namespace
