/*
 * Builds one quote board row in code: the helpers make floating texts of fixed size and give the
 * price texts their padded, rounded look, and BuildBoardRow puts them and the tile option in a new
 * 310 by 22 container. The caller receives the container, while `row` keeps only raw pointers to
 * the controls inside it, so those pointers are usable only while that container lives.
 */
#include "client/main_view/board_rows.h"

namespace tolvane {

namespace kit = platform::kit;

namespace {

// The floating position and the fixed size both take the same w and h, so the layout never
// stretches the text past its slot.
kit::Text* AddFloatText(kit::Container& box, int x, int y, int w, int h) {
  auto* t = box.add_new<kit::Text>();
  t->set_float(true);
  t->set_float_pos(kit::Rect::from_size(x, y, w, h));
  t->set_fixed_width(w);
  t->set_fixed_height(h);
  return t;
}

void PriceLabelLook(kit::Text& t) {
  t.set_text_padding({3, 2, 0, 0});
  t.set_border_round({10, 4});
  t.set_border_size(0);
}

}  // namespace

void SetTileImages(kit::Option& option) {
  option.set_image("normalimage", kTileNormalImage);
  option.set_image("selectedimage", kTileSelectedImage);
  option.set_image("disabledimage", kTileDisabledImage);
}

std::unique_ptr<kit::Container> BuildBoardRow(int r, QuoteBoardRow& row) {
  auto box = std::make_unique<kit::Container>();
  box->set_fixed_width(310);
  box->set_fixed_height(22);
  // Rows 1, 3, 5 and 7 get the grey background; even rows keep the container's default.
  if (r % 2 == 1) box->set_bk_color(kRowGrey);

  row.RowBox = box.get();
  row.NameLabel = AddFloatText(*box, 35, 3, 50, 16);
  row.NameLabel->set_bk_color(0x0F00F5FA);
  row.NameLabel->set_text_padding({7, 2, 0, 0});
  row.NameLabel->set_border_round({5, 5});
  row.NameLabel->set_border_color(0xFFA5A5A5);
  // The spare text gets no floating position or size, unlike the four texts around it.
  row.SpareLabel = box->add_new<kit::Text>();
  row.BidLabel = AddFloatText(*box, 105, 3, 60, 16);
  PriceLabelLook(*row.BidLabel);
  row.HighLabel = AddFloatText(*box, 175, 3, 50, 16);
  PriceLabelLook(*row.HighLabel);
  row.LowLabel = AddFloatText(*box, 250, 3, 50, 16);
  PriceLabelLook(*row.LowLabel);

  row.TileOption = box->add_new<kit::Option>();
  row.TileOption->set_float(true);
  row.TileOption->set_float_pos(kit::Rect::from_size(10, 4, 13, 13));
  row.TileOption->set_fixed_width(13);
  row.TileOption->set_fixed_height(13);
  SetTileImages(*row.TileOption);
  // Only row 0's tile starts selected; every other row starts cleared.
  row.TileOption->select(r == 0);
  return box;
}

}  // namespace tolvane
