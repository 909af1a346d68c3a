// The trade-master requests: what is sent, and what is refused.
#include "client/session/outgoing_lines.h"
#include "editors_fixture.h"
#include "platform/text/gbk.h"

namespace tolvane::market {
namespace {

using TradeMasterTabTest = EditorsTest;

// What reaches the server for a request: the text in GBK followed by one NUL byte.
std::string Wire(std::string_view utf8) { return platform::text::utf8_to_gbk(utf8) + std::string(1, '\0'); }

TEST_F(TradeMasterTabTest, RequestsGoToTheServerOnlyWhenTheOwnTradeMasterAllows) {
  struct Case {
    const char* own;
    const char* typed;
    const char* button;
    std::vector<std::string> sent;
    std::vector<std::string> boxes;
    const char* edit_after;
  } cases[] = {
      {"", "李老师", "add_single", {Wire("4|0|李老师")}, {}, "李老师"},
      {"", "", "add_single", {Wire("4|0|")}, {}, ""},
      {"没有指定", "x", "add_single", {Wire("4|0|x")}, {}, "x"},
      {"王老师", "x", "add_single", {}, {"出错！ | 请先解除原来指定的认证交易师，再点击申请！"}, "王老师"},
      {"", "x", "del_single", {}, {"出错！ | 没有指定的交易师，不需要解除！"}, ""},
      {"没有指定", "x", "del_single", {}, {"出错！ | 没有指定的交易师，不需要解除！"}, "没有指定"},
      {"王老师", "x", "del_single", {Wire("5|1|王老师")}, {}, "x"},
      {"", "a|b", "add_single", {}, {"出错！ | " + std::string(session::kNameRefusedText)}, "a|b"},
  };
  PopImportant& w = Open();
  Click(w, "SystemSetup");  // the trade masters' page
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.own) + " " + k.typed + " " + k.button);
    // Set before each click, since the buttons read the own trade master at the time of the click.
    own_trader = k.own;
    // Cleared each case, so sent holds only that click's request.
    sent.clear();
    w.controls().My_Trader->set_text(k.typed);
    const std::size_t mark = dk::journal_mark();
    Click(w, k.button);
    EXPECT_EQ(sent, k.sent);
    EXPECT_EQ(Boxes(mark), k.boxes);
    EXPECT_EQ(w.controls().My_Trader->text(), k.edit_after);
  }
}

}  // namespace
}  // namespace tolvane::market
