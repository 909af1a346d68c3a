#!/usr/bin/env bash
# Builds and runs every benchmark of benchmarks/ (Google Benchmark) in the
# README's build folder: the desktop loop, the quote tick against the bare
# libxml2 parse of the same file (counter "ratio"), the board update, the
# idle client's wake-ups per second on the manual clock (headless, and on a
# private Xvfb when Xvfb is installed), and the main window's full paint and
# its repaint after a bid change (counter "painted_px").
#
#   scripts/bench.sh [build-dir] [--benchmark_filter=...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build="$1"; shift; fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DTOLVANE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
for program in "$build"/benchmarks/bench_*; do
  [ -x "$program" ] || continue
  echo "bench: $(basename "$program")" >&2
  "$program" "$@"
done
