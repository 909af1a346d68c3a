/*
 * Plays clips on one worker thread: play() loads a clip through the cache, leaves it in pending_
 * and bumps generation_, and run() takes the latest pending clip and hands it to feed(). feed()
 * streams the clip in blocks and rechecks generation_ before each block, so any later play(),
 * stop() or destruction cancels the output within one block. The cache has its own mutex, so
 * reading a file never holds mutex_ while the worker waits on it.
 */
#include "platform/media/wave_player.h"

#include "platform/media/journal_sink.h"

#include <algorithm>
#include <string>

namespace platform::media {
namespace {

// Samples handed to the output at a time: about 20 ms, the reaction time of stop.
constexpr std::size_t block_samples = 441;

}  // namespace

WavePlayer::WavePlayer(std::filesystem::path sounds_folder, std::unique_ptr<PcmOutput> output)
    : folder_(std::move(sounds_folder)), output_(output ? std::move(output) : make_null_output()) {
    // The worker starts last, after folder_ and output_ are set; output_ is never null because a
    // missing output is replaced by the null output.
    worker_ = std::thread([this] { run(); });
}

WavePlayer::~WavePlayer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        // Bumping generation_ makes a feed in progress cancel at its next block, so join() does
        // not wait for the rest of a long clip.
        ++generation_;
    }
    wake_.notify_all();
    worker_.join();
}

std::shared_ptr<const PcmClip> WavePlayer::clip_for(int sound_id) {
    std::lock_guard lock(cache_mutex_);
    // The cache lock is held through the file read, so two threads playing the same new id read
    // its file once.
    if (auto found = cache_.find(sound_id); found != cache_.end()) return found->second;
    auto clip = read_wave(folder_ / (std::to_string(sound_id) + ".wav"));
    // Failed and empty clips are not cached, so their file is looked for again on every play of
    // that id.
    if (!clip || clip->samples.empty()) return nullptr;  // a missing sound is silent
    auto shared = std::make_shared<const PcmClip>(std::move(*clip));
    cache_.emplace(sound_id, shared);
    return shared;
}

void WavePlayer::play(int sound_id) {
    auto clip = clip_for(sound_id);
    if (!clip) return;
    write_journal("sound", std::to_string(sound_id));
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(clip);
        // Replacing pending_ keeps only the newest request, and the generation change cancels
        // whatever feed() is playing.
        ++generation_;
    }
    wake_.notify_all();
}

// No notify is needed: clearing pending_ cannot wake the worker, and a running feed() sees the new
// generation_ by polling.
void WavePlayer::stop() {
    std::lock_guard lock(mutex_);
    pending_.reset();
    ++generation_;
}

void WavePlayer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_) return;
        auto clip = std::move(pending_);
        // The generation is read under the same lock as pending_, so any play() or stop() after
        // the unlock makes it differ from generation_.
        const std::uint64_t generation = generation_;
        lock.unlock();
        feed(*clip, generation);
        lock.lock();
    }
}

void WavePlayer::feed(const PcmClip& clip, std::uint64_t generation) {
    if (!output_->start(clip.sample_rate)) return;
    std::span<const std::int16_t> rest(clip.samples);
    while (!rest.empty()) {
        // Checked before each block, so a cancel takes effect within one block, not at the end of
        // the clip.
        if (generation_ != generation) {
            output_->cancel();
            return;
        }
        const auto block = rest.first(std::min(block_samples, rest.size()));
        if (!output_->write(block)) {
            output_->cancel();
            return;
        }
        rest = rest.subspan(block.size());
    }
    output_->finish();
}

}  // namespace platform::media
