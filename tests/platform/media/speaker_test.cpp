/*
 * Tests that Speaker turns text into sound samples on its PcmOutput and writes each spoken text to
 * the media journal. The fixture captures the output and the journal lines, so each speak call can
 * be checked by the number and length of its streams. speak appears to finish its stream before it
 * returns, since the checks read the capture right after the call. Two tests run without a
 * capture: one uses a null output and one uses the sound device without a journal sink.
 */
#include "platform/media/speaker.h"

#include "tests/platform/media/capture_output.h"

#include <gtest/gtest.h>

#include <string>

using platform::media::Speaker;
using tolvane_test::Capture;
using tolvane_test::CaptureOutput;
using tolvane_test::CapturedStream;
using tolvane_test::JournalRecorder;

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class SpeakerTest : public ::testing::Test {
protected:
    std::shared_ptr<Capture> capture_ = std::make_shared<Capture>();
    // capture_ is declared before speaker_, so it exists when the CaptureOutput that shares it is
    // built.
    Speaker speaker_{std::make_unique<CaptureOutput>(capture_)};
    JournalRecorder journal_;

    // Speaks the text, expects exactly one new stream that has finished, and returns its sample
    // count, or 0 when no single stream was added.
    std::size_t samples_of(const std::string& text) {
        const std::size_t before = capture_->streams().size();
        EXPECT_TRUE(speaker_.speak(text)) << text;
        const auto streams = capture_->streams();
        EXPECT_EQ(streams.size(), before + 1);
        if (streams.size() != before + 1) return 0;
        EXPECT_EQ(streams.back().end, CapturedStream::End::finished);
        return streams.back().samples.size();
    }
};

TEST_F(SpeakerTest, SpeaksChineseIntoTheOutputAndJournal) {
    const std::string text = "欧元兑美元 1.3250，已到达您设定的价位";
    const std::size_t samples = samples_of(text);
    // Half of 22050 is 11025 samples, half a second at that rate.
    EXPECT_GT(samples, 22050u / 2) << "expected at least half a second of speech";
    const auto streams = capture_->streams();
    EXPECT_GT(streams.back().sample_rate, 0);
    const auto lines = journal_.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "speak");
    EXPECT_EQ(lines[0].second, text);
}

TEST_F(SpeakerTest, LongTextIsCutTo201Characters) {
    // 250 characters in all, 150 of one and 100 of another.
    const std::string text = repeat("美", 150) + repeat("元", 100);
    speaker_.speak(text);
    const auto lines = journal_.lines();
    ASSERT_EQ(lines.size(), 1u);
    // The cut keeps the first 201 characters: all 150 of the first and 51 of the second, counted
    // in characters, not bytes.
    EXPECT_EQ(lines[0].second, repeat("美", 150) + repeat("元", 51));
}

// Markup is read out as text: the tags add speech instead of vanishing
// (or, for a break, turning into seconds of silence).
TEST_F(SpeakerTest, MarkupIsSpokenLiterally) {
    const std::size_t plain = samples_of("好");
    const std::size_t tagged = samples_of("<speak>好</speak>");
    // The tags are read aloud, so the marked-up text gives more than twice the samples of the bare
    // character.
    EXPECT_GT(tagged, plain * 2);
    const std::size_t pause = samples_of("<break time=\"10s\"/>");
    EXPECT_GT(pause, 0u);
    // 22050 × 10 = 220500 samples would be ten seconds; the literal reading stays below that.
    EXPECT_LT(pause, 22050u * 10) << "the break was obeyed";
    const auto lines = journal_.lines();
    // Three speak calls give three journal lines, and the middle one keeps the markup as it was
    // given.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].second, "<speak>好</speak>");
}

TEST(SpeakerWithoutDevice, SynthesizesAndStillJournals) {
    JournalRecorder journal;
    Speaker speaker(platform::media::make_null_output());
    EXPECT_TRUE(speaker.speak("美元兑日元"));
    ASSERT_EQ(journal.lines().size(), 1u);
    EXPECT_EQ(journal.lines()[0].second, "美元兑日元");
}

TEST(SpeakerWithoutSink, SpeaksSilently) {
    // No JournalRecorder is alive here, so speaking must work with no journal sink set.
    Speaker speaker(platform::media::open_sound_device());
    EXPECT_TRUE(speaker.speak("你好"));
}

}  // namespace
