// The speech thread: lives for the process and serves TM_SPEECH_JOB,
// TM_SPEAK_VOICE_ROW and TM_SPEAK_ALERT one at a time through its handler.
// A quit message does not stop it; without a handler messages are dropped.
#pragma once

#include <functional>

#include "platform/desktop/message.h"

namespace tolvane {

struct SpeechContext {
  platform::desktop::Hwnd window = 0;  // the main window
  std::function<void(const platform::desktop::Message&)> handle;
};

void SpeechThreadProc(const SpeechContext* context);

}  // namespace tolvane
