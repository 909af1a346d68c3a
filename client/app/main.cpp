// The tolvane program: the client shell with the main view wired in.
#include "client/shell/frame/client_main.h"
#include "client/shell/view/frame_link.h"

int main() {
  tolvane::RunClient([](tolvane::TolvaneFrameWnd& frame, tolvane::ShellContext& context) {
    tolvane::InstallMainView(frame, context);
  });
}
