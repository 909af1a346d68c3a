#pragma once

// A sound output for tests that records every stream it is given. Writes can
// be held at a gate, as a full device would hold them, so that a test can act
// while a sound is still playing.

#include "platform/media/journal_sink.h"
#include "platform/media/pcm_output.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tolvane_test {

struct CapturedStream {
    int sample_rate = 0;
    std::vector<std::int16_t> samples;
    enum class End { open, finished, cancelled } end = End::open;
};

class Capture {
public:
    std::vector<CapturedStream> streams() {
        std::lock_guard lock(mutex_);
        return streams_;
    }
    // Waits (generously) until the recorded streams satisfy the condition.
    bool wait_until(const std::function<bool(const std::vector<CapturedStream>&)>& condition) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return condition(streams_); });
    }
    void close_gate() {
        std::lock_guard lock(mutex_);
        gate_open_ = false;
    }
    void open_gate() {
        std::lock_guard lock(mutex_);
        gate_open_ = true;
        changed_.notify_all();
    }

private:
    friend class CaptureOutput;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CapturedStream> streams_;
    bool gate_open_ = true;
};

class CaptureOutput final : public platform::media::PcmOutput {
public:
    explicit CaptureOutput(std::shared_ptr<Capture> capture) : capture_(std::move(capture)) {}

    bool start(int sample_rate) override {
        std::lock_guard lock(capture_->mutex_);
        capture_->streams_.push_back({sample_rate, {}, CapturedStream::End::open});
        capture_->changed_.notify_all();
        return true;
    }
    bool write(std::span<const std::int16_t> samples) override {
        std::unique_lock lock(capture_->mutex_);
        auto& stream = capture_->streams_.back();
        stream.samples.insert(stream.samples.end(), samples.begin(), samples.end());
        capture_->changed_.notify_all();
        capture_->changed_.wait(lock, [this] { return capture_->gate_open_; });
        return true;
    }
    void finish() override { end(CapturedStream::End::finished); }
    void cancel() override { end(CapturedStream::End::cancelled); }

private:
    void end(CapturedStream::End how) {
        std::lock_guard lock(capture_->mutex_);
        capture_->streams_.back().end = how;
        capture_->changed_.notify_all();
    }
    std::shared_ptr<Capture> capture_;
};

// Collects the lines written to the media journal sink while it lives.
class JournalRecorder {
public:
    JournalRecorder() {
        platform::media::set_journal_sink([this](std::string_view kind, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(std::string(kind), std::string(text));
        });
    }
    ~JournalRecorder() { platform::media::set_journal_sink(nullptr); }
    std::vector<std::pair<std::string, std::string>> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace tolvane_test
