#pragma once

// Where media reports what a person would notice: a spoken text ("speak")
// and a played sound id ("sound"). The program connects this to its journal;
// with no sink set nothing is written. Safe to call from any thread.

#include <functional>
#include <string_view>

namespace platform::media {

using JournalSink = std::function<void(std::string_view kind, std::string_view text)>;

// Replaces the sink; an empty function removes it.
void set_journal_sink(JournalSink sink);

// Hands one line to the sink, if any.
void write_journal(std::string_view kind, std::string_view text);

}  // namespace platform::media
