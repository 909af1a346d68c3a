/*
 * Plays mono signed 16-bit PCM through ALSA's "default" device. open_sound_device probes the
 * device without blocking and falls back to the null output when it can't be opened. Each start
 * opens a fresh blocking stream, write feeds it until every sample is taken, and finish drains or
 * cancel drops before closing. ALSA's error printing is silenced once per process.
 */
#include "platform/media/pcm_output.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace platform::media {
namespace {

constexpr const char* device_name = "default";
// Latency asked of ALSA, in microseconds: a tenth of a second of buffered sound.
constexpr unsigned latency_us = 100'000;

// ALSA prints its failures to stderr; a missing card is an expected case here.
void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quiet_alsa_errors); });
}

class AlsaOutput final : public PcmOutput {
public:
    ~AlsaOutput() override { cancel(); }

    bool start(int sample_rate) override {
        // Drops any stream left from an earlier start, so start can be called again without
        // finishing.
        cancel();
        if (snd_pcm_open(&pcm_, device_name, SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            pcm_ = nullptr;
            return false;
        }
        // Sets one channel, and the 1 before the latency lets ALSA resample to a rate the card
        // lacks.
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               static_cast<unsigned>(sample_rate), 1, latency_us) < 0) {
            cancel();
            return false;
        }
        return true;
    }

    bool write(std::span<const std::int16_t> samples) override {
        if (!pcm_) return false;
        while (!samples.empty()) {
            // With one channel, frames equal samples. The call may take fewer than given; the loop
            // goes on with the rest.
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data(), samples.size());
            // Recovers from an underrun or suspend without printing; on success it returns 0, so
            // the same samples are tried again.
            if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
            if (n < 0) return false;
            samples = samples.subspan(static_cast<std::size_t>(n));
        }
        return true;
    }

    void finish() override {
        if (!pcm_) return;
        snd_pcm_drain(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

    void cancel() override {
        if (!pcm_) return;
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::unique_ptr<PcmOutput> open_sound_device() {
    silence_alsa();
    snd_pcm_t* probe = nullptr;
    // Non-blocking, so a device held by another program fails the probe at once instead of
    // stalling the caller.
    if (snd_pcm_open(&probe, device_name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return make_null_output();
    snd_pcm_close(probe);
    return std::make_unique<AlsaOutput>();
}

}  // namespace platform::media
