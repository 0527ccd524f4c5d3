#!/usr/bin/env bash
# Installs the packages, builds Portalyx, makes a demo shop in ./demo/<TIPO>
# and starts Portalyx on it.
#
#   scripts/run-demo.sh [--tipo KMO] [--postgres] [--reemplazar]
#
# --tipo        program type of the demo shop (default PELUQUERIA)
# --postgres    the shop database in a throwaway PostgreSQL cluster of the demo
#               folder instead of a SQLite file
# --reemplazar  make the demo shop anew
#
# With a desktop session (DISPLAY or WAYLAND_DISPLAY set) the program's window
# appears. Without one the program runs under Xvfb for a few seconds and a
# screenshot of its first window is saved in the demo folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tipo=PELUQUERIA postgres=0 replace=0
while [ $# -gt 0 ]; do
    case "$1" in
    --tipo) tipo=${2^^}; shift 2 ;;
    --postgres) postgres=1; shift ;;
    --reemplazar) replace=1; shift ;;
    *) echo "Opción desconocida: $1" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh
scripts/build.sh "portalyx-$tipo" portalyx-demoshop portalyx-standin portalyx-captura

demo=$root/demo/$tipo
[ "$postgres" = 1 ] && demo=$root/demo/$tipo-postgres
if [ "$replace" = 1 ]; then
    [ -f "$demo/pg/data/PG_VERSION" ] && .ci/postgres.sh stop "$demo/pg" || true
    rm -rf "$demo"
fi

shop_args=("$demo" --tipo "$tipo")
if [ "$postgres" = 1 ]; then
    # The demo's own cluster; the password only travels in the environment.
    port=${PORTALYX_DEMO_PGPORT:-55499}
    export PORTALYX_TEST_PGPASSWORD=portalyx PGPASSWORD=portalyx
    mkdir -p "$demo/pg" && chmod 755 "$demo" "$demo/pg"
    .ci/postgres.sh start "$demo/pg" "$port"
    if ! psql -h 127.0.0.1 -p "$port" -U postgres -Atc "select 1 from pg_database where datname='tienda'" | grep -q 1; then
        psql -h 127.0.0.1 -p "$port" -U postgres -qc "create database tienda"
        fresh=1
    fi
    shop_args+=(--postgres "127.0.0.1:$port/tienda" --usuario postgres)
fi

if [ ! -f "$demo/odbc/odbc.ini" ] || [ "${fresh:-0}" = 1 ]; then
    build/tools/demoshop/portalyx-demoshop "${shop_args[@]}" --reemplazar
fi

# The program folder is the folder of the executable: install it there, with
# the help pages and the stand-in module that plays every program the menu starts.
scripts/programa-demo.sh "$demo" "$tipo" "$root/build"

export ODBCSYSINI=$demo/odbc ODBCINI=$demo/odbc/user-odbc.ini
export PORTALYX_REGIONAL_SETTINGS=$demo/regional.ini
cd "$demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./portalyx
fi

# No desktop: run under Xvfb and keep a screenshot.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb ./portalyx &
app=$!
sleep 5
DISPLAY=$display "$root/build/tools/screenshot/portalyx-captura" "$demo/captura.png"
echo "No hay escritorio: Portalyx se ha ejecutado en una pantalla virtual."
echo "Captura de la primera ventana: $demo/captura.png"
