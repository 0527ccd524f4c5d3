#!/usr/bin/env bash
# scripts/programa-demo.sh fills a demo folder with what the program needs at
# run time: the executable, the help pages the menu's "Ayuda" opens, and the
# suite modules.
#   programa-demo.sh <source folder> <build folder>
set -euo pipefail
src=$1 build=$2
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT

"$src/scripts/programa-demo.sh" "$demo" PELUQUERIA "$build"

fallo() { echo "FALLO: $*" >&2; exit 1; }
[ -x "$demo/portalyx" ] || fallo "no portalyx executable"
for pagina in "$src"/ayudas/*; do
    nombre=$(basename "$pagina")
    cmp -s "$pagina" "$demo/ayudas/$nombre" || fallo "help page ayudas/$nombre missing or different"
done
[ -x "$demo/modInventario.exe" ] || fallo "no stand-in module modInventario.exe"
# A second run over the same folder replaces what is there.
"$src/scripts/programa-demo.sh" "$demo" PELUQUERIA "$build"
[ -f "$demo/ayudas/a_principal.html" ] || fallo "help pages gone after a second run"
echo "ok"
