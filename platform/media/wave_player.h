#pragma once

// Plays the client's sounds by id: <sounds folder>/<id>.wav.
//
// play() returns at once, from any thread; a worker thread of the player
// feeds the output. There is one channel: a new sound stops the one playing.
// An id without a readable sound file is silent. Each sound played is
// written to the media journal sink as "sound" with its id. Files are read
// once and kept.

#include "platform/media/pcm_output.h"
#include "platform/media/wave_file.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::media {

class WavePlayer {
public:
    WavePlayer(std::filesystem::path sounds_folder, std::unique_ptr<PcmOutput> output);
    // Stops the sound playing and ends the worker.
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    void play(int sound_id);
    // Stops the sound playing, if any.
    void stop();

private:
    std::shared_ptr<const PcmClip> clip_for(int sound_id);
    void run();
    void feed(const PcmClip& clip, std::uint64_t generation);

    const std::filesystem::path folder_;
    const std::unique_ptr<PcmOutput> output_;

    std::mutex cache_mutex_;
    std::map<int, std::shared_ptr<const PcmClip>> cache_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<const PcmClip> pending_;
    bool quit_ = false;
    std::atomic<std::uint64_t> generation_{0};
    std::thread worker_;
};

}  // namespace platform::media
