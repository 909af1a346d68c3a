#!/usr/bin/env bash
# Builds if needed and starts the system from the laid-out program folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ ! -x "$build/app/tolvane" ]; then
  echo "run: the client program is not part of this build yet ($build/app/tolvane)" >&2
  exit 1
fi
exec "$build/app/tolvane" "$@"
