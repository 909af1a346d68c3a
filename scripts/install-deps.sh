#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with.
# Idempotent: packages already present are skipped, and the package lists
# are refreshed once, only when something has to be installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libxml2-dev libcurl4-openssl-dev ca-certificates
  libespeak-ng-dev espeak-ng-data
  libzip-dev zip libsodium-dev libcpp-httplib-dev libssl-dev
  libasound2-dev
  libcairo2-dev libpango1.0-dev fonts-wqy-microhei fonts-wqy-zenhei fonts-liberation2 liblitehtml-dev
  libxcb1-dev libxcb-icccm4-dev libxcb-randr0-dev libxcb-xtest0-dev libxkbcommon-x11-dev xvfb openbox
  libxcb-imdkit-dev fcitx5 fcitx5-chinese-addons dbus
  libdbus-1-dev dbus-daemon libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  clang libclang-rt-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
