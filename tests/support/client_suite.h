#pragma once
// Test processes (and the helper programs tests start) meet the client on
// its desktop: the identity's suite is the client's, so they read
// TOLVANE_DESKTOP and TOLVANE_CLOCK as it does; the rest of the identity
// stays as it was.

#include <string>
#include <utility>

#include "platform/desktop/app_identity.h"

namespace tolvane_test {

inline void JoinClientSuite() {
  platform::desktop::AppIdentity identity = platform::desktop::app_identity();
  identity.suite = "tolvane";
  platform::desktop::set_app_identity(std::move(identity));
}

}  // namespace tolvane_test
