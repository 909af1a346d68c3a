#!/usr/bin/env bash
# Builds the whole tree and runs every test.
#   scripts/test.sh [--build-only] [build-dir] [extra cmake args...]
# --build-only builds without running the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/build_tree.sh"
build_only=0
if [ "${1:-}" = "--build-only" ]; then build_only=1; shift; fi
"$root/scripts/install-deps.sh"
build="${1:-$root/build}"
shift || true
build_tree "$build" "$(nproc)" "$@"
[ "$build_only" = 0 ] || exit 0
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
