#include "updater/ui/dialog_skins.h"

namespace morvask {

// Positions are the dialog templates' units scaled to pixels (x by 3/2,
// y by 13/8), in the client area; a window's size adds the caption (23)
// and the frame (3 on each side). The status list 1011 lies over the static 1005, as in the
// template; its rows are plain texts, so no line can be selected or focused.
std::string_view MainDialogSkin() {
  return R"(<Window size="353,227">
  <Font id="0" name="宋体" size="12" default="true"/>
  <Container name="dialog" bkcolor="#FFF0F0F0">
    <Label name="1007" float="true" pos="10,3,336,148" text="升级提示" bordersize="1" bordercolor="#FFA0A0A0"
           textpadding="8,0,0,128" mouse="false"/>
    <Text name="1005" float="true" pos="182,83,289,120" text="升级状态显示区" bkcolor="#FFFFFFFF" bordersize="1"
          bordercolor="#FF808080"/>
    <VerticalLayout name="1011" float="true" pos="18,21,327,141" tooltip="升级信息提示" bkcolor="#FFFFFFFF"
                    bordersize="1" bordercolor="#FF808080" inset="2,2,2,2" vscrollbar="true"/>
    <Text name="1009" float="true" pos="26,151,164,167" text=""/>
    <Progress name="1003" float="true" pos="21,171,261,187" min="0" max="100" value="0" bordersize="1"
              bordercolor="#FF808080" bkcolor="#FFFFFFFF"/>
    <Button name="1008" float="true" pos="269,166,332,189" text="升级" enabled="false" bordersize="1"
            bordercolor="#FF707070" bkcolor="#FFE1E1E1"/>
  </Container>
</Window>)";
}

std::string_view CheckDialogSkin() {
  return R"(<Window size="299,141">
  <Font id="0" name="宋体" size="12" default="true"/>
  <Container name="dialog" bkcolor="#FFF0F0F0">
    <Text name="1012" float="true" pos="72,41,207,54" text="请点击下一步检查新版本"/>
    <Button name="1013" float="true" pos="203,76,262,100" text="下一步" bordersize="1" bordercolor="#FF707070"
            bkcolor="#FFE1E1E1"/>
  </Container>
</Window>)";
}

std::string_view AboutDialogSkin() {
  return R"(<Window size="263,146">
  <Font id="0" name="宋体" size="12" default="true"/>
  <Container name="dialog" bkcolor="#FFF0F0F0">
    <Text name="name" float="true" pos="16,14,250,30" text="morvask 软件升级程序"/>
    <Text name="credit" float="true" pos="16,34,250,50" text="为 Tolvane 外汇交易助手下载并安装新版本"/>
    <Text name="address" float="true" pos="16,54,250,70" text=""/>
    <Button name="1" float="true" pos="190,84,245,108" text="确定" bordersize="1" bordercolor="#FF707070"
            bkcolor="#FFE1E1E1"/>
  </Container>
</Window>)";
}

}  // namespace morvask
