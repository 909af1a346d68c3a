/*
 * Holds the process's one AppIdentity in a heap object that is never destroyed, and derives from
 * it what the rest of the platform reads: the WM_CLASS value and environment lookups under the
 * program's prefix or the upper-cased suite. set_app_identity replaces the whole identity and then
 * names the test clock variable <SUITE>_CLOCK, or an empty name when there is no suite.
 */
#include "platform/desktop/app_identity.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/time/test_clock.h"

namespace platform::desktop {
namespace {

AppIdentity& identity() {
  static AppIdentity* held = new AppIdentity;  // never destroyed: detached workers may read it
  return *held;
}

// <PREFIX>_<name>, read from the environment; nullptr for an empty prefix.
const char* prefixed_env(const std::string& prefix, std::string_view name) {
  // An empty prefix reads nothing rather than a variable named "_<name>".
  if (prefix.empty()) return nullptr;
  std::string variable = prefix;
  variable += '_';
  variable += name;
  return std::getenv(variable.c_str());
}

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 valid input for toupper.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void set_app_identity(AppIdentity identity_in) {
  identity() = std::move(identity_in);
  platform::time::set_test_clock_variable(identity().suite.empty() ? std::string()
                                                                   : upper(identity().suite) + "_CLOCK");
}

const AppIdentity& app_identity() { return identity(); }

std::string window_class_value() {
  const std::string& name = identity().window_class;
  // For window_class "editor" the value is "editor\0editor\0", 14 bytes; std::string keeps the
  // embedded NULs.
  std::string value = name;
  value += '\0';
  value += name;
  value += '\0';
  return value;
}

const char* identity_env(std::string_view name) { return prefixed_env(identity().env_prefix, name); }

const char* suite_env(std::string_view name) {
  // Suite "office" with name "DESKTOP" reads OFFICE_DESKTOP.
  return identity().suite.empty() ? nullptr : prefixed_env(upper(identity().suite), name);
}

}  // namespace platform::desktop
