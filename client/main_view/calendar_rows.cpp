#include "client/main_view/calendar_rows.h"

#include <string>

#include "client/main_view/board_rows.h"

namespace tolvane {

namespace kit = platform::kit;

namespace {

// A markup text of height 24 and the given width; floating at (x, y) when
// `placed`, floating without a position otherwise.
// The texts placed 5 pixels down keep their text where the time column's
// (padded 6 from the row's top) has it: one pixel down and as tall, so all of
// a row's texts share one baseline.
kit::Text* AddCalendarText(kit::Container& box, int width, bool placed = false, int x = 0, int y = 0) {
  auto* t = box.add_new<kit::Text>();
  t->set_show_html(true);
  t->set_fixed_height(24);
  t->set_fixed_width(width);
  t->set_float(true);
  if (placed) {
    t->set_float_pos(kit::Rect::from_size(x, y, width, 24));
    t->set_text_padding({0, 6 - y, 0, y});
  }
  return t;
}

kit::Option* AddCalendarOption(kit::Container& box, int x, int y, std::string_view name, int i) {
  auto* o = box.add_new<kit::Option>();
  o->set_name(name);
  o->set_float(true);
  o->set_float_pos(kit::Rect::from_size(x, y, 13, 13));
  o->set_fixed_width(13);
  o->set_fixed_height(13);
  SetTileImages(*o);
  o->set_user_data(std::to_string(i));
  return o;
}

std::unique_ptr<kit::Container> MakeRowBox(int i, int max_width) {
  auto box = std::make_unique<kit::Container>();
  box->set_max_width(max_width);
  box->set_fixed_height(24);
  if (i % 2 == 0) box->set_bk_color(kRowGrey);
  box->set_visible(false);
  return box;
}

}  // namespace

std::unique_ptr<kit::Container> BuildCalendarRow(int i, CalendarRow& row) {
  auto box = MakeRowBox(i, 668);
  row.RowBox = box.get();
  row.DateTimeText = AddCalendarText(*box, 110);
  row.DateTimeText->set_text_padding({5, 6, 0, 0});
  row.EventText = AddCalendarText(*box, 295, true, 100, 5);
  row.ValuesText = AddCalendarText(*box, 125, true, 390, 5);
  row.ImportanceText = AddCalendarText(*box, 40, true, 585, 5);
  row.ActualText = AddCalendarText(*box, 80, true, 520, 5);
  row.AlertOption = AddCalendarOption(*box, 640, 5, "p_AlertBox", i);
  row.SmsOption = AddCalendarOption(*box, 645, 5, "p_CheckSms", i);
  row.SmsOption->set_visible(false);
  return box;
}

std::unique_ptr<kit::Container> BuildImportantRow(int i, ImportantRow& row) {
  auto box = MakeRowBox(i, 475);
  row.RowBox = box.get();
  row.TimeText = AddCalendarText(*box, 40);
  row.TimeText->set_text_padding({5, 6, 0, 0});
  row.EventText = AddCalendarText(*box, 280, true, 30, 5);
  row.ValuesText = AddCalendarText(*box, 125, true, 310, 5);
  row.ImportanceText = AddCalendarText(*box, 40, true, 415, 5);
  return box;
}

}  // namespace tolvane
