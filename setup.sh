#!/usr/bin/env bash
# One-step set-up on a fresh Debian 12 machine.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build with sanitizers, run every test,
#                     then build the fuzz targets with clang and run each from its corpus
# Safe to run again: packages already present are not touched, builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config python3 libsdl2-dev liblua5.1-0-dev libepoxy-dev
          libgl1-mesa-dri libegl1 libegl-mesa0 libgtest-dev libbenchmark-dev
          libfreetype-dev fonts-dejavu-core libgtk-3-dev xvfb xauth
          libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
          clang llvm libclang-rt-dev)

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

# Every ctest test. A test that fails is run once more: the system's GL and
# sound stacks under the sanitizers can fail a run on a loaded machine, and
# one such run must not hide the state of the rest. Whatever failed a run,
# its output follows the summary, at the end of the log.
run_tests() {
    local log=build-test/ctest.log rc=0
    (cd build-test && ctest --output-on-failure --repeat until-pass:2 -j "$(jobs)") 2>&1 | tee "$log" || rc=$?
    if grep -qE '^ *([0-9]+/[0-9]+ )?Test +#[0-9]+: .*\*\*\*' "$log"; then
        echo "---- Runs that failed (the test passed only where a later run says so):"
        awk '/^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: / { show = ($0 ~ /\*\*\*/) }
             /^ *Start +[0-9]+: / { show = 0 }
             show' "$log" | tail -n 400
    fi
    return "$rc"
}

# Fuzzing: every tests/fuzz/<Name>Fuzz.cpp becomes libfuzzer_<Name>Fuzz in
# build-fuzz (clang, ASan + UBSan, no recovery). Each runs for
# TW_FUZZ_SECONDS (default 20) from its seeds in tests/fuzz/corpus/<Name>Fuzz/,
# several at once; new inputs go to build-fuzz/fuzz-corpus/, findings to
# build-fuzz/fuzz-findings/. Any finding fails the step.
fuzz() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTW_FUZZ=ON -DTW_SANITIZE=ON -DTW_BENCH=OFF
    local targets
    targets=$(cd tests/fuzz && ls *Fuzz.cpp | sed 's/\.cpp$//; s/^/libfuzzer_/')
    # shellcheck disable=SC2086
    cmake --build build-fuzz -j "$(jobs)" --target $targets
    local seconds="${TW_FUZZ_SECONDS:-20}"
    rm -rf build-fuzz/fuzz-findings build-fuzz/fuzz-logs
    mkdir -p build-fuzz/fuzz-findings build-fuzz/fuzz-logs
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TW_FUZZ_SECONDS="$seconds"
    echo "Fuzzing each target for ${seconds} s"
    # One job per target; a job prints its name when it fails.
    local failed
    failed=$(for t in $targets; do echo "${t#libfuzzer_}"; done | xargs -P "$(jobs)" -I{} sh -c '
        name="$1"
        mkdir -p "build-fuzz/fuzz-corpus/$name"
        if ! "build-fuzz/tests/libfuzzer_$name" -max_total_time="$TW_FUZZ_SECONDS" -rss_limit_mb=2048 \
                -timeout=25 -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz-findings/$name-" \
                "build-fuzz/fuzz-corpus/$name" "tests/fuzz/corpus/$name" \
                > "build-fuzz/fuzz-logs/$name.txt" 2>&1; then
            echo "$name"
        fi' sh {})
    if [ -n "$failed" ]; then
        for name in $failed; do
            echo "---- $name found a fault (build-fuzz/fuzz-logs/$name.txt):"
            tail -n 60 "build-fuzz/fuzz-logs/$name.txt"
        done
        echo "Fuzzing failed:" $failed >&2
        return 1
    fi
    echo "Fuzzing: no findings in $(echo "$targets" | wc -w) targets"
}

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
    run_tests
    # The standing match-throughput figures (printed, never a pass mark).
    if [ -x build-test/bench/bench_MatchBench ]; then build-test/bench/bench_MatchBench; fi
    fuzz
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
