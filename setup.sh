#!/usr/bin/env bash
# One-step set-up on a fresh Debian 12 machine.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build with sanitizers, run every test
# Safe to run again: packages already present are not touched, builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config python3 libsdl2-dev liblua5.1-0-dev libepoxy-dev
          libgl1-mesa-dri libegl1 libegl-mesa0 libgtest-dev libbenchmark-dev
          libfreetype-dev fonts-dejavu-core)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

case "${1:-}" in
play)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_TESTS=OFF -DTW_BENCH=OFF
    cmake --build build -j "$(jobs)"
    shift
    # With no display the game runs offscreen.
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"; fi
    # Run from the program's folder: screen grabs land in the current directory.
    cd build/bin
    exec ./TurfwiseSoccer2006 "$@"
    ;;
test)
    install_missing
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON
    cmake --build build-test -j "$(jobs)"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    # No display and no sound card needed: SDL runs offscreen and silent.
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    cd build-test && ctest --output-on-failure -j "$(jobs)"
    # The standing match-throughput figures (printed, never a pass mark).
    if [ -x bench/bench_MatchBench ]; then bench/bench_MatchBench; fi
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
