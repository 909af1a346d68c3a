#include "platform/media/speaker.h"

#include "platform/media/espeak_library.h"
#include "platform/media/journal_sink.h"
#include "platform/text/utf8.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <string>

namespace platform::media {
namespace {

// espeak-ng keeps its state in globals: one lock serialises every use.
std::mutex& engine_mutex() {
    static std::mutex* mutex = new std::mutex;  // never destroyed: speech may run at exit
    return *mutex;
}

struct Utterance {
    PcmOutput* output = nullptr;
    bool streaming = false;
};

int on_samples(short* samples, int count, espeak_EVENT* events) {
    auto* utterance = static_cast<Utterance*>(events ? events->user_data : nullptr);
    if (!utterance || !samples || count <= 0 || !utterance->streaming) return 0;
    if (!utterance->output->write({reinterpret_cast<const std::int16_t*>(samples), static_cast<std::size_t>(count)}))
        utterance->streaming = false;  // the device failed: the rest is made and dropped
    return 0;
}

// Loads and sets the engine up on first use; the sample rate, or 0 when
// unavailable. Called with the engine lock held.
int engine_sample_rate() {
    static int rate = [] {
        const EspeakLibrary* espeak = espeak_library();
        if (espeak == nullptr) return 0;
        const int sample_rate =
            espeak->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sample_rate <= 0) return 0;
        espeak->set_synth_callback(on_samples);
        if (espeak->set_voice_by_name("cmn") != EE_OK && espeak->set_voice_by_name("zh") != EE_OK) return 0;
        espeak->set_parameter(espeakVOLUME, 100, 0);
        return sample_rate;
    }();
    return rate;
}

}  // namespace

Speaker::Speaker(std::unique_ptr<PcmOutput> output)
    : output_(output ? std::move(output) : make_null_output()) {}

bool Speaker::speak(std::string_view utf8_text) {
    const std::string text(platform::text::cut_characters(utf8_text, max_characters));
    if (text.empty()) return true;
    write_journal("speak", text);

    std::lock_guard lock(engine_mutex());
    const int rate = engine_sample_rate();
    if (rate == 0) return false;
    Utterance utterance{output_.get(), output_->start(rate)};
    const bool started = utterance.streaming;
    // Plain text: no SSML flag, no phoneme input; UTF-8 characters.
    const EspeakLibrary* espeak = espeak_library();
    const espeak_ERROR result = espeak->synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, &utterance);
    espeak->synchronize();
    if (started) {
        if (utterance.streaming) output_->finish();
        else output_->cancel();
    }
    return result == EE_OK;
}

}  // namespace platform::media
