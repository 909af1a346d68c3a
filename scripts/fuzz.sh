#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz (coverage,
# AddressSanitizer, UndefinedBehaviorSanitizer; line tables only as debug
# information, which a finding's stack needs) and runs each one for the
# given number of seconds (default 60) over a copy of its seeds, one target
# per core side by side (FUZZ_JOBS sets how many). A finding
# stops the run; the input that caused it is kept in build-fuzz/findings/.
#
#   scripts/fuzz.sh [seconds] [target...]     e.g. scripts/fuzz.sh 30 gbk_text
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
case "$seconds" in ''|*[!0-9]*) echo "fuzz: the seconds must be a whole number" >&2; exit 2 ;; esac
shift || true

"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed" >&2
  exit 1
fi
build="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
source "$root/scripts/lib/build_tree.sh"
BUILD_TARGET=fuzz_all build_tree "$build" "${FUZZ_JOBS:-$(nproc)}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCHMARKS=OFF "${launcher[@]}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/*_fuzz; do
    name="$(basename "$program")"
    targets+=("${name%_fuzz}")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp}"
findings="$build/findings"
mkdir -p "$findings"
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/${name}_fuzz" ]; then
    echo "fuzz: no target $name" >&2
    exit 1
  fi
done

# One target's run; its log is build-fuzz/<name>.log.
fuzz_one() {
  local name="$1" program="$build/fuzz/${1}_fuzz"
  # New inputs go into a working copy; the seeds in the tree stay as they are.
  local work="$build/corpus/$name"
  mkdir -p "$work"
  local seeds=()
  if [ -d "$root/fuzz/corpus/$name" ]; then seeds=("$root/fuzz/corpus/$name"); fi
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/${name}-" "$work" "${seeds[@]}" >"$build/$name.log" 2>&1
}

# The targets run side by side, one per core; the first finding is reported
# once every started target has ended.
jobs_max="${FUZZ_JOBS:-$(nproc)}"
declare -A running=()
failed=()
reap() {
  local pid
  for pid in "${!running[@]}"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      if ! wait "$pid"; then failed+=("${running[$pid]}"); fi
      grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/${running[$pid]}.log" |
        sed "s/^/fuzz: ${running[$pid]} /" >&2 || true
      unset "running[$pid]"
    fi
  done
}
for name in "${targets[@]}"; do
  while [ "${#running[@]}" -ge "$jobs_max" ]; do
    sleep 1
    reap
  done
  [ "${#failed[@]}" -eq 0 ] || break
  echo "fuzz: $name for ${seconds}s" >&2
  fuzz_one "$name" &
  running[$!]="$name"
done
while [ "${#running[@]}" -gt 0 ]; do
  sleep 1
  reap
done
if [ "${#failed[@]}" -gt 0 ]; then
  for name in "${failed[@]}"; do
    tail -n 60 "$build/$name.log" >&2
    echo "fuzz: $name found a fault; the input is in $findings/" >&2
  done
  exit 1
fi
echo "fuzz: every target ran clean" >&2
