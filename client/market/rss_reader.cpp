/*
 * Reads the three news feed modes into NewsFeedState through a FeedVisitor that the XML walk calls
 * for each child of an item. The visitor maps an item index to a slot: Views for mode 3, and Head
 * for the others, with FX items offset by kFirstFxItem. Titles and links are stored as sent, and
 * descriptions are shortened by mode. Each pubDate is compared with the one seen before to set the
 * changed flags and the balloon count, which AfterWalk completes for FX items.
 */
#include "client/market/rss_reader.h"

#include "platform/text/gbk.h"

namespace tolvane::market {

namespace tx = platform::text;

namespace {

constexpr std::size_t kHeadDescriptionBytes = 240;
constexpr std::size_t kViewsDescriptionCut = 130;
constexpr std::string_view kNbsp4 = "&nbsp;&nbsp;&nbsp;&nbsp;";

bool IsFeedMode(int mode) {
  return mode == kModeHeadNews.number || mode == kModeFxNews.number || mode == kModeNewNews.number;
}

// Bytes of the shortest whole-character prefix that takes at least `bytes`
// GBK bytes (the whole text when it is shorter).
std::size_t PrefixOfAtLeast(std::string_view text, std::size_t bytes) {
  std::string prefix = tx::cut_gbk(text, bytes);
  // Example: with 240 bytes wanted and a double-byte character at bytes 239-240, the first cut
  // stops at 239, and cutting at 241 takes that character whole.
  if (prefix.size() < text.size() && tx::gbk_length(prefix) < bytes) prefix = tx::cut_gbk(text, bytes + 1);
  return prefix.size();
}

}  // namespace

std::string CutHeadDescription(std::string_view description) {
  std::string text(description);
  if (tx::gbk_length(text) > kHeadDescriptionBytes) text.resize(PrefixOfAtLeast(text, kHeadDescriptionBytes));
  // Only the first "<br>" is removed, and this happens after the cut.
  if (auto br = text.find("<br>"); br != std::string::npos) text.erase(br, 4);
  return text;
}

std::string ShortViewsPubDate(std::string_view pub_date) {
  const std::size_t colon = pub_date.find(':');
  if (colon == std::string_view::npos) return {};
  // Positions are GBK bytes: the two before the colon to the two after it,
  // keeping only characters that lie wholly inside.
  const std::size_t p = tx::gbk_length(pub_date.substr(0, colon));
  // Example: "ab 12:34:56" has its colon at GBK offset 5, so offsets 3 to 7 are kept, giving
  // "12:34". A colon before offset 2 gives an empty text.
  if (p < 2) return {};
  const std::size_t first = p - 2, end = p + 3;
  std::string out;
  std::size_t at = 0;  // GBK offset of the character at `pos`
  for (std::size_t pos = 0; pos < pub_date.size() && at < end;) {
    std::size_t next = pos + 1;
    while (next < pub_date.size() && (static_cast<unsigned char>(pub_date[next]) & 0xC0) == 0x80) ++next;
    const std::string_view ch = pub_date.substr(pos, next - pos);
    const std::size_t width = tx::gbk_length(ch);
    if (at >= first && at + width <= end) out += ch;
    at += width;
    pos = next;
  }
  return out;
}

std::string ViewsDescription(std::string_view description) {
  std::string out(kNbsp4);
  if (tx::gbk_length(description) > kViewsDescriptionCut)
    out += description.substr(PrefixOfAtLeast(description, kViewsDescriptionCut));
  return out;
}

NewsItem* FeedVisitor::Slot(int index) {
  if (index < 0) return nullptr;
  std::size_t i = static_cast<std::size_t>(index);
  if (mode_ == kModeNewNews.number) return i < state_.Views.size() ? &state_.Views[i] : nullptr;
  // FX items share Head with head items, starting at kFirstFxItem; an index past the array gives
  // no slot, and the child is dropped.
  if (mode_ == kModeFxNews.number) i += kFirstFxItem;
  return i < state_.Head.size() ? &state_.Head[i] : nullptr;
}

void FeedVisitor::OnChild(int index, const XmlChild& child) {
  NewsItem* item = Slot(index);
  if (item == nullptr) return;
  if (child.name == "title") {
    item->title = child.text;
  } else if (child.name == "link") {
    item->link = child.text;
  } else if (child.name == "pubDate") {
    OnPubDate(index, *item, child.text);
  } else if (child.name == "description") {
    if (mode_ == kModeHeadNews.number) item->description = CutHeadDescription(child.text);
    if (mode_ == kModeNewNews.number) item->description = ViewsDescription(child.text);
  }
}

void FeedVisitor::OnPubDate(int index, NewsItem& item, std::string_view text) {
  item.pubDate = text;
  if (text == item.previousPubDate) return;
  if (mode_ == kModeNewNews.number) {
    state_.NewNewsChanged = true;
    item.previousPubDate = text;
    // previousPubDate keeps the full text for the next comparison, while pubDate keeps only the
    // short time.
    item.pubDate = ShortViewsPubDate(text);
    return;
  }
  state_.HeadNewsChanged = true;
  if (index == 0 && mode_ == kModeHeadNews.number) {
    ++state_.NewsBalloonCount;
    state_.FirstHeadItemNew = true;
  }
  // The first FX item's earlier pubDate is saved before it is overwritten, so AfterWalk can find
  // where the old items begin.
  if (index == 0 && mode_ == kModeFxNews.number) state_.LastFirstFxPubDate = item.previousPubDate;
  item.previousPubDate = text;
}

void FeedVisitor::AfterWalk(int /*visited*/) {
  if (mode_ != kModeFxNews.number || !state_.HeadNewsChanged) return;
  for (std::size_t i = kFirstFxItem; i < state_.Head.size(); ++i) {
    // Each FX item before the one carrying the saved pubDate counts as new; if no item carries it,
    // every FX slot counts.
    if (state_.Head[i].pubDate == state_.LastFirstFxPubDate) break;
    ++state_.NewsBalloonCount;
  }
}

WalkResult ReadFeed(const std::filesystem::path& file, const ReaderMode& mode, NewsFeedState& state) {
  // Other modes return an empty WalkResult without opening the file.
  if (!IsFeedMode(mode.number)) return {};
  FeedVisitor visitor(mode, state);
  return WalkXmlFile(file, mode, visitor);
}

WalkResult ReadFeedDocument(const platform::xml::Document& document, const ReaderMode& mode,
                            NewsFeedState& state) {
  if (!IsFeedMode(mode.number)) return {};
  FeedVisitor visitor(mode, state);
  return WalkXmlDocument(document, mode, visitor);
}

}  // namespace tolvane::market
