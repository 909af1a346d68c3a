/*
 * While alive, the object is the thread's structured libxml2 error handler. Construction saves the
 * previous handler and context, and destruction restores them.
 */
#include "platform/xml/error_capture.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

namespace platform::xml {

ErrorCapture::ErrorCapture()
    : previous_context_(xmlStructuredErrorContext), previous_handler_(xmlStructuredError) {
  xmlSetStructuredErrorFunc(this, &ErrorCapture::take);
}

ErrorCapture::~ErrorCapture() { xmlSetStructuredErrorFunc(previous_context_, previous_handler_); }

void ErrorCapture::take(void* self, xmlErrorPtr error) {
  auto* capture = static_cast<ErrorCapture*>(self);
  // Only the first error is kept. Trailing newlines and spaces are trimmed, and an all-blank
  // message becomes "error".
  if (!capture->first_.empty() || error == nullptr || error->message == nullptr) return;
  std::string message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (error->line > 0) message += " (line " + std::to_string(error->line) + ")";
  capture->first_ = message.empty() ? "error" : message;
}

}  // namespace platform::xml
