/*
 * Tests WavePlayer, which plays numbered WAV files from a folder through a PcmOutput and journals
 * each id it plays. Each test gets a fresh folder with two valid sounds and one broken file, and
 * the player sends its output to a shared Capture. Closing the capture's gate holds writes so a
 * test can act while a sound is still playing, as when it plays another sound or calls stop. A
 * cut-off stream ends cancelled and a completed one ends finished. TearDown opens the gate before
 * destroying the player.
 */
#include "platform/media/wave_player.h"

#include "tests/platform/media/capture_output.h"
#include "tests/platform/media/wave_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::media::WavePlayer;
using tolvane_test::Capture;
using tolvane_test::CapturedStream;
using tolvane_test::CaptureOutput;
using tolvane_test::JournalRecorder;
using End = CapturedStream::End;

namespace {

class WavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep the folders of concurrent runs and of different tests
        // apart.
        folder_ = fs::temp_directory_path() /
                  ("tolvane_sounds_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Sound 131: 8,000 samples of 131; sound 132: 3,000 samples of 132.
        write_sound(131, 8000);
        write_sound(132, 3000);
        // 140.wav exists but holds plain text, not a wave image.
        std::ofstream(folder_ / "140.wav") << "not a wave";
        player_ = std::make_unique<WavePlayer>(folder_, std::make_unique<CaptureOutput>(capture_));
    }
    void TearDown() override {
        // The gate opens first, since a write still held at the gate would never return while the
        // player is being destroyed.
        capture_->open_gate();
        player_.reset();
        fs::remove_all(folder_);
    }
    void write_sound(int id, std::size_t samples) {
        std::ofstream(folder_ / (std::to_string(id) + ".wav"), std::ios::binary)
            << tolvane_test::wave_image(std::vector<std::int16_t>(samples, static_cast<std::int16_t>(id)));
    }
    // True once there are exactly count streams and the last one ended as last_end, or false after
    // the capture's 30-second wait.
    bool wait_for_streams(std::size_t count, End last_end) {
        return capture_->wait_until([&](const std::vector<CapturedStream>& streams) {
            return streams.size() == count && streams.back().end == last_end;
        });
    }

    fs::path folder_;
    std::shared_ptr<Capture> capture_ = std::make_shared<Capture>();
    JournalRecorder journal_;
    std::unique_ptr<WavePlayer> player_;
};

TEST_F(WavePlayerTest, PlaysTheWholeSoundAndJournalsItsId) {
    player_->play(132);
    ASSERT_TRUE(wait_for_streams(1, End::finished));
    const auto streams = capture_->streams();
    EXPECT_EQ(streams[0].sample_rate, 22050);
    // All 3000 samples of value 132 arrive intact.
    EXPECT_EQ(streams[0].samples, std::vector<std::int16_t>(3000, 132));
    const auto lines = journal_.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>("sound", "132")));
}

TEST_F(WavePlayerTest, NewSoundStopsThePlayingOne) {
    capture_->close_gate();  // the device takes the first block and then holds
    player_->play(131);
    // Waits until the first block of sound 131 is held at the gate.
    ASSERT_TRUE(capture_->wait_until([](const auto& streams) {
        return streams.size() == 1 && !streams[0].samples.empty();
    }));
    player_->play(132);
    capture_->open_gate();
    ASSERT_TRUE(wait_for_streams(2, End::finished));
    const auto streams = capture_->streams();
    EXPECT_EQ(streams[0].end, End::cancelled);
    // Sound 131 is cut off before all of its 8000 samples are written.
    EXPECT_LT(streams[0].samples.size(), 8000u);
    EXPECT_EQ(streams[1].samples, std::vector<std::int16_t>(3000, 132));
}

TEST_F(WavePlayerTest, StopEndsThePlayingSound) {
    capture_->close_gate();
    player_->play(131);
    ASSERT_TRUE(capture_->wait_until([](const auto& streams) { return streams.size() == 1; }));
    // stop is called while the first write is still held at the gate.
    player_->stop();
    capture_->open_gate();
    ASSERT_TRUE(wait_for_streams(1, End::cancelled));
}

TEST_F(WavePlayerTest, MissingOrBrokenSoundIsSilent) {
    player_->play(999);
    player_->play(140);
    player_->play(132);  // a real one after them shows that nothing else was played
    ASSERT_TRUE(wait_for_streams(1, End::finished));
    EXPECT_EQ(capture_->streams()[0].samples.size(), 3000u);
    const auto lines = journal_.lines();
    ASSERT_EQ(lines.size(), 1u);
    // Neither the missing id nor the broken file is journaled, so only 132 appears.
    EXPECT_EQ(lines[0].second, "132");
}

TEST_F(WavePlayerTest, PlayFromSeveralThreadsIsSafe) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) {
                // When (i + t) % 3 is 0 the id is 999, which has no file; otherwise it alternates
                // between 131 and 132. Every tenth round also calls stop.
                player_->play((i + t) % 3 == 0 ? 999 : 131 + (i + t) % 2);
                if (i % 10 == 0) player_->stop();
            }
        });
    for (auto& thread : threads) thread.join();
    // A final play of 132 after all threads join must run to the end, with all 3000 samples.
    player_->play(132);
    ASSERT_TRUE(capture_->wait_until([](const std::vector<CapturedStream>& streams) {
        return !streams.empty() && streams.back().end == End::finished &&
               streams.back().samples == std::vector<std::int16_t>(3000, 132);
    }));
    // Every stream ended one way or the other, and each holds one sound only.
    for (const auto& stream : capture_->streams()) {
        EXPECT_NE(stream.end, End::open);
        // Every sample equals the first, so no stream mixes the samples of two sounds.
        for (std::int16_t s : stream.samples) ASSERT_EQ(s, stream.samples.front());
    }
    std::size_t sounds = 0;
    for (const auto& line : journal_.lines()) sounds += line.first == "sound";
    // Every journal line is of kind "sound".
    EXPECT_EQ(sounds, journal_.lines().size());
}

}  // namespace
