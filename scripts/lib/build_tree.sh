# Sourced by the scripts: configures and builds a tree.
#   build_tree BUILD_DIR JOBS [cmake options...]
# BUILD_TARGET, when set, builds that target only.
# A new tree is generated for Ninja where it is installed (it keeps every
# core busy across the libraries' boundaries); an existing one keeps the
# generator it was made with.
build_tree() {
  local build="$1" jobs="$2"
  shift 2
  local generator=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$build" "${generator[@]}" "$@" >/dev/null
  cmake --build "$build" -j"$jobs" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}
