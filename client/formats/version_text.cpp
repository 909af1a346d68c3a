/*
 * Cuts a version text to at most kVerMaxBytes bytes through platform::text::cut_gbk.
 */
#include "client/formats/version_text.h"

#include "platform/text/gbk.h"

namespace tolvane::market {

std::string CutVersion(std::string_view version) { return platform::text::cut_gbk(version, kVerMaxBytes); }

}  // namespace tolvane::market
