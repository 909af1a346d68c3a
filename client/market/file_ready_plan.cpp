/*
 * Maps a file-ready id to flags and an ordered list of reads without running any of them; an
 * unhandled id returns an empty plan.
 */
#include "client/market/file_ready_plan.h"

namespace tolvane::market {

FileReadyPlan PlanFileReady(int id, const DispatchFlags& flags) {
  FileReadyPlan plan;
  switch (id) {
    case kReadSettings:
      plan.ReadSettings = true;
      break;
    case kReadHeadNews:
      plan.HeadNews = true;
      plan.Reads = {{kHeadNewsFile, kModeHeadNews}, {kFxNewsFile, kModeFxNews}};
      break;
    case kReadNewNews:
      plan.NewNews = true;
      plan.Reads = {{kNewNewsFile, kModeNewNews}};
      break;
    case kReadNewsQuote:
      // Both reads use the same file in two modes, with the flash-news mode first; with both flags
      // off and a terminal attached, nothing is read.
      if (flags.NewsKey || flags.SoftPer) plan.Reads.push_back({kNewsQuoteFile, kModeFlashNews});
      if (!flags.Mt4Attached) plan.Reads.push_back({kNewsQuoteFile, kModeRates});
      break;
    case kReadRates:
      // The flag is set even when the attached terminal leaves no read to plan.
      plan.ClearNoDelayedQuotes = true;
      if (!flags.Mt4Attached) plan.Reads.push_back({kNewsQuoteFile, kModeRates});
      break;
    default:
      break;
  }
  return plan;
}

}  // namespace tolvane::market
