#!/usr/bin/env bash
# One-step set-up on a fresh Debian 12 machine.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build once with clang, ASan and UBSan (the
#                     tests, the benchmarks and the fuzz targets share the libraries),
#                     run every test, then fuzz each target from its corpus
# Safe to run again: packages already present are not touched, builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config python3 libsdl2-dev liblua5.1-0-dev libepoxy-dev
          libgl1-mesa-dri libegl1 libegl-mesa0 libgtest-dev libbenchmark-dev
          libfreetype-dev fonts-dejavu-core libgtk-3-dev xvfb xauth
          libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
          libx11-dev libxtst-dev
          clang llvm libclang-rt-dev lld)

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

# Each step's wall time, printed at the end of the log whatever the outcome,
# after the tests' summary.
STEP_TIMES=()
step() {
    local name="$1" start=$SECONDS rc=0
    shift
    echo "==== ${name}"
    "$@" || rc=$?
    STEP_TIMES+=("$(printf '%-12s %4d min %02d s%s' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)) \
        "$([ "$rc" -eq 0 ] || echo "  (failed)")")")
    return "$rc"
}
print_steps() {
    # The summary never changes the run's exit status.
    set +e
    [ -f build-test/ctest.log ] && test_summary build-test/ctest.log build-test/ctest-rerun.log
    [ ${#STEP_TIMES[@]} -eq 0 ] && return 0
    echo "==== Wall time per step"
    printf '  %s\n' "${STEP_TIMES[@]}"
    printf '  %-12s %4d min %02d s\n' total $((SECONDS / 60)) $((SECONDS % 60))
}

# Every ctest test. A test that fails is run once more: the system's GL and
# sound stacks under the sanitizers can fail a run on a loaded machine, and
# one such run must not hide the state of the rest. At the end of the log
# (print_steps) come the ten slowest tests, the tests that passed only on
# their second run (flaky), those that failed both, and the output of every
# failed run.
run_tests() {
    local dir=build-test log=build-test/ctest.log relog=build-test/ctest-rerun.log rc=0
    seed_test_costs "$dir/Testing/Temporary/CTestCostData.txt"
    (cd "$dir" && ctest --output-on-failure -j "$(jobs)") 2>&1 | tee "$log" || rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "Running the tests that failed once more"
        rc=0
        (cd "$dir" && ctest --output-on-failure --rerun-failed -j "$(jobs)") 2>&1 | tee "$relog" || rc=$?
    fi
    return "$rc"
}

# ctest starts the tests it knows to be long first, so that the cores finish
# together instead of one running a long test alone at the end. A new build
# tree has no timings yet: the known long ones are seeded from
# tests/long-tests.txt (name and seconds under the sanitizers). A tree that
# has run before keeps ctest's own record.
seed_test_costs() {
    local costs=$1
    [ -f "$costs" ] && return 0
    mkdir -p "$(dirname "$costs")"
    { awk '!/^#/ && NF == 2 { print $1, 1, $2 }' tests/long-tests.txt; echo "---"; } > "$costs"
}

# ctest's result lines: "<name> <seconds> <passed|failed>", one per run.
test_results() {
    [ -f "$1" ] || return 0
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*([^0-9]*) +([0-9.]+) sec.*/\1 \3 \2/p' "$1" |
        awk '{ print $1, $2, ($3 == "Passed" ? "passed" : "failed") }'
}

test_summary() {
    local log="$1" relog="$2"
    echo "==== Ten slowest tests"
    # awk, not head: nothing in the pipe may stop reading early (pipefail).
    test_results "$log" | sort -k2,2 -g -r | awk 'NR <= 10 { printf "  %8.2f s  %s\n", $2, $1 }'
    if [ -f "$relog" ]; then
        local flaky failed
        flaky=$(test_results "$relog" | awk '$3 == "passed" { print $1 }')
        failed=$(test_results "$relog" | awk '$3 == "failed" { print $1 }')
        if [ -n "$flaky" ]; then
            echo "==== Flaky: failed once, passed on the second run"
            printf '  %s\n' $flaky
        fi
        if [ -n "$failed" ]; then
            echo "==== Failed twice"
            printf '  %s\n' $failed
        fi
        echo "---- Output of the runs that failed (first run, then the second):"
        for f in "$log" "$relog"; do
            awk '/^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: / { show = ($0 ~ /\*\*\*/) }
                 /^ *Start +[0-9]+: / { show = 0 }
                 show' "$f" | tail -n 400
        done
    fi
}

sanitizer_env() {
    # intercept_tls_get_addr=0: the leak check's tracking of dynamic TLS
    # blocks goes wrong on the software GL driver's many threads (the check
    # then reads a stale block and ends the test with a crash of its own).
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    # No display and no sound card needed: SDL runs offscreen and silent.
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
}

# The one CI build: clang with ASan and UBSan; every library carries the
# fuzzer's coverage hooks, so the test programs (their own main) and the
# libFuzzer programs link the same objects. Line tables only and -O1: the
# sanitizers' reports keep file and line, the compile stays cheap.
configure_test() {
    local cheap="-O1 -g1 -DNDEBUG" link=()
    if command -v ld.lld >/dev/null 2>&1; then
        link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
              -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
    fi
    CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$cheap" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$cheap" \
        "${link[@]}" -DTW_SANITIZE=ON -DTW_FUZZ=ON
}

fuzz_targets() { (cd tests/fuzz && ls *Fuzz.cpp | sed 's/\.cpp$//'); }

build_fuzz() {
    # shellcheck disable=SC2046
    cmake --build build-test -j "$(jobs)" --target $(fuzz_targets | sed 's/^/libfuzzer_/')
}

# Fuzzing: every tests/fuzz/<Name>Fuzz.cpp is libfuzzer_<Name>Fuzz in
# build-test. Each runs from its seeds in tests/fuzz/corpus/<Name>Fuzz/, as
# many at once as there are cores, for TW_FUZZ_SECONDS each; by default the
# time is shared so the whole step takes about two and a half minutes
# whatever the number of targets and cores (at least 5 s each). New inputs
# go to build-test/fuzz-corpus/, findings to build-test/fuzz-findings/. Any
# finding fails the step.
fuzz() {
    local targets count seconds
    targets=$(fuzz_targets)
    count=$(echo "$targets" | wc -w)
    seconds=$((150 * $(jobs) / count))
    [ "$seconds" -lt 5 ] && seconds=5
    seconds="${TW_FUZZ_SECONDS:-$seconds}"
    rm -rf build-test/fuzz-findings build-test/fuzz-logs
    mkdir -p build-test/fuzz-findings build-test/fuzz-logs
    export TW_FUZZ_SECONDS="$seconds"
    echo "Fuzzing ${count} targets for ${seconds} s each, $(jobs) at once"
    # One job per target; a job prints its name when it fails.
    local failed
    failed=$(echo "$targets" | xargs -P "$(jobs)" -I{} sh -c '
        name="$1"
        mkdir -p "build-test/fuzz-corpus/$name"
        if ! "build-test/tests/libfuzzer_$name" -max_total_time="$TW_FUZZ_SECONDS" -rss_limit_mb=2048 \
                -timeout=60 -print_final_stats=1 -artifact_prefix="build-test/fuzz-findings/$name-" \
                "build-test/fuzz-corpus/$name" "tests/fuzz/corpus/$name" \
                > "build-test/fuzz-logs/$name.txt" 2>&1; then
            echo "$name"
        fi' sh {})
    if [ -n "$failed" ]; then
        for name in $failed; do
            echo "---- $name found a fault (build-test/fuzz-logs/$name.txt):"
            tail -n 60 "build-test/fuzz-logs/$name.txt"
        done
        echo "Fuzzing failed:" $failed >&2
        return 1
    fi
    echo "Fuzzing: no findings in ${count} targets"
}

# The standing match-throughput figures (printed, never a pass mark).
bench() {
    if [ -x build-test/bench/bench_MatchBench ]; then build-test/bench/bench_MatchBench; fi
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
    rm -f build-test/ctest.log build-test/ctest-rerun.log
    trap print_steps EXIT
    step apt install_missing
    step configure configure_test
    step build cmake --build build-test -j "$(jobs)"
    # Built with the rest above; this only checks that every target is there.
    step "fuzz build" build_fuzz
    sanitizer_env
    # A failed test fails the run, after the benchmark and the fuzzing have
    # had their say.
    rc=0
    step tests run_tests || rc=$?
    step benchmark bench
    step "fuzz run" fuzz || rc=$?
    exit "$rc"
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
