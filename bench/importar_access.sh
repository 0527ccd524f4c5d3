#!/usr/bin/env bash
# Speed of portalyx --importar-access beside its baseline, in one run:
#
#   bench/importar_access.sh [--veces N] [--archivo FILE] [--trabajo DIR]
#
#   --veces N      imports of the file by each method                  (250)
#   --archivo F    the Access file                     (../shared/access/nwind.mdb)
#   --trabajo DIR  work folder                            (build/bench-importacion)
#
# mdbtools' writer cannot grow a file (it only fills free space in existing
# pages), so no file of a million rows can be made with it; the largest real
# file here is imported N times instead (250 x Northwind's 4032 rows = about a
# million rows per method). Methods, taking turns so that the machine's other
# work falls on all alike:
#   programa sqlite      portalyx --importar-access into a new SQLite file
#   programa postgresql  portalyx --importar-access --reemplazar into a database
#   base sqlite          mdb-export of every table loaded with sqlite3's .import
#   base postgresql      mdb-schema's tables, then mdb-export loaded with psql \copy
# The program also creates the primary keys and indexes and checks every
# table's row count; the baseline loads the rows only (binary data stripped
# for PostgreSQL, which reads no hexadecimal bytea from CSV).
# PostgreSQL: the server the PORTALYX_TEST_PG* variables name, or a throwaway
# cluster of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

veces=250
archivo=$root/../shared/access/nwind.mdb
trabajo=$root/build/bench-importacion
while [ $# -gt 0 ]; do
    case $1 in
    --veces) veces=$2; shift 2 ;;
    --archivo) archivo=$2; shift 2 ;;
    --trabajo) trabajo=$2; shift 2 ;;
    *) sed -n '2,24p' "$0" >&2; exit 2 ;;
    esac
done
archivo=$(realpath "$archivo")

for herramienta in mdb-export mdb-schema mdb-tables mdb-count psql sqlite3 cmake ninja; do
    if ! command -v "$herramienta" >/dev/null; then
        echo "falta $herramienta: instálelo con scripts/install-deps.sh" >&2
        exit 1
    fi
done

if [ ! -f build/CMakeCache.txt ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build build --target portalyx -j"$(nproc)" | tail -n 1
programa=$root/build/app/portalyx

rm -rf "$trabajo"
mkdir -p "$trabajo"
trabajo=$(cd "$trabajo" && pwd)

limpiar() { [ -n "${pgdir:-}" ] && bash "$root/.ci/postgres.sh" stop "$pgdir" || true; }
trap limpiar EXIT
if [ -z "${PORTALYX_TEST_PGHOST:-}" ]; then
    pgdir=$trabajo/pg
    chmod 755 "$trabajo"
    puerto=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55612)
    bash "$root/.ci/postgres.sh" start "$pgdir" "$puerto"
    export PORTALYX_TEST_PGHOST=127.0.0.1 PORTALYX_TEST_PGPORT=$puerto PORTALYX_TEST_PGUSER=postgres
    export PORTALYX_TEST_PGPASSWORD=${PORTALYX_TEST_PGPASSWORD:-portalyx}
fi
export PGHOST=$PORTALYX_TEST_PGHOST PGPORT=${PORTALYX_TEST_PGPORT:-5432} PGUSER=${PORTALYX_TEST_PGUSER:-postgres}
export PGPASSWORD=${PORTALYX_TEST_PGPASSWORD:-} PGOPTIONS="-c client_min_messages=warning"
for base in portalyx_bench_importacion portalyx_bench_base; do
    psql -q -d postgres -c "drop database if exists $base" -c "create database $base" >/dev/null
done

# A workstation per target: its data source "Quorvex" names the database.
puesto() { # folder, odbc.ini lines...
    local carpeta=$1
    shift
    mkdir -p "$carpeta/odbc"
    printf '%s\n' "[Quorvex]" "$@" >"$carpeta/odbc/odbc.ini"
    : >"$carpeta/odbc/odbcinst.ini"
}
puesto "$trabajo/sqlite" "Driver = SQLite3" "DBQ = $trabajo/sqlite/PELUQUERIA.db"
puesto "$trabajo/postgresql" "Driver = PostgreSQL" "Servername = $PGHOST" "Port = $PGPORT" \
    "Database = portalyx_bench_importacion" "Username = $PGUSER" "Password = $PGPASSWORD"

mapfile -t tablas < <(mdb-tables -1 "$archivo")
filas=0
for t in "${tablas[@]}"; do filas=$((filas + $(mdb-count "$archivo" "$t"))); done
fecha='%Y-%m-%d %H:%M:%S'

programa_en() { # sqlite|postgresql
    local carpeta=$trabajo/$1
    rm -f "$carpeta"/PELUQUERIA*.db*
    ODBCSYSINI=$carpeta/odbc ODBCINI=$carpeta/odbc/user-odbc.ini DISPLAY= \
        "$programa" --importar-access "$archivo" --reemplazar >/dev/null
}
base_sqlite() {
    local db=$trabajo/base.db
    rm -f "$db"
    for t in "${tablas[@]}"; do
        echo ".import --csv '|mdb-export -D \"$fecha\" -T \"$fecha\" -b hex \"$archivo\" \"$t\"' \"$t\""
    done | sqlite3 "$db"
}
base_postgresql() {
    psql -q -d portalyx_bench_base -c "drop schema public cascade" -c "create schema public" >/dev/null
    mdb-schema --no-indexes --no-relations --no-not-null "$archivo" postgres |
        psql -q -v ON_ERROR_STOP=1 -d portalyx_bench_base >/dev/null
    for t in "${tablas[@]}"; do
        local nombre=${t,,}
        echo "\\copy \"$nombre\" from program 'mdb-export -D \"$fecha\" -T \"$fecha\" -b strip \"$archivo\" \"$t\"' with (format csv, header)"
    done | psql -q -v ON_ERROR_STOP=1 -d portalyx_bench_base >/dev/null
}

declare -A total=([programa_sqlite]=0 [programa_postgresql]=0 [base_sqlite]=0 [base_postgresql]=0)
medir() { # name, command...
    local nombre=$1 inicio fin
    shift
    inicio=$(date +%s%N)
    "$@"
    fin=$(date +%s%N)
    total[$nombre]=$((total[$nombre] + fin - inicio))
}
echo "Importando $archivo ($filas filas) $veces veces con cada método..."
for _ in $(seq "$veces"); do
    medir programa_sqlite programa_en sqlite
    medir base_sqlite base_sqlite
    medir programa_postgresql programa_en postgresql
    medir base_postgresql base_postgresql
done

por_segundo() { awk -v f="$filas" -v v="$veces" -v ns="$1" 'BEGIN { printf "%.0f", f * v / (ns / 1e9) }'; }
echo
printf '%-12s %16s %16s %8s\n' "destino" "programa filas/s" "base filas/s" "razón"
for destino in sqlite postgresql; do
    p=$(por_segundo "${total[programa_$destino]}")
    b=$(por_segundo "${total[base_$destino]}")
    printf '%-12s %16s %16s %8s\n' "$destino" "$p" "$b" "$(awk -v a="$p" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
done
echo "($((filas * veces)) filas por método; razón > 1: el programa es más rápido)"
