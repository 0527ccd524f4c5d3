#!/usr/bin/env bash
# Portalyx's benchmarks, in one command, from a clean checkout:
#
#   bench/run.sh [--rapido] [--productos N] [--facturas N] [--runs N] [--reposo S] [--cambios N]
#                [--clics N] [--trabajo DIR] [--solo PARTES]
#
#   --rapido       a quick pass (a minute or two): small shops, few runs, no
#                  callgrind; the options after it still apply. Its figures
#                  only show a slowdown early: compare them with each other,
#                  never with the full run's
#   --productos N  products of the demo shops                    (100000)
#   --facturas N   invoice lines of the demo shops               (1000000)
#   --runs N       launches and upgrades timed per figure        (10)
#   --reposo S     seconds of idle menu whose CPU time is taken  (60)
#   --cambios N    strip swaps before the last memory reading    (1000)
#   --clics N      menu clicks timed                             (10)
#   --trabajo DIR  work folder; the demo shops are kept there and reused (build/bench-work)
#   --solo PARTES  only these parts, separated by commas: actualizacion,arranque,frio,primera,reposo,clic
#                  (frio: the morning's cold start, page cache dropped before each run, as root;
#                  primera: the first start of a workstation, icon cache empty, against a later one)
#
# Builds what it needs into build/, makes a demo shop on SQLite and one on
# PostgreSQL (a throwaway cluster of its own unless PORTALYX_TEST_PGHOST names a
# server), starts a private Xvfb, and prints every figure beside its baseline
# and the ratio between them. The packages it needs are installed by
# scripts/install-deps.sh; it installs nothing itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

productos=100000 facturas=1000000 runs=10 reposo=60 cambios=1000 clics=10
solo=actualizacion,arranque,frio,primera,reposo,clic
trabajo=$root/build/bench-work
rapido=0 rondas=10 espera_clic=5
while [ $# -gt 0 ]; do
    case $1 in
    # One strip cycle of idle time (11.4 s); the small shop's copy of the day
    # is done within two seconds of the start.
    --rapido) rapido=1 productos=1000 facturas=10000 runs=3 reposo=11.4 cambios=20 clics=3 rondas=3 espera_clic=2
        shift ;;
    --productos) productos=$2; shift 2 ;;
    --facturas) facturas=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --reposo) reposo=$2; shift 2 ;;
    --cambios) cambios=$2; shift 2 ;;
    --clics) clics=$2; shift 2 ;;
    --trabajo) trabajo=$2; shift 2 ;;
    --solo) solo=$2; shift 2 ;;
    *) sed -n '2,24p' "$0" >&2; exit 2 ;;
    esac
done

for herramienta in hyperfine /usr/bin/time Xvfb psql sqlite3 cmake ninja; do
    if ! command -v "$herramienta" >/dev/null; then
        echo "falta $herramienta: instálelo con scripts/install-deps.sh" >&2
        exit 1
    fi
done

# --- build -------------------------------------------------------------------
if [ ! -f build/CMakeCache.txt ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build build --target bench -j"$(nproc)" | tail -n 1
bin=$root/build
programa=$bin/app/portalyx
minima=$bin/bench/bench_ventana_minima
plugins=$bin/bench/plugins

mkdir -p "$trabajo"
trabajo=$(cd "$trabajo" && pwd)
resultados=$trabajo/resultados.txt
: >"$resultados"

# --- PostgreSQL and Xvfb ------------------------------------------------------
limpiar() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${pgdir:-}" ] && bash "$root/.ci/postgres.sh" stop "$pgdir" || true
}
trap limpiar EXIT
if [ -z "${PORTALYX_TEST_PGHOST:-}" ]; then
    pgdir=$trabajo/pg
    chmod 755 "$trabajo"
    puerto=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55611)
    bash "$root/.ci/postgres.sh" start "$pgdir" "$puerto"
    export PORTALYX_TEST_PGHOST=127.0.0.1 PORTALYX_TEST_PGPORT=$puerto PORTALYX_TEST_PGUSER=postgres
    export PORTALYX_TEST_PGPASSWORD=${PORTALYX_TEST_PGPASSWORD:-portalyx}
fi
export PGHOST=$PORTALYX_TEST_PGHOST PGPORT=${PORTALYX_TEST_PGPORT:-5432} PGUSER=${PORTALYX_TEST_PGUSER:-postgres}
export PGPASSWORD=${PORTALYX_TEST_PGPASSWORD:-}

rm -f "$trabajo/xvfb.display"
# -noreset: a desktop's X server never resets, since the session always has
# clients. Without it Xvfb resets whenever its last client leaves, and the next
# start to connect waits for the reset (about 0.1 s here), which is nothing a
# workstation ever sees.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$trabajo/xvfb.display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$trabajo/xvfb.display" ] && break; sleep 0.1; done
pantalla=:$(cat "$trabajo/xvfb.display")

# --- demo shops ---------------------------------------------------------------
# One shop per backend, kept between runs (a million rows take a while to write).
pgbase=portalyx_bench_${productos}_${facturas}
tienda() { echo "$trabajo/tienda-$1-$productos-$facturas"; }
hacer_tienda() {
    local backend=$1 carpeta
    carpeta=$(tienda "$backend")
    # The PostgreSQL shop lives on the server: a server other than the one it
    # was made on (another cluster, a new work folder) needs it made again.
    if [ "$backend" = postgresql ] && [ -f "$carpeta/.hecha" ] \
        && ! psql -q -d "$pgbase" -c "select 1" >/dev/null 2>&1; then
        rm -f "$carpeta/.hecha"
    fi
    if [ ! -f "$carpeta/.hecha" ]; then
        rm -rf "$carpeta"
        echo "Creando la tienda de demostración ($backend, $productos productos, $facturas líneas de factura)..."
        local extra=()
        if [ "$backend" = postgresql ]; then
            psql -q -d postgres -c "drop database if exists $pgbase with (force)" -c "create database $pgbase"
            extra=(--postgres "$PGHOST:$PGPORT/$pgbase" --usuario "$PGUSER")
        fi
        "$bin/tools/demoshop/portalyx-demoshop" "$carpeta" --productos "$productos" --facturas "$facturas" \
            "${extra[@]}" >/dev/null
        touch "$carpeta/.hecha"
    fi
    # A shop kept from an earlier run names the server it was made on: the
    # cluster starts on a free port each time.
    if [ "$backend" = postgresql ]; then
        sed -i -e "s/^Servername=.*/Servername=$PGHOST/" -e "s/^Port=.*/Port=$PGPORT/" "$carpeta/odbc/odbc.ini"
    fi
    cp -f "$programa" "$carpeta/portalyx"
    ln -sfn "$bin/bench/bench_modulo_reloj" "$carpeta/modInformacion.exe"
}
# The first form: the login (the demo shop asks for a password) or the menu.
pedir_clave() {
    local backend=$1 valor=$2
    if [ "$backend" = sqlite ]; then
        sqlite3 "$(tienda sqlite)/PELUQUERIA.db" "update opciones set \"pedircontraseña\" = $valor"
    else
        psql -q -d "$pgbase" -c "update opciones set pedircontraseña = $valor"
    fi
}
# The program's environment: the shop's data sources, its own runtime folder
# (the single-instance lock), and the measuring probe.
entorno() {
    local carpeta=$1
    echo "ODBCSYSINI=$carpeta/odbc ODBCINI=$carpeta/odbc/user-odbc.ini" \
        "PORTALYX_REGIONAL_SETTINGS=$carpeta/regional.ini XDG_RUNTIME_DIR=$trabajo/runtime" \
        "QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=portalyx-bench-probe"
}
# Waits for the copies of the day that a cut start left running, clears them
# away and lets the disk write back what they left, so each start begins alike.
sin_copias() {
    # "pg_dum[p]" matches pg_dump's command line, never this one's.
    echo "while pgrep -f 'pg_dum[p] .*--file=$1/' >/dev/null; do sleep 0.1; done; find $1 -name '.*.tmp*' -delete; sync"
}
mkdir -p "$trabajo/runtime"
chmod 700 "$trabajo/runtime"
hacer_tienda sqlite
hacer_tienda postgresql

fila() { printf '%-58s %12s %12s %8s %s\n' "$@" | tee -a "$resultados"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

parte() { [[ ",$solo," == *",$1,"* ]]; }
# From hyperfine's CSV: the median wall time of a command (other programs share
# the machine, and a few runs wait behind them) and its mean processor time.
mediana_ms() { awk -F, -v n="$2" '$1 == n { printf "%.1f", $4 * 1000 }' "$1"; }
cpu_ms() { awk -F, -v n="$2" '$1 == n { printf "%.1f", ($5 + $6) * 1000 }' "$1"; }

# --- the up-to-date upgrade ---------------------------------------------------
if parte actualizacion; then
echo
# An up-to-date upgrade takes milliseconds: program and floor take turns, ten
# rounds of ten runs each (three with --rapido), so that the machine's other
# work falls on both alike.
echo "== Actualización de la estructura con la base de datos al día ($((rondas * 10)) ejecuciones de cada, mediana) ==" |
    tee -a "$resultados"
fila "medida" "programa" "suelo" "razón" "(objetivo)"
# The median of the time column of the per-run lines of the given files.
mediana_tiempos() { awk '$1 ~ /^[0-9]+$/ && NF == 5 { print $2 }' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'; }
for backend in sqlite postgresql; do
    registro=$trabajo/registro-$backend.txt
    if [ "$backend" = sqlite ]; then
        destino=(--sqlite "$(tienda sqlite)/PELUQUERIA.db")
        suelo=(--sqlite "$(tienda sqlite)/PELUQUERIA.db")
    else
        destino=(--pgdatabase "$pgbase")
        suelo=(--postgres)
    fi
    for ronda in $(seq "$rondas"); do
        "$bin/bench/bench_upgrade" "${destino[@]}" --runs 10 --registro "$registro" \
            >"$trabajo/upgrade-$backend-$ronda.txt"
        PGDATABASE=$pgbase "$bin/bench/bench_upgrade_floor" --registro "$registro" "${suelo[@]}" --runs 10 \
            >"$trabajo/floor-$backend-$ronda.txt"
    done
    p=$(grep '^RESULT' "$trabajo/upgrade-$backend-$rondas.txt")
    s=$(grep '^RESULT' "$trabajo/floor-$backend-$rondas.txt")
    tp=$(mediana_tiempos "$trabajo"/upgrade-"$backend"-*.txt)
    ts=$(mediana_tiempos "$trabajo"/floor-"$backend"-*.txt)
    campo() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
    fila "$backend: tiempo (ms)" "$tp" "$ts" "$(ratio "$tp" "$ts")" "(<= 2)"
    # The floor sends every statement that went to the database; the program's
    # count leaves out its own transaction and savepoint statements.
    fila "$backend: sentencias enviadas" "$(campo "$p" statements)" "$(campo "$s" statements)" "" \
        "(el suelo cuenta también BEGIN/COMMIT/SAVEPOINT)"
    fila "$backend: filas escritas" "$(campo "$p" rows)" "$(campo "$s" rows)" "" "(0 salvo atributos)"
    # Instructions per upgrade, which the machine's other work does not change:
    # callgrind counts a process with 1 and with 11 runs, the difference is 10 runs.
    if [ "$rapido" = 0 ] && command -v valgrind >/dev/null; then
        instrucciones() { # output name, program and arguments (without --runs)
            local nombre=$1 n total=()
            shift
            for n in 1 11; do
                PGDATABASE=$pgbase valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" --runs "$n" \
                    >/dev/null 2>"$trabajo/callgrind-$nombre-$n.txt"
                total+=("$(sed -n 's/.*Collected : //p' "$trabajo/callgrind-$nombre-$n.txt")")
            done
            echo $(((total[1] - total[0]) / 10))
        }
        ip=$(instrucciones "upgrade-$backend" "$bin/bench/bench_upgrade" "${destino[@]}")
        is=$(instrucciones "floor-$backend" "$bin/bench/bench_upgrade_floor" --registro "$registro" "${suelo[@]}")
        nota="(<= 2)"
        [ "$backend" = postgresql ] && nota="(solo el cliente; el servidor y la red no cuentan)"
        fila "$backend: instrucciones por actualización (callgrind)" "$ip" "$is" "$(ratio "$ip" "$is")" "$nota"
    fi
done
fi

# --- launch to the first window painted ---------------------------------------
if parte arranque; then
echo
echo "== Arranque hasta la primera ventana pintada (hyperfine, $runs ejecuciones, mediana en ms) ==" | tee -a "$resultados"
echo "   (base: ventana mínima + abrir la base; objetivo: razón <= 1.5; CPU: tiempo de procesador usuario + sistema)" |
    tee -a "$resultados"
fila "medida" "programa" "base" "razón" "(CPU programa / base = razón; ventana sola)"
for backend in sqlite postgresql; do
    carpeta=$(tienda "$backend")
    if [ "$backend" = sqlite ]; then abrir=(--sqlite "$carpeta/PELUQUERIA.db"); else abrir=(--postgres); fi
    for formulario in login menu; do
        if [ "$formulario" = login ]; then pedir_clave "$backend" -1; else pedir_clave "$backend" 0; fi
        for plataforma in offscreen xcb; do
            nombre=$backend-$formulario-$plataforma
            salida=$trabajo/primera-$nombre.txt
            : >"$salida"
            comun="env $(entorno "$carpeta") QT_QPA_PLATFORM=$plataforma DISPLAY=$pantalla PGDATABASE=$pgbase"
            comun="$comun PORTALYX_BENCH_MODO=primera PORTALYX_BENCH_SALIDA=$salida"
            # A start cut at its first window leaves its copy of the day half made (a pg_dump may
            # still be writing it): each run starts once that has ended and been cleared away.
            hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$trabajo/primera-$nombre.csv" \
                --prepare "$(sin_copias "$carpeta")" \
                -n programa "$comun $carpeta/portalyx" \
                -n base "$comun $minima ${abrir[*]}" \
                -n ventana "$comun $minima" >"$trabajo/primera-$nombre.log" 2>&1
            csv=$trabajo/primera-$nombre.csv
            p=$(mediana_ms "$csv" programa)
            b=$(mediana_ms "$csv" base)
            v=$(mediana_ms "$csv" ventana)
            cp_=$(cpu_ms "$csv" programa)
            cb=$(cpu_ms "$csv" base)
            ventanas=$(cut -d'|' -f2 "$salida" | sort | uniq -c | tr -s ' ' | paste -sd, -)
            fila "$backend $formulario $plataforma" "$p" "$b" "$(ratio "$p" "$b")" \
                "(CPU $cp_ / $cb = $(ratio "$cp_" "$cb"); ventana sola $v ms; vistas:$ventanas)"
        done
    done
done
fi

# --- the morning's cold start ------------------------------------------------
# The first start after the workstation is switched on reads every library from
# disk: the page cache is dropped before each run (as root), program against the
# minimal window with the database opened, offscreen.
if parte frio; then
echo
echo "== Arranque en frío, caché de páginas vaciada antes de cada ejecución (hyperfine, $runs ejecuciones, mediana en ms) ==" |
    tee -a "$resultados"
if [ "$(id -u)" != 0 ] || [ ! -w /proc/sys/vm/drop_caches ]; then
    echo "   (omitido: vaciar la caché de páginas exige root)" | tee -a "$resultados"
else
fila "medida" "programa" "base" "razón" "(objetivo: razón <= 1.3; CPU programa / base; ventana sola)"
for backend in sqlite postgresql; do
    carpeta=$(tienda "$backend")
    if [ "$backend" = sqlite ]; then abrir=(--sqlite "$carpeta/PELUQUERIA.db"); else abrir=(--postgres); fi
    for formulario in login menu; do
        if [ "$formulario" = login ]; then pedir_clave "$backend" -1; else pedir_clave "$backend" 0; fi
        nombre=$backend-$formulario
        salida=$trabajo/frio-$nombre.txt
        : >"$salida"
        comun="env $(entorno "$carpeta") QT_QPA_PLATFORM=offscreen DISPLAY=$pantalla PGDATABASE=$pgbase"
        comun="$comun PORTALYX_BENCH_MODO=primera PORTALYX_BENCH_SALIDA=$salida"
        hyperfine --style none --runs "$runs" --export-csv "$trabajo/frio-$nombre.csv" \
            --prepare "$(sin_copias "$carpeta"); echo 3 > /proc/sys/vm/drop_caches" \
            -n programa "$comun $carpeta/portalyx" \
            -n base "$comun $minima ${abrir[*]}" \
            -n ventana "$comun $minima" >"$trabajo/frio-$nombre.log" 2>&1
        csv=$trabajo/frio-$nombre.csv
        p=$(mediana_ms "$csv" programa)
        b=$(mediana_ms "$csv" base)
        cp_=$(cpu_ms "$csv" programa)
        cb=$(cpu_ms "$csv" base)
        fila "$backend $formulario offscreen (frío)" "$p" "$b" "$(ratio "$p" "$b")" \
            "(CPU $cp_ / $cb = $(ratio "$cp_" "$cb"); ventana sola $(mediana_ms "$csv" ventana) ms)"
    done
    pedir_clave "$backend" -1
done
fi
fi

# --- the first start of a workstation -----------------------------------------
# The theme icons are drawn once and kept in the user's cache folder: the first
# start of a workstation (that folder empty) against a later one, the menu on
# each shop. The program's own cache folder is used by both; the first start's
# preparation removes only the icons.
if parte primera; then
echo
echo "== Primer arranque del puesto (caché de iconos vacía) frente a uno posterior (hyperfine, $runs ejecuciones, mediana en ms) ==" |
    tee -a "$resultados"
fila "medida" "primero" "posterior" "razón" "(objetivo: razón <= 1.1; CPU primero / posterior)"
cache=$trabajo/cache
for backend in sqlite postgresql; do
    carpeta=$(tienda "$backend")
    pedir_clave "$backend" 0
    for plataforma in offscreen xcb; do
        nombre=$backend-$plataforma
        salida=$trabajo/primera-vez-$nombre.txt
        : >"$salida"
        comun="env $(entorno "$carpeta") XDG_CACHE_HOME=$cache QT_QPA_PLATFORM=$plataforma DISPLAY=$pantalla"
        comun="$comun PGDATABASE=$pgbase PORTALYX_BENCH_MODO=primera PORTALYX_BENCH_SALIDA=$salida"
        for vez in primero posterior; do
            preparar=$(sin_copias "$carpeta")
            [ "$vez" = primero ] && preparar="rm -rf $cache/portalyx/iconos; $preparar"
            hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$trabajo/primera-vez-$nombre-$vez.csv" \
                --prepare "$preparar" -n "$vez" "$comun $carpeta/portalyx" >"$trabajo/primera-vez-$nombre-$vez.log" 2>&1
        done
        f=$(mediana_ms "$trabajo/primera-vez-$nombre-primero.csv" primero)
        w=$(mediana_ms "$trabajo/primera-vez-$nombre-posterior.csv" posterior)
        cf=$(cpu_ms "$trabajo/primera-vez-$nombre-primero.csv" primero)
        cw=$(cpu_ms "$trabajo/primera-vez-$nombre-posterior.csv" posterior)
        fila "$backend menú $plataforma" "$f" "$w" "$(ratio "$f" "$w")" "(CPU $cf / $cw = $(ratio "$cf" "$cw"))"
    done
    pedir_clave "$backend" -1
done
fi

# --- the idle menu ------------------------------------------------------------
# The menu on the SQLite shop: CPU time over the idle seconds with the strip
# running, beside its floor over the same seconds (a bare window whose 15 ms
# timer, the strip's step, does nothing); under X, the same again with the menu
# covered by another window (no strip step may come); resident memory after the
# start, after the idle time and after the strip has swapped its frames the
# given number of times (its timer fired by the probe).
if parte reposo; then
echo
echo "== Menú en reposo ($reposo s; tira de fotos en marcha) ==" | tee -a "$resultados"
echo "   (suelo: ventana mínima con un temporizador de 15 ms que no hace nada, medida a la vez)" | tee -a "$resultados"
fila "medida" "programa" "suelo" "razón" "(objetivo)"
pedir_clave sqlite 0
carpeta=$(tienda sqlite)
# Processor time of every thread of the program, in nanoseconds (the scheduler's own count:
# /proc/PID/stat counts in ticks of 10 ms, a fifth of a one-cycle quick pass's whole figure).
# One "<thread> <ns>" line per thread: a thread that ends between two readings
# (Qt's pool lets an idle thread go after 30 s) must not make the sum go down.
cpu_de() {
    local f
    for f in /proc/"$1"/task/*/schedstat; do
        [ -r "$f" ] && echo "$(basename "$(dirname "$f")") $(cut -d' ' -f1 "$f" 2>/dev/null)"
    done
}
# Percentage of one core between two readings of cpu_de over wall seconds t0 t1,
# thread by thread (a thread that started meanwhile counts whole, one that
# ended is left out).
porcentaje() {
    awk -v a="$3" -v b="$4" 'FNR == 1 { f++ } f == 1 { t[$1] = $2; next }
        NF == 2 && $2 != "" { c += $2 - (($1 in t) ? t[$1] : 0) }
        END { printf "%.3f", 100 * c / 1e9 / (b - a) }' <(echo "$1") <(echo "$2")
}
# The expiries of the strip's timer so far, as the probe notes them when asked.
expiraciones() {
    local antes
    antes=$(grep -c '^expiraciones' "$1" || true)
    touch "$1.contar"
    for _ in $(seq 50); do
        [ "$(grep -c '^expiraciones' "$1" || true)" -gt "$antes" ] && break
        sleep 0.1
    done
    sed -n 's/^expiraciones|//p' "$1" | tail -n 1
}
esperar_linea() { # file, pattern, seconds
    for _ in $(seq $(($3 * 10))); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}
for plataforma in offscreen xcb; do
    salida=$trabajo/reposo-$plataforma.txt
    : >"$salida"
    rm -f "$salida.seguir"
    bash -c "$(sin_copias "$carpeta")"
    env $(entorno "$carpeta") QT_QPA_PLATFORM=$plataforma DISPLAY=$pantalla PORTALYX_BENCH_MODO=tira \
        PORTALYX_BENCH_VENTANA=frmPrincipal PORTALYX_BENCH_SALIDA="$salida" \
        PORTALYX_BENCH_CAMBIOS="$cambios" "$carpeta/portalyx" >/dev/null 2>&1 &
    pid=$!
    env QT_QPA_PLATFORM=$plataforma DISPLAY=$pantalla "$minima" --temporizador >/dev/null 2>&1 &
    suelo_pid=$!
    if ! esperar_linea "$salida" '^listo' 120; then
        echo "el menú no se ha abierto ($plataforma)" >&2
        kill "$pid" "$suelo_pid" 2>/dev/null || true
        continue
    fi
    # The start's copy of the day is made in the background: the idle time is measured once it is done.
    for _ in $(seq 3000); do
        [ -z "$(find "$carpeta" -name '.*.tmp*' -print -quit)" ] && break
        sleep 0.2
    done
    sleep 2
    c0=$(cpu_de "$pid"); s0=$(cpu_de "$suelo_pid"); t0=$(date +%s.%N)
    sleep "$reposo"
    c1=$(cpu_de "$pid"); s1=$(cpu_de "$suelo_pid"); t1=$(date +%s.%N)
    cpu=$(porcentaje "$c0" "$c1" "$t0" "$t1")
    cpu_suelo=$(porcentaje "$s0" "$s1" "$t0" "$t1")
    kill "$suelo_pid" 2>/dev/null || true
    wait "$suelo_pid" 2>/dev/null || true
    # Under X: the menu under a window as large as the screen.
    if [ "$plataforma" = xcb ]; then
        env QT_QPA_PLATFORM=xcb DISPLAY=$pantalla "$minima" --tapar >/dev/null 2>&1 &
        tapa_pid=$!
        sleep 1
        e0=$(expiraciones "$salida"); c0=$(cpu_de "$pid"); t0=$(date +%s.%N)
        sleep "$reposo"
        c1=$(cpu_de "$pid"); t1=$(date +%s.%N); e1=$(expiraciones "$salida")
        kill "$tapa_pid" 2>/dev/null || true
        wait "$tapa_pid" 2>/dev/null || true
        cpu_tapado=$(porcentaje "$c0" "$c1" "$t0" "$t1")
    fi
    touch "$salida.seguir" # the probe goes on to the strip's swaps
    esperar_linea "$salida" '^fin' 1800 || true
    wait "$pid" || true
    rss0=$(sed -n 's/^listo|[0-9]*|//p' "$salida")
    rss1=$(sed -n 's/^rss_reposo|//p' "$salida")
    rss2=$(sed -n 's/^rss_tira|//p' "$salida")
    disparos=$(sed -n 's/^disparos|//p' "$salida")
    fila "CPU en reposo, $plataforma (% de un núcleo)" "$cpu" "$cpu_suelo" "$(ratio "$cpu" "$cpu_suelo")" \
        "(<= 1.1; $(ratio "$cpu" 0.3) veces el 0.3 % de antes)"
    if [ "$plataforma" = xcb ]; then
        fila "CPU tapado por otra ventana, xcb (% de un núcleo)" "$cpu_tapado" "$cpu" "$(ratio "$cpu_tapado" "$cpu")" \
            "(<= 0.1 del visible; $((e1 - e0)) pasos de la tira, objetivo 0)"
    fi
    fila "memoria residente tras arrancar, $plataforma (kB)" "$rss0" "" "" ""
    fila "memoria residente tras $reposo s, $plataforma (kB)" "$rss1" "$rss0" "$(ratio "$rss1" "$rss0")" "(no crece)"
    fila "memoria tras $cambios cambios de la tira, $plataforma (kB)" "$rss2" "$rss0" "$(ratio "$rss2" "$rss0")" \
        "(no crece; $disparos disparos del temporizador)"
    grep '^error' "$salida" >&2 || true
done
fi

# --- a menu click to the module's process -------------------------------------
if parte clic; then
echo
echo "== Clic en el menú hasta el proceso del módulo en marcha ($clics clics, ms) ==" | tee -a "$resultados"
fila "medida" "mediana" "objetivo" "razón" "(mín - máx)"
for backend in sqlite postgresql; do
    pedir_clave "$backend" 0
    carpeta=$(tienda "$backend")
    for plataforma in offscreen xcb; do
        salida=$trabajo/clic-$backend-$plataforma.txt
        : >"$salida"
        bash -c "$(sin_copias "$carpeta")"
        # The first click waits 5 s (2 s with --rapido): the start's copy of the day is done by then.
        env $(entorno "$carpeta") QT_QPA_PLATFORM=$plataforma DISPLAY=$pantalla PORTALYX_BENCH_MODO=clic \
            PORTALYX_BENCH_VENTANA=frmPrincipal PORTALYX_BENCH_SALIDA="$salida" PORTALYX_BENCH_BOTON=cmd_Acercade \
            PORTALYX_BENCH_REPOSO=$espera_clic \
            PORTALYX_BENCH_CLICS="$clics" timeout 300 "$carpeta/portalyx" >/dev/null 2>&1 || true
        sleep 0.5
        # Each click is paired with the module start that follows it.
        estadistica=$(awk -F'|' '$1 == "clic" { c = $2 } $1 == "modulo" && c { print ($2 - c) / 1e6; c = 0 }' "$salida" |
            sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f %.2f %.2f %d", v[int((NR + 1) / 2)], v[1], v[NR], NR }')
        read -r mediana minimo maximo n <<<"${estadistica:-- - - 0}"
        fila "$backend $plataforma ($n de $clics)" "$mediana" "50" "$(ratio "$mediana" 50)" "($minimo - $maximo)"
        grep '^error' "$salida" >&2 || true
    done
    pedir_clave "$backend" -1
done
fi

echo
echo "Máquina: $(nproc) núcleos, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
    "$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo), Debian $(cat /etc/debian_version)," \
    "Qt $(dpkg-query -W -f '${Version}' libqt6core6 2>/dev/null || echo '?')" | tee -a "$resultados"
echo "Cifras guardadas en $resultados"
