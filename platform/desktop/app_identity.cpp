#include "platform/desktop/app_identity.h"

#include <cstdlib>
#include <utility>

namespace platform::desktop {
namespace {

AppIdentity& identity() {
  static AppIdentity* held = new AppIdentity;  // never destroyed: detached workers may read it
  return *held;
}

}  // namespace

void set_app_identity(AppIdentity identity_in) { identity() = std::move(identity_in); }

const AppIdentity& app_identity() { return identity(); }

std::string window_class_value() {
  const std::string& name = identity().window_class;
  std::string value = name;
  value += '\0';
  value += name;
  value += '\0';
  return value;
}

const char* identity_env(std::string_view name) {
  const std::string& prefix = identity().env_prefix;
  if (prefix.empty()) return nullptr;
  std::string variable = prefix;
  variable += '_';
  variable += name;
  return std::getenv(variable.c_str());
}

}  // namespace platform::desktop
