/*
 * Tests parse_wave, which reads a WAV image held in a string into a sample rate and 16-bit
 * samples. It accepts only mono 16-bit PCM, skips unknown chunks along with their padding, and on
 * refusal returns nothing and sets a reason string.
 */
#include "platform/media/wave_file.h"

#include "tests/platform/media/wave_test_files.h"

#include <gtest/gtest.h>

using platform::media::parse_wave;
using tolvane_test::wave_image;

namespace {

TEST(WaveFile, ReadsMono16BitPcm) {
    // Includes the two 16-bit extremes.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    const auto clip = parse_wave(wave_image(samples, 22050));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sample_rate, 22050);
    EXPECT_EQ(clip->samples, samples);
}

TEST(WaveFile, SkipsUnknownChunksWithPadding) {
    std::string image = wave_image({5, 6});
    // An odd-sized "LIST" chunk between format and data, padded to even size.
    image.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
    const auto clip = parse_wave(image);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{5, 6}));
}

TEST(WaveFile, RefusesWhatItCannotPlay) {
    const std::string good = wave_image({1, 2, 3, 4});
    std::string oversized = good;
    // Offset 40 is the first byte of the little-endian data size, so the size rises from 8 bytes
    // to 127 while only 8 follow.
    oversized[40] = '\x7f';  // data size far past the end
    struct Case {
        const char* name;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"not riff", "RIFX" + good.substr(4)},
        {"stereo", wave_image({1, 2, 3, 4}, 22050, 2)},
        {"8-bit", wave_image({1, 2}, 22050, 1, 8)},
        {"float", wave_image({1, 2}, 22050, 1, 16, 3)},
        {"truncated header", good.substr(0, 30)},
        {"data past the end", oversized},
        {"no data", good.substr(0, 36)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(parse_wave(c.image, &why)) << c.name;
        // Every refusal must also give a reason.
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

}  // namespace
