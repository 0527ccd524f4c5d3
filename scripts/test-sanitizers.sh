#!/usr/bin/env bash
# Builds Portalyx with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan (clang), runs the test suites there and then each fuzz target
# for a bounded time. Any sanitizer report, failed test or fuzzer finding
# makes it fail. Called by scripts/test.sh after the normal run.
#
#   PORTALYX_FUZZ_SECONDS   seconds each fuzz target runs (default 30; 0 skips fuzzing)
#
# PostgreSQL: the server the PORTALYX_TEST_PG* variables name, or a throwaway
# cluster started here as scripts/test.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-asan
fuzz_seconds=${PORTALYX_FUZZ_SECONDS:-30}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Only the program types the tests start (tests/e2e, tests/puestos, tests/startup).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DPORTALYX_SANITIZE=ON "-DPORTALYX_EXTRA_PROGRAM_TYPES=PELUQUERIA;KMO" >/dev/null
cmake --build "$build" -j"$(nproc)"

. scripts/postgres-pruebas.sh

# Reports go to files, one per process (the programs the tests start included),
# so that none is lost in a test's captured output and none changes what a
# test reads from a program's standard error.
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/report:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="log_path=$reports/report:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
# Without a session bus, Qt's D-Bus thread starts the bus on its own (libdbus
# forks to run dbus-launch). AddressSanitizer's allocator is not safe across a
# fork made while another thread allocates (the program reads its fonts on a
# second thread at that moment): the child then hangs before its exec, and so
# does the program waiting on it. A bus address that does not exist makes
# libdbus give up at once instead; a desktop session always has a bus.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/portalyx-sin-bus}
# Two rounds of the several-workstations suite are enough here: the normal run does twenty.
export PORTALYX_PUESTOS_RONDAS=${PORTALYX_PUESTOS_RONDAS:-2}

status=0
ctest --test-dir "$build" --output-on-failure -j2 || status=1

if compgen -G "$reports/report.*" >/dev/null; then
    for f in "$reports"/report.*; do
        echo "=== $f"
        cat "$f"
    done
    echo "Informes de los sanitizadores: $(ls "$reports" | wc -l) (en $reports)" >&2
    status=1
fi

# Fuzzing: each target starts from a copy of its seed corpus; what it finds
# is written to build-asan/fuzz/<target>/ (crash-*, leak-*, ...). They run
# side by side.
if [ "$fuzz_seconds" -gt 0 ]; then
    unset ASAN_OPTIONS UBSAN_OPTIONS
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    targets=(fuzz_jettranslator fuzz_fieldlist fuzz_accessfile)
    pids=()
    for target in "${targets[@]}"; do
        work=$build/fuzz/$target
        rm -rf "$work"
        mkdir -p "$work/corpus"
        cp "tests/fuzz/corpus/$target"/* "$work/corpus/"
        echo "== $target: ${fuzz_seconds} s"
        "$build/tests/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" >"$work/log" 2>&1 &
        pids+=($!)
    done
    for i in "${!targets[@]}"; do
        target=${targets[$i]}
        work=$build/fuzz/$target
        if ! wait "${pids[$i]}"; then
            tail -n 60 "$work/log"
            echo "$target encontró un fallo (en $work)" >&2
            status=1
        else
            echo "== $target"
            grep -E "^(Done|stat::number_of_executed_units)" "$work/log" || true
        fi
    done
fi
exit $status
