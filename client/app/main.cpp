// The tolvane program.
#include "client/shell/frame/client_main.h"

int main() { tolvane::RunClient(); }
