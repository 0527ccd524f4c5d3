#!/usr/bin/env bash
# Takes the README's screenshots of the login and the menus under a private
# Xvfb screen, each over its own demo shop, into docs/capturas/.
#   scripts/capturas.sh [<build folder>]     default: ./build (built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
if [ ! -x "$build/tools/demoshop/portalyx-demoshop" ]; then
    scripts/install-deps.sh
    scripts/build.sh portalyx-PELUQUERIA portalyx-CLINICAS portalyx-SUPERMERCADO portalyx-KMO \
        portalyx-demoshop portalyx-standin portalyx-captura
fi
build=$(cd "$build" && pwd)
out=$root/docs/capturas
mkdir -p "$out"
work=$(mktemp -d /tmp/portalyx-capturas.XXXXXX)
display=:$((190 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# An earlier program's data source "Bratlon" of the same trade, and a table
# still to migrate: the menu offers the migration.
con_migracion() {
    local demo=$1 bratlon=$1/bratlon.db
    sqlite3 "$bratlon" "create table opciones (tipo_programa text); insert into opciones values ('PELUQUERIA');
        create table Productos (c int); create table Servicios (c int); create table Clientes (c int);
        create table FormaPago (c int); create table Seccion (c int); create table Empleados (c int);
        create table caja (c int); insert into Productos values (1), (2), (3), (4);
        insert into Clientes values (1), (2), (3); insert into Empleados values (1), (2);"
    printf '\n[Bratlon]\nDriver=SQLite3\nDatabase=%s\n' "$bratlon" >>"$demo/odbc/odbc.ini"
    sqlite3 "$demo/PELUQUERIA.db" "insert into migraciontablas (tabla, estado) values ('Productos', 0)"
}

# The KMO menu's "Niveles de Acceso" (change of employee) opens frmContraseñaKMO;
# the screen is 1024x768 and the menu fills it, so the entry's place is fixed.
cambiar_empleado_kmo() {
    DISPLAY=$display xdotool mousemove 868 266 click 1
    sleep 4
}

# A touch terminal: the installation settings ask for the login's pad, which
# appears once the first employee's tile (top left of the panel) is picked.
terminal_tactil() {
    printf '[Puesto]\nTeclado=tactil\n' >"$1/quorvex.ini"
}
# An outside copy folder that is not mounted: the menu's notice line.
copia_externa_sin_montar() {
    printf '[Copias]\nCarpetaExterna=/media/portalyx-copias-sin-montar\n' >"$1/quorvex.ini"
}
elegir_primer_empleado() {
    DISPLAY=$display xdotool mousemove 410 180 click 1
    sleep 2
}

# captura <nombre> <tipo> <pide contraseña: -1 | 0> [preparación] [acción antes de la captura]
captura() {
    local nombre=$1 tipo=$2 pide=$3 preparar=${4:-} accion=${5:-}
    local demo=$work/$nombre
    "$build/tools/demoshop/portalyx-demoshop" "$demo" --tipo "$tipo" >/dev/null
    cp "$build/app/portalyx-$tipo" "$demo/portalyx"
    PORTALYX_STANDIN=$build/tools/standin/portalyx-standin "$build/tools/standin/install-modules.sh" "$demo" >/dev/null
    # The updater's stand-in window would cover the menu.
    rm -f "$demo/modInstalaVersion.exe"
    sqlite3 "$demo/$tipo.db" "update opciones set pedircontraseña = $pide"
    [ -z "$preparar" ] || "$preparar" "$demo"
    (
        cd "$demo"
        export ODBCSYSINI=$demo/odbc ODBCINI=$demo/odbc/user-odbc.ini
        export PORTALYX_REGIONAL_SETTINGS=$demo/regional.ini DISPLAY=$display QT_QPA_PLATFORM=xcb
        ./portalyx >/dev/null 2>&1 &
        app=$!
        sleep 7
        [ -z "$accion" ] || "$accion"
        "$build/tools/screenshot/portalyx-captura" "$out/$nombre.png"
        kill $app 2>/dev/null || true
        wait $app 2>/dev/null || true
    )
    echo "$out/$nombre.png"
}

captura login-peluqueria PELUQUERIA -1
captura login-kmo KMO -1
captura menu-peluqueria PELUQUERIA 0
captura menu-clinicas CLINICAS 0
captura menu-supermercado SUPERMERCADO 0
captura menu-kmo KMO 0
captura menu-migracion PELUQUERIA 0 con_migracion
captura login-kmo-cambio KMO 0 "" cambiar_empleado_kmo
captura login-tactil PELUQUERIA -1 terminal_tactil elegir_primer_empleado
captura menu-aviso-copia SUPERMERCADO 0 copia_externa_sin_montar
