#!/usr/bin/env bash
# Configures and builds Portalyx into ./build (release with debug info).
#   scripts/build.sh              everything, tests included
#   scripts/build.sh <target...>  only those targets
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build -j"$(nproc)" --target "$@"
else
    cmake --build build -j"$(nproc)"
fi
