#include "platform/media/journal_sink.h"

#include <mutex>

namespace platform::media {
namespace {

std::mutex& sink_mutex() {
    static std::mutex mutex;
    return mutex;
}
JournalSink& current_sink() {
    static JournalSink* sink = new JournalSink;  // never destroyed: workers may write at exit
    return *sink;
}

}  // namespace

void set_journal_sink(JournalSink sink) {
    std::lock_guard lock(sink_mutex());
    current_sink() = std::move(sink);
}

void write_journal(std::string_view kind, std::string_view text) {
    JournalSink sink;
    {
        std::lock_guard lock(sink_mutex());
        sink = current_sink();
    }
    if (sink) sink(kind, text);  // called outside the lock: the sink may take its own
}

}  // namespace platform::media
