// The download sequencer behind IDT_DOWNLOAD_SEQUENCER: a small queue of
// feed file ids fetched one at a time by the download thread, then one parse
// id handed to the file-ready dispatcher for the whole batch.
//
// Each tick: when the last download has ended and the queue is empty, the
// batch is parsed (the caller kills the timer and posts WM_MAIN_ACTION with
// the parse id); when it has ended and ids remain, the next id is requested
// (TM_DOWNLOAD_FILE with its address id, its file's target and a new
// sequence number); while a
// download runs nothing happens. A download counts as ended only by the
// WM_DOWNLOAD_DONE of the request posted last: the done of an older batch's
// download, still running when a new batch was loaded, is ignored.
//
// Loading a batch replaces what is left of the queue and lets its first
// request go out at once, even while an old download still runs (the thread
// serves requests in order). The entry batch is the analysis and
// foreign-exchange news feeds, parse id 2.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "client/base/file_ids.h"

namespace tolvane {

class DownloadSequencer {
 public:
  struct Step {
    enum class Kind { Wait, Request, Parse };
    Kind kind = Kind::Wait;
    UrlId url = kUrlAnalysisFeed;          // Request
    std::int64_t sequence = 0;             // Request: handed back by its WM_DOWNLOAD_DONE
    FileReadyId parse_id = kReadHeadNews;  // Parse
  };

  DownloadSequencer();

  // A new batch of at most kMaxQueue addresses, parsed with parse_id when
  // done.
  void Load(std::initializer_list<UrlId> urls, FileReadyId parse_id);
  // WM_DOWNLOAD_DONE with the sequence of the request it ends.
  void OnDownloadDone(std::int64_t sequence);
  Step Tick();

  bool done() const { return done_; }

  static constexpr int kMaxQueue = 5;

 private:
  std::array<UrlId, kMaxQueue> queue_{};
  int count_ = 0;
  int index_ = 0;
  FileReadyId parse_id_ = kReadHeadNews;
  bool done_ = true;
  std::int64_t awaited_ = 0;  // sequence of the request posted last
  std::int64_t next_sequence_ = 1;
};

}  // namespace tolvane
