#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over every source file of
# src/ and app/, from the compile commands of ./build (scripts/build.sh writes
# them). Fails on any finding, and prints it.
set -euo pipefail
cd "$(dirname "$0")/.."
RUN=$(command -v run-clang-tidy-14 || true)
if [ -z "$RUN" ] || ! command -v clang-tidy-14 >/dev/null; then
    echo "clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
if [ ! -f build/compile_commands.json ]; then
    echo "build/compile_commands.json is missing: run scripts/build.sh first" >&2
    exit 1
fi
# gcc's warning options that clang does not know are not findings.
"$RUN" -quiet -p build -j"$(nproc)" -clang-tidy-binary "$(command -v clang-tidy-14)" \
    -extra-arg=-Wno-unknown-warning-option "^$(pwd)/(src|app)/.*\.cpp$" >build/clang-tidy.log 2>&1 || {
    grep -v '^[0-9]* warnings\? generated\.$' build/clang-tidy.log >&2
    echo "clang-tidy: findings above (checks in .clang-tidy)" >&2
    exit 1
}
echo "clang-tidy: no findings in src/ and app/"
