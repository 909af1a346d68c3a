/*
 * Fetches one batch of feed files at a time. Load fills a fixed queue and marks the line free.
 * OnDownloadDone accepts only the sequence handed out last. Tick turns that state into a wait, the
 * next request, or the batch's parse step.
 */
#include "client/main_view/download_sequencer.h"

namespace tolvane {

DownloadSequencer::DownloadSequencer() { Load({kUrlAnalysisFeed, kUrlFxNewsFeed}, kReadHeadNews); }

void DownloadSequencer::Load(std::initializer_list<UrlId> urls, FileReadyId parse_id) {
  count_ = 0;
  for (UrlId url : urls)
    if (count_ < kMaxQueue) queue_[static_cast<std::size_t>(count_++)] = url;
  index_ = 0;
  parse_id_ = parse_id;
  done_ = true;
}

void DownloadSequencer::OnDownloadDone(std::int64_t sequence) {
  if (sequence == awaited_) done_ = true;
}

DownloadSequencer::Step DownloadSequencer::Tick() {
  Step step;
  if (!done_) return step;
  // With the line free and the queue empty, Parse is returned on every tick until the caller kills
  // the timer.
  if (count_ == 0) {
    step.kind = Step::Kind::Parse;
    step.parse_id = parse_id_;
    return step;
  }
  done_ = false;
  step.kind = Step::Kind::Request;
  step.url = queue_[static_cast<std::size_t>(index_)];
  step.sequence = awaited_ = next_sequence_++;
  ++index_;
  --count_;
  return step;
}

}  // namespace tolvane
