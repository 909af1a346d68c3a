#pragma once

// A sound output for mono 16-bit PCM, used by one thread at a time.
// A stream is start()ed at a sample rate, fed with write() (which blocks
// while the device is full, pacing the writer at playback speed), and ended
// with finish() (play what was written) or cancel() (drop it at once).

#include <cstdint>
#include <memory>
#include <span>

namespace platform::media {

class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    // False when no stream could be opened; the caller then stays silent.
    virtual bool start(int sample_rate) = 0;
    // False when the stream failed; the caller then cancels.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    virtual void finish() = 0;
    virtual void cancel() = 0;
};

// An output without a device: accepts and discards everything at once.
std::unique_ptr<PcmOutput> make_null_output();

// The system's sound device ("default" of ALSA), or the null output when it
// can't be opened (machines without a sound card).
std::unique_ptr<PcmOutput> open_sound_device();

}  // namespace platform::media
