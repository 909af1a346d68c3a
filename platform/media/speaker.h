#pragma once

// Mandarin text-to-speech over espeak-ng.
//
// speak() runs synchronously on the calling thread (the program's speech
// thread) and returns when the text has been spoken. The text is plain UTF-8
// (no markup is interpreted), cut to its first 201 characters, spoken at full
// volume with the Mandarin voice, and written to the media journal sink as
// "speak". The synthesized samples go to the output given at construction;
// with the null output they are made and discarded. One engine serves the
// process: speakers on several threads take turns.

#include "platform/media/pcm_output.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace platform::media {

class Speaker {
public:
    static constexpr std::size_t max_characters = 201;

    explicit Speaker(std::unique_ptr<PcmOutput> output);
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // False when the speech engine or the Mandarin voice is missing
    // (nothing is then spoken, but the text is still journalled).
    bool speak(std::string_view utf8_text);

private:
    std::unique_ptr<PcmOutput> output_;
};

}  // namespace platform::media
