/*
 * Keeps a progress bar's value clamped to its range and reads range, value and colour from skin
 * attributes.
 */
#include "platform/kit/progress.h"

#include <algorithm>

namespace platform::kit {

void Progress::set_range(std::int32_t min, std::int32_t max) {
  min_ = min;
  max_ = max;
  // Re-clamps the current value into the new range: value 80 with the range set to 0..50 becomes
  // 50.
  set_value(value_);
}

// When max is not above min (say 10..10), the value is pinned to min whatever is asked.
void Progress::set_value(std::int32_t value) { value_ = max_ > min_ ? std::clamp(value, min_, max_) : min_; }

double Progress::fraction() const {
  if (max_ <= min_) return 0.0;
  return static_cast<double>(value_ - min_) / (static_cast<double>(max_) - min_);
}

void Progress::set_attribute(std::string_view name, std::string_view value) {
  auto number = parse_int_value(value);
  if (name == "min" && number)
    set_range(*number, max_);
  else if (name == "max" && number)
    set_range(min_, *number);
  else if (name == "value" && number)
    set_value(*number);
  else if (name == "forecolor")
    fore_color_ = parse_color_value(value).value_or(fore_color_);
  else
    Label::set_attribute(name, value);
}

}  // namespace platform::kit
