/*
 * Opens the espeak-ng library with dlopen on first request and resolves the six functions the
 * speaker uses into one EspeakLibrary. The result, or nullptr, is worked out once through a
 * function-local static and kept for the process.
 */
#include "platform/media/espeak_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform::media {

namespace {

// The library of the ABI speak_lib.h describes.
constexpr const char* kLibrary = "libespeak-ng.so.1";

template <typename F>
bool resolve(void* handle, const char* name, F& out) {
  // Casts dlsym's untyped pointer to the exact function type declared in EspeakLibrary.
  out = reinterpret_cast<F>(::dlsym(handle, name));
  return out != nullptr;
}

const EspeakLibrary* load() {
  void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "speech: %s could not be loaded: %s\n", kLibrary, ::dlerror());
    return nullptr;
  }
  // Kept for the process: speech may run until its end.
  auto* library = new EspeakLibrary;
  // The && chain stops at the first missing symbol, so dlerror below reports that one.
  if (resolve(handle, "espeak_Initialize", library->initialize) &&
      resolve(handle, "espeak_SetSynthCallback", library->set_synth_callback) &&
      resolve(handle, "espeak_SetVoiceByName", library->set_voice_by_name) &&
      resolve(handle, "espeak_SetParameter", library->set_parameter) &&
      resolve(handle, "espeak_Synth", library->synth) &&
      resolve(handle, "espeak_Synchronize", library->synchronize))
    return library;
  std::fprintf(stderr, "speech: %s lacks a function: %s\n", kLibrary, ::dlerror());
  delete library;
  return nullptr;
}

}  // namespace

const EspeakLibrary* espeak_library() {
  // Static initialisation runs once even with concurrent first calls, and a failure is cached too,
  // so its message prints once.
  static const EspeakLibrary* library = load();
  return library;
}

}  // namespace platform::media
