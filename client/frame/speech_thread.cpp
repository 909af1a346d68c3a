/*
 * Runs the speech thread's endless loop, passing each message to the context's handler.
 */
#include "client/frame/speech_thread.h"

#include "platform/desktop/message_loop.h"

namespace tolvane {

void SpeechThreadProc(const SpeechContext* context) {
  for (;;) {
    platform::desktop::Message msg;
    if (!platform::desktop::get_message(msg)) continue;  // a quit message is ignored
    if (context->handle) {
      try {
        // An exception from the handler is swallowed, so the loop goes on.
        context->handle(msg);
      } catch (...) {
      }
    }
  }
}

}  // namespace tolvane
