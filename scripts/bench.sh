#!/usr/bin/env bash
# Builds and runs every benchmark of benchmarks/ (Google Benchmark) in the
# README's build folder: the desktop loop, the live quote tick against the
# bare libxml2 parse of the same file (counter "ratio"), the board update,
# the idle client on the real clock (its wake-ups, its threads' context
# switches and its memory; headless, and on a private Xvfb when Xvfb is
# installed), the main window's full paint and its repaint after a bid
# change (counter "painted_px"), and the head-news page's rendering.
#
# Without a filter it then prints the figures with their goals: the tick's
# instruction counts against the bare parse's under callgrind (when valgrind
# is installed; the machine may be shared, so no times), the idle figures,
# and the wall time of the whole test suite with 4 jobs.
#
#   scripts/bench.sh [build-dir] [--benchmark_filter=...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build="$1"; shift; fi
"$root/scripts/install-deps.sh"
source "$root/scripts/lib/build_tree.sh"
build_tree "$build" "$(nproc)" -DTOLVANE_BENCHMARKS=ON >/dev/null
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
for program in "$build"/benchmarks/bench_*; do
  [ -x "$program" ] || continue
  echo "bench: $(basename "$program")" >&2
  "$program" "$@" | tee "$results/$(basename "$program").txt"
done
[ $# -eq 0 ] || exit 0

# The value of a counter on the line of a benchmark.
counter() { # file benchmark counter
  grep -E "^$2[/ ]" "$1" 2>/dev/null | grep -oE "$3=[0-9.]+[kM]?" | head -1 | cut -d= -f2
}
row() { printf '%-58s %-10s %s\n' "$1" "$2" "$3"; }

echo
row "figure" "goal" "measured"
if command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null; then
  valgrind --tool=callgrind --callgrind-out-file="$results/tick.cg" --collect-atstart=no \
    --toggle-collect='*::LiveTick<*' --toggle-collect='*::BareParse<*' \
    "$build/benchmarks/bench_quote_tick" --benchmark_filter='BM_LiveTick/.*/gbk_(flat|long_texts)/' \
    --benchmark_min_time=0.3 >/dev/null 2>&1
  callgrind_annotate --inclusive=yes "$results/tick.cg" >"$results/tick.txt" 2>/dev/null
  # The function's inclusive instructions: the sum of its entries (one for
  # each source file whose code it holds, inlined headers included).
  instructions() { # function<file, flash>
    grep -F "::$1(" "$results/tick.txt" | grep -vF "=>" | awk '{ gsub(",", "", $1); n += $1 } END { print n + 0 }'
  }
  for file in 0 1; do
    name=$([ "$file" = 0 ] && echo "gbk_flat" || echo "gbk_long_texts")
    bytes=$(grep -oE "$name, [0-9]+ bytes" "$results/bench_quote_tick.txt" | head -1 | grep -oE "[0-9]+ bytes")
    for flash in false true; do
      tick=$(instructions "LiveTick<$file, $flash>")
      bare=$(instructions "BareParse<$file, $flash>")
      what=$([ "$flash" = false ] && echo "flash news unchanged" || echo "flash news changed")
      ratio=$(awk -v t="${tick:-0}" -v b="${bare:-0}" 'BEGIN { if (b > 0) printf "%.2fx (%d / %d Ir)", t / b, t, b; else print "?" }')
      row "quote tick / bare parse, $bytes, $what" "<= 1.0x" "$ratio"
    done
  done
else
  row "quote tick / bare parse (instructions)" "<= 1.0x" "valgrind is not installed"
fi
for variant in "" "/xvfb"; do
  file="$results/bench_idle_wakeups${variant:+_xvfb}.txt"
  name="BM_IdleClient$variant"
  where=$([ -z "$variant" ] && echo "headless" || echo "on Xvfb")
  if ! grep -qE "^$name[/ ]" "$file" 2>/dev/null; then
    row "idle client $where" "" "not measured"
    continue
  fi
  row "idle timer wake-ups of the UI thread, $where" "<= 1.1/s" "$(counter "$file" "$name" wakeups_per_s)/s"
  row "all threads' voluntary context switches, $where" "<= 2/s" "$(counter "$file" "$name" ctx_switches_per_s)/s"
  goal=$([ -z "$variant" ] && echo "<= 25 MB" || echo "<= 32 MB")
  row "RSS (private), $where" "$goal" \
    "$(counter "$file" "$name" rss_mib) MiB ($(counter "$file" "$name" private_mib) MiB)"
done
file="$results/bench_page_pane.txt"
for name in BM_HeadNewsLivePath BM_HeadNewsFromTheWebPeer; do
  where=$([ "$name" = BM_HeadNewsLivePath ] && echo "after its file is written" || echo "from the web peer")
  if ! grep -qE "^$name[/ ]" "$file" 2>/dev/null; then
    row "head-news page $where" "" "not measured"
    continue
  fi
  goal=$([ "$name" = BM_HeadNewsLivePath ] && echo "<= 30 ms" || echo "")
  row "head-news page ready $where (worst)" "$goal" \
    "$(counter "$file" "$name" ready_ms) ms ($(counter "$file" "$name" worst_ready_ms) ms)"
  row "longest UI-thread step, page $where (processor)" "<= 8 ms" \
    "$(counter "$file" "$name" max_step_ms) ms ($(counter "$file" "$name" max_step_cpu_ms) ms)"
done
start=$(date +%s.%N)
if (cd "$build" && ctest -j4 --timeout 300 >"$results/ctest.txt" 2>&1); then outcome="passed"; else outcome="FAILED"; fi
row "ctest -j4 wall" "<= 60 s" "$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f s", e - s }') ($outcome)"
