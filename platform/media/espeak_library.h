#pragma once
// espeak-ng, loaded when the first text is spoken: its library and the sound
// libraries it brings are mapped only by a client that speaks.

#include <espeak-ng/speak_lib.h>

namespace platform::media {

struct EspeakLibrary {
  decltype(&::espeak_Initialize) initialize = nullptr;
  decltype(&::espeak_SetSynthCallback) set_synth_callback = nullptr;
  decltype(&::espeak_SetVoiceByName) set_voice_by_name = nullptr;
  decltype(&::espeak_SetParameter) set_parameter = nullptr;
  decltype(&::espeak_Synth) synth = nullptr;
  decltype(&::espeak_Synchronize) synchronize = nullptr;
};

// The library's functions, loaded on the first call; nullptr when it or one
// of them is missing (said once on standard error).
const EspeakLibrary* espeak_library();

}  // namespace platform::media
