/*
 * Fills day 0 of the calendar from an XML document in up to three walks over one CalendarDay. A
 * counts walk runs first, then a releases walk and a finance walk whose limits come from those
 * counts. Each walk hands children to a visitor chosen by mode number. ReleasesVisitor either
 * stores every field or, in an update load, matches published values by event text. The last
 * record clears the full-load flag it reads by reference, so the next read is an update load.
 */
#include "client/market/calendar_reader.h"

#include <algorithm>

#include "client/formats/xml_walk.h"
#include "client/market/calendar_time.h"
#include "platform/text/number_parse.h"

namespace tolvane::market {

namespace {

// A count grown from `from` to `to` starts its new records empty.
template <class Records>
void SetCount(Records& records, int& count, std::string_view text, int most) {
  const platform::text::ParsedInt n = platform::text::parse_int(text);
  if (!n.ok) return;
  // Example: count 3 and text "5" empty records 3 and 4 and set the count to 5. "150" is capped at
  // 100 for releases, and a shrinking count keeps the old records.
  const int to = static_cast<int>(std::clamp<long long>(n.value, 0, most));
  for (int i = count; i < to; ++i) records[static_cast<std::size_t>(i)] = {};
  count = to;
}

class CountsVisitor : public ElementVisitor {
 public:
  explicit CountsVisitor(CalendarDay& day) : day_(day) {}
  void OnChild(int, const XmlChild& child) override {
    // The element index is ignored, so a later Data_Amount child overrides an earlier one.
    if (child.name == "Data_Amount") SetCount(day_.dataEvents, day_.dataCount, child.text, kMaxDataEvents);
    if (child.name == "Fince_Amount")
      SetCount(day_.financeEvents, day_.financeCount, child.text, kMaxFinanceEvents);
  }

 private:
  CalendarDay& day_;
};

class ReleasesVisitor : public ElementVisitor {
 public:
  // The flag is copied here because the true child of the last record clears the shared flag
  // during this very walk.
  ReleasesVisitor(CalendarDay& day, CalendarReadState state, int limit)
      : day_(day), state_(state), full_(state.CalendarFullLoad), limit_(limit) {}

  void OnChild(int index, const XmlChild& child) override {
    // The walk limit keeps index below dataCount, so the record is one in use.
    DataEvent& e = day_.dataEvents[static_cast<std::size_t>(index)];
    if (full_) {
      FullLoad(index, e, child);
    } else {
      UpdateLoad(child);
    }
  }

  std::vector<int> published;

 private:
  void FullLoad(int index, DataEvent& e, const XmlChild& child) {
    const std::int64_t now = state_.BeijingNow;
    const std::string_view name = child.name;
    if (name == "date") {
      e.date = child.text;
    } else if (name == "time") {
      e.time = child.text;
    } else if (name == "event") {
      e.event = child.text;
    } else if (name == "before") {
      e.before = child.text;
    } else if (name == "after") {
      e.after = child.text;
    } else if (name == "longtime") {
      // A date or time that does not parse counts as past: never armed.
      e.eventTime = CalendarEventTime(e.date, e.time).value_or(0);
      // A release exactly at now is not past. Example: now 1000 with eventTime 1600 gives 0, and
      // eventTime 900 gives 2 for both states.
      e.alertState = e.smsState = now - e.eventTime > 0 ? kPublishedOrPast : kNotArmed;
    } else if (name == "importance") {
      e.importance = child.text;
      // This relies on longtime coming earlier in the record. Otherwise eventTime is whatever the
      // record already held.
      if (e.eventTime > now) {
        if (e.importance == "高") e.alertState = kArmed;
        if (e.importance == "中" || e.importance == "低") e.alertState = kNotArmed;
      }
    } else if (name == "true") {
      e.actual = child.text;
      // If the walk stops before the last record, the flag stays set and the next read is full
      // again.
      if (index + 1 == limit_) state_.CalendarFullLoad = false;
    }
  }

  void UpdateLoad(const XmlChild& child) {
    if (child.name == "event") {
      key_ = child.text;
      return;
    }
    if (child.name != "true") return;
    const auto begin = day_.dataEvents.begin();
    // Only the first record with this event text matches, so later records with the same text are
    // never updated.
    const auto found =
        std::find_if(begin, begin + day_.dataCount, [this](const DataEvent& e) { return e.event == key_; });
    if (found == begin + day_.dataCount) return;
    const int FoundEventIndex = static_cast<int>(found - begin);
    DataEvent& e = *found;
    // An unchanged value, or a release already in state 2, is left as is, so a release already
    // told is not told again.
    if (e.actual == child.text || e.alertState == kPublishedOrPast) return;
    e.actual = child.text;
    // Only a release whose reminder was sent (state 3) is reported. One that is merely armed just
    // moves to state 2.
    if (state_.OnlyAlert && e.alertState == kReminderSent) published.push_back(FoundEventIndex);
    e.alertState = kPublishedOrPast;
  }

  CalendarDay& day_;
  CalendarReadState state_;
  const bool full_;  // the kind of load is fixed for the whole read
  const int limit_;
  std::string key_;
};

class FinanceVisitor : public ElementVisitor {
 public:
  explicit FinanceVisitor(CalendarDay& day) : day_(day) {}
  void OnChild(int index, const XmlChild& child) override {
    FinanceEvent& f = day_.financeEvents[static_cast<std::size_t>(index)];
    const std::string_view name = child.name;
    if (name == "date") f.date = child.text;
    if (name == "time") f.time = child.text;
    if (name == "address") f.address = child.text;
    if (name == "currency") f.currency = child.text;
    if (name == "event") f.event = child.text;
  }

 private:
  CalendarDay& day_;
};

}  // namespace

std::vector<int> ParseCalendar(const platform::xml::Document& document, const ReaderMode& mode,
                               CalendarDays& days, CalendarReadState state) {
  // Every mode writes day 0, and day 1 is never touched here.
  CalendarDay& day = days[0];
  if (mode.number == kModeCalendarCounts.number) {
    CountsVisitor counts(day);
    WalkXmlDocument(document, mode, counts);
  } else if (mode.number == kModeCalendarReleases.number) {
    // Example: dataCount 30 with element_limit 100 walks 30 releases.
    const int limit = std::min(day.dataCount, mode.element_limit);
    ReleasesVisitor releases(day, state, limit);
    WalkXmlDocument(document, mode, releases, limit);
    return std::move(releases.published);
  } else if (mode.number == kModeCalendarFinance.number) {
    FinanceVisitor finance(day);
    WalkXmlDocument(document, mode, finance, std::min(day.financeCount, mode.element_limit));
  }
  return {};
}

CalendarRead ReadCalendarDocument(const platform::xml::Document& document, CalendarDays& days,
                                  CalendarReadState state) {
  CalendarRead read;
  // loaded is true whenever a document is given, even one that lacks the mode's elements.
  read.loaded = true;
  ParseCalendar(document, kModeCalendarCounts, days, state);
  // The later walks run only when the count after the counts walk is above 0. That includes a
  // count kept from before when its text did not parse.
  if (days[0].dataCount > 0) read.published = ParseCalendar(document, kModeCalendarReleases, days, state);
  if (days[0].financeCount > 0) ParseCalendar(document, kModeCalendarFinance, days, state);
  return read;
}

CalendarRead ReadCalendarFile(const std::filesystem::path& file, CalendarDays& days,
                              CalendarReadState state) {
  CalendarRead read;
  auto document = platform::xml::Document::load(file, &read.error);
  // A failed load returns loaded false and leaves the days untouched. The loader is handed error
  // for its reason.
  if (!document) return read;
  return ReadCalendarDocument(*document, days, state);
}

}  // namespace tolvane::market
