#!/usr/bin/env bash
# Puts a built Portalyx into a demo shop's folder, which is also its program
# folder: the executable, the Access import's helper beside it, the help
# pages it opens from "ayudas", and the stand-in suite module under every
# module name.
#
#   scripts/programa-demo.sh <carpeta> <TIPO> [<carpeta de compilación>]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "uso: $0 <carpeta> <TIPO> [<carpeta de compilación>]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$1 tipo=$2 build=${3:-$root/build}

mkdir -p "$demo"
cp -f "$build/app/portalyx-$tipo" "$demo/portalyx"
cp -f "$build/app/portalyx-importar-access" "$demo/portalyx-importar-access"
rm -rf "$demo/ayudas"
cp -R "$root/ayudas" "$demo/ayudas"
"$build/tools/standin/install-modules.sh" "$demo" >/dev/null
