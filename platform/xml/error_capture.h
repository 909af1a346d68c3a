#pragma once
// libxml2 reports some errors outside any parser context (a byte the
// declared encoding cannot decode, an encoder failure) through a per-thread
// handler that prints to stderr unless one is set. While an ErrorCapture
// lives, such errors on its thread come to it instead: the first one is kept
// for the caller's error text and nothing is printed. Captures nest; the
// previous handler is restored when one ends.

#include <string>

struct _xmlError;

namespace platform::xml {

class ErrorCapture {
 public:
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // The first error's message with its line when known; "" when none came.
  const std::string& first() const { return first_; }

 private:
  static void take(void* self, _xmlError* error);

  std::string first_;
  void* previous_context_;
  void (*previous_handler_)(void*, _xmlError*);
};

}  // namespace platform::xml
