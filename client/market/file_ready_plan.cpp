#include "client/market/file_ready_plan.h"

namespace tolvane::market {

FileReadyPlan PlanFileReady(int id, const DispatchFlags& flags) {
  FileReadyPlan plan;
  switch (id) {
    case 0:
      plan.ReadSettings = true;
      break;
    case 2:
      plan.HeadNews = true;
      plan.Reads = {{kHeadNewsFile, kModeHeadNews}, {kFxNewsFile, kModeFxNews}};
      break;
    case 3:
      plan.NewNews = true;
      plan.Reads = {{kNewNewsFile, kModeNewNews}};
      break;
    case 9:
      if (flags.NewsKey || flags.SoftPer) plan.Reads.push_back({kNewsQuoteFile, kModeFlashNews});
      if (!flags.Mt4Attached) plan.Reads.push_back({kNewsQuoteFile, kModeRates});
      break;
    case 10:
      plan.ClearNoDelayedQuotes = true;
      if (!flags.Mt4Attached) plan.Reads.push_back({kNewsQuoteFile, kModeRates});
      break;
    default:
      break;
  }
  return plan;
}

}  // namespace tolvane::market
