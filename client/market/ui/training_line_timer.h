#pragma once
// The training line (the alert-and-settings window's timer
// IDT_TRAINING_LINE, armed by the training page): each tick shows the next
// line as the "潜意识：" balloon and hands it to the speech thread, both
// with the text in the message; the lines come in turn and start again
// after the last. Without lines a tick does nothing.

#include "client/market/ui/pop_important.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

void OnTrainingLineTick(PopImportant& window, platform::desktop::ThreadId speech_thread);

}  // namespace tolvane::market
