#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says
# (clang-format 14, as Debian 12 has it). Prints what clang-format would change.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
    echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$FORMAT" --dry-run -Werror
echo "Formatting: every C++ file as .clang-format says"
