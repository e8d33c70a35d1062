#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test headless.
#
#   scripts/test.sh [ctest arguments]   the whole suite, built in build/ (or $TELVARION_BUILD_DIR)
#   scripts/test.sh --sanitize [...]    the whole suite built with AddressSanitizer and
#                                       UndefinedBehaviorSanitizer in build-sanitize/ (or
#                                       $TELVARION_SANITIZE_BUILD_DIR); any report fails its test
#   scripts/test.sh --ci                the whole suite and the Debian package (cpack), then under
#                                       both sanitizers the libraries under libs/ and their tests
#                                       in build-sanitize-libs/ and the tests of sessions, calls,
#                                       links and the main window in build-sanitize-ci/ (the
#                                       whole suite under them would not fit CI's time on two
#                                       cores), then each fuzz target for a few seconds
#                                       (scripts/fuzz.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

mode=all
case "${1:-}" in
  --sanitize) mode=sanitize; shift ;;
  --ci) mode=ci; shift ;;
esac

"$root/scripts/install_deps.sh"
jobs="$(nproc)"

# Configures and builds one tree: build_tree <folder> [cmake options...]
build_tree() {
  local folder="$1"
  shift
  local generator=()
  # Ninja schedules the many small test programs better; a tree made before keeps its own.
  if [ ! -f "$folder/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S "$root" -B "$folder" "${generator[@]}" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
}

runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
export QT_QUICK_BACKEND=software

# Runs the tests of one tree: run_tests <folder> [ctest arguments...]. Each test has a home of
# its own under <folder>/test_homes, made afresh for the run (tst_real_home_untouched checks
# that the real one is left alone).
run_tests() {
  local folder="$1"
  shift
  rm -rf "$folder/test_homes"
  (cd "$folder" && ctest --output-on-failure -j "$jobs" "$@")
}

case "$mode" in
  all)
    build="${TELVARION_BUILD_DIR:-$root/build}"
    build_tree "$build"
    run_tests "$build" "$@"
    ;;
  sanitize)
    build="${TELVARION_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
    build_tree "$build" -DTELVARION_SANITIZE=ON
    run_tests "$build" "$@"
    ;;
  ci)
    build="${TELVARION_BUILD_DIR:-$root/build}"
    build_tree "$build"
    run_tests "$build"
    (cd "$build" && cpack -G DEB)
    libs="$root/build-sanitize-libs"
    build_tree "$libs" -DTELVARION_SANITIZE=ON -DTELVARION_LIBS_ONLY=ON
    run_tests "$libs"
    sanitized="$root/build-sanitize-ci"
    labels='session|calls|links|mainwindow'
    cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
      -DTELVARION_SANITIZE=ON >/dev/null
    # Only the programs of those tests are built (each test is named after its program), and
    # the client and the simulation command that some of them start.
    mapfile -t programs < <(cd "$sanitized" && ctest -N -L "$labels" \
      | sed -n 's/^ *Test *#[0-9]*: \(tst_[^ ]*\)$/\1/p' | sort -u \
      | grep -Fxf <(ninja -C "$sanitized" -t targets all | sed -n 's/^\(tst_[^:]*\):.*/\1/p'))
    cmake --build "$sanitized" -j "$jobs" --target Telvarion TelvarionSimulate "${programs[@]}"
    run_tests "$sanitized" -L "$labels"
    "$root/scripts/fuzz.sh" --all "${TELVARION_FUZZ_SECONDS:-10}"
    ;;
esac
