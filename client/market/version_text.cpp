/*
 * Orders version texts run by run, digits as numbers and other bytes byte by byte. IsNewerVersion
 * builds on this order, and CutVersion bounds the stored text to 19 GBK bytes.
 */
#include "client/market/version_text.h"

#include "platform/text/gbk.h"

namespace tolvane::market {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits or of other bytes that starts at `at`.
std::string_view RunAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end]) == IsDigit(text[at])) ++end;
  return text.substr(at, end - at);
}

int CompareNumbers(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::string_view run_a = RunAt(a, i), run_b = RunAt(b, j);
    // Runs of different kinds compare byte by byte.
    const int order = IsDigit(run_a.front()) && IsDigit(run_b.front()) ? CompareNumbers(run_a, run_b)
                                                                       : run_a.compare(run_b);
    if (order != 0) return order < 0 ? -1 : 1;
    i += run_a.size();
    j += run_b.size();
  }
  // Equal so far: the text with bytes left is higher, e.g. "1.2.0" beats "1.2".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool IsNewerVersion(std::string_view published, std::string_view installed) {
  // An empty published version is never newer.
  return !published.empty() && CompareVersions(published, installed) > 0;
}

std::string CutVersion(std::string_view version) { return platform::text::cut_gbk(version, kVerMaxBytes); }

}  // namespace tolvane::market
