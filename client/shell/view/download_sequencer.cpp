/*
 * Tick requests the next queued feed file with a fresh sequence number, then waits until
 * OnDownloadDone brings that same number; once the queue is empty every ready tick asks to parse
 * parse_id_.
 */
#include "client/shell/view/download_sequencer.h"

#include "client/market/file_ready_plan.h"

namespace tolvane {

std::string_view FeedTarget(int file_id) {
  switch (file_id) {
    case kFeedHeadNews:
      return market::kHeadNewsFile;
    case kFeedNewNews:
      return market::kNewNewsFile;
    case kFeedFxNews:
      return market::kFxNewsFile;
    default:
      return {};
  }
}

// Begins ready: ticks give Request head news, Request fx news, then Parse 2 on every tick after.
DownloadSequencer::DownloadSequencer() { Load({kFeedHeadNews, kFeedFxNews}, 2); }

void DownloadSequencer::Load(std::initializer_list<int> ids, int parse_id) {
  count_ = 0;
  for (int id : ids)
    if (count_ < kMaxQueue) queue_[static_cast<std::size_t>(count_++)] = id;
  index_ = 0;
  parse_id_ = parse_id;
  done_ = true;
}

void DownloadSequencer::OnDownloadDone(std::int64_t sequence) {
  // An answer with any other sequence number is ignored.
  if (sequence == awaited_) done_ = true;
}

DownloadSequencer::Step DownloadSequencer::Tick() {
  Step step;
  if (!done_) return step;
  if (count_ == 0) {
    step.kind = Step::Kind::Parse;
    step.parse_id = parse_id_;
    return step;
  }
  done_ = false;
  step.kind = Step::Kind::Request;
  step.file_id = queue_[static_cast<std::size_t>(index_)];
  step.sequence = awaited_ = next_sequence_++;
  ++index_;
  --count_;
  return step;
}

}  // namespace tolvane
