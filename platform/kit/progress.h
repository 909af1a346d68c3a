// The progress bar ("ProgressUI"): a range and a position inside it. The
// position is kept within the range; an empty or reversed range shows an
// empty bar. Skin attributes: min, max, value, forecolor (the done part).
#pragma once

#include <cstdint>

#include "platform/kit/label.h"

namespace platform::kit {

class Progress : public Label {
 public:
  std::string_view class_name() const override { return "ProgressUI"; }

  std::int32_t min() const { return min_; }
  std::int32_t max() const { return max_; }
  std::int32_t value() const { return value_; }
  void set_range(std::int32_t min, std::int32_t max);
  void set_value(std::int32_t value);
  // Share of the range that is done, 0 to 1.
  double fraction() const;
  Color fore_color() const { return fore_color_; }

  void set_attribute(std::string_view name, std::string_view value) override;

 private:
  std::int32_t min_ = 0, max_ = 100, value_ = 0;
  Color fore_color_ = 0xFF06B025;
};

}  // namespace platform::kit
