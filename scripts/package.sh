#!/usr/bin/env bash
# Makes the Debian package portalyx_<version>_<arch>.deb and prints its path.
#
#   scripts/package.sh              builds the program in ./build (scripts/build.sh)
#   scripts/package.sh <folder>     uses that configured build folder instead
#                                   (the program is brought up to date there)
#
# Only the program is built and packaged: tests and tools stay out.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 1 ]; then
    echo "uso: $0 [carpeta-de-compilación]" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    scripts/build.sh portalyx-programas >&2
    build=build
else
    build=$1
    if [ ! -f "$build/CPackConfig.cmake" ]; then
        echo "$0: $build no es una carpeta de compilación configurada de Portalyx" >&2
        exit 1
    fi
    cmake --build "$build" --target portalyx-programas >&2
fi
build=$(cd "$build" && pwd)

rm -f "$build"/paquete/portalyx_*.deb
(cd "$build" && cpack -G DEB >&2)

debs=("$build"/paquete/portalyx_*.deb)
if [ ! -f "${debs[0]}" ]; then
    echo "$0: cpack no ha generado el paquete" >&2
    exit 1
fi
echo "${debs[0]}"
