#!/usr/bin/env bash
# Checks the Debian package on this machine: makes it from a built folder,
# installs it with apt-get, runs the installed program's command line
# (--version, and --check on a demo shop) and removes the package again.
#
#   packaging/check-package.sh [<build folder>]     default: ./build, already built
#
# Needs root or sudo. A portalyx package that is already installed is left
# alone and nothing is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"

fail() { echo "Paquete: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' portalyx 2>/dev/null | grep -q "install ok installed"; then
    echo "Paquete: portalyx ya está instalado en esta máquina; no se comprueba el paquete." >&2
    exit 0
fi

deb=$(scripts/package.sh "$build")
version=$(dpkg-deb -f "$deb" Version)
# The program type is the stamped product name; a leading "_" means every "_" goes.
tipo=$(sed -n 's/^PORTALYX_PRODUCT_NAME:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $tipo == _* ]] && tipo=${tipo//_/}

# apt reads the package as its own unprivileged user: give it a readable copy.
work=$(mktemp -d /tmp/portalyx-paquete.XXXXXX)
chmod 755 "$work"
cp "$deb" "$work/"
trap '$SUDO apt-get remove -y -qq portalyx >/dev/null || true; rm -rf "$work"' EXIT
$SUDO env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "$work/$(basename "$deb")" >/dev/null

salida=$(/opt/portalyx/portalyx --version)
echo "$salida"
[[ $salida == *"$tipo"* && $salida == *"$version"* ]] \
    || fail "--version no muestra el tipo $tipo y la versión $version"

# The command on the PATH is the link to the program folder's executable.
[ "$(readlink -f "$(command -v portalyx)")" = /opt/portalyx/portalyx ] \
    || fail "la orden portalyx no lleva a /opt/portalyx/portalyx"

# The installed program's check of a demo shop: its data source, the database
# opening, and the upgrade steps (probes only).
demoshop=$build/tools/demoshop/portalyx-demoshop
[ -x "$demoshop" ] || cmake --build "$build" --target portalyx-demoshop >&2
"$demoshop" "$work/tienda" --tipo "$tipo" >/dev/null
ODBCSYSINI=$work/tienda/odbc ODBCINI=$work/tienda/odbc/user-odbc.ini \
    PORTALYX_REGIONAL_SETTINGS=$work/tienda/regional.ini \
    timeout 120 portalyx --check || fail "portalyx --check ha fallado en la tienda de demostración"
echo "Paquete comprobado: $(basename "$deb")"
