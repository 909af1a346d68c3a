#pragma once
// What a click on the main window's tray balloon does; every balloon says
// its own when it is shown.

namespace tolvane {

enum class BalloonClick {
  kNothing = 0,
  kOpenLink = 1,  // opens the balloon's link (http and https only)
  kFlashTab = 2,  // shows the main window at the flash-news tab
  kStudyTab = 3,  // shows the main window at the study page
};

}  // namespace tolvane
