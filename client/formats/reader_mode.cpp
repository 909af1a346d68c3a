/*
 * Finds a reader mode by its number in kReaderModes; an unknown number gives nullptr.
 */
#include "client/formats/reader_mode.h"

namespace tolvane::market {

const ReaderMode* FindReaderMode(int number) {
  for (const ReaderMode& mode : kReaderModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

}  // namespace tolvane::market
