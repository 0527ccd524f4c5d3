#!/usr/bin/env bash
# Checks the Debian package where a shop meets it: makes it from a built
# folder, checks it with lintian, installs it with apt-get and uses it as two
# ordinary users of the group portalyx would:
#   - each starts the installed program under a private Xvfb screen and
#     reaches the login, then the menu (director mode, empty password); the
#     first start makes the shop in /var/lib/portalyx, the second user works
#     on the same shop; a daily copy appears in the data folder;
#   - portalyx --check as each user: the database opens, nothing pending;
#     unixODBC's isql reads the shop's settings row through "Quorvex";
#   - portalyx --estado as a user: all is well, today's copy; the user's
#     private log holds the start and the command;
#   - portalyx --nueva-tienda refuses the existing shop;
#   - a damaged database file is left as it is;
#   - portalyx --copias, --restaurar-copia of the day as the other user,
#     and the restore undone through the safety copy it wrote;
#   - the program does not load mdbtools' library; portalyx --importar-access
#     brings ../shared/access/nwind.mdb into the shop through its helper;
#   - with the PORTALYX_TEST_PG* server (scripts/postgres-pruebas.sh):
#     portalyx --conectar-servidor, isql through "Quorvex", then a start
#     that reaches the login;
#   - apt-get purge removes the program and keeps the shop's database.
#
#   packaging/check-package.sh [<build folder>]     default: ./build, already built
#
# Runs as root (through sudo otherwise): it adds and removes two users. A portalyx package that is
# already installed is left alone and nothing is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

fail() { echo "Paquete: $*" >&2; exit 1; }
paso() { echo "Paquete: $*"; }

if [ "$(id -u)" != 0 ]; then
    exec sudo --preserve-env=PORTALYX_TEST_PGHOST,PORTALYX_TEST_PGPORT,PORTALYX_TEST_PGUSER,PORTALYX_TEST_PGPASSWORD \
        "$0" "$build"
fi
if dpkg-query -W -f='${Status}' portalyx 2>/dev/null | grep -q "install ok installed"; then
    echo "Paquete: portalyx ya está instalado en esta máquina; no se comprueba el paquete." >&2
    exit 0
fi
[ -e /var/lib/portalyx ] && fail "/var/lib/portalyx ya existe en esta máquina; no se comprueba el paquete"

deb=$(scripts/package.sh "$build")
version=$(dpkg-deb -f "$deb" Version)
tipo=$(sed -n 's/^PORTALYX_PRODUCT_NAME:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $tipo == _* ]] && tipo=${tipo//_/}

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" || fail "lintian encuentra fallos en el paquete"
    paso "lintian sin fallos"
fi

usuarios=(portalyx-caja1 portalyx-caja2)
work=$(mktemp -d /tmp/portalyx-paquete.XXXXXX)
chmod 755 "$work"
cp "$deb" "$work/"
xvfb=""
pgbase=""
limpiar() {
    set +e
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    for u in "${usuarios[@]}"; do
        pkill -u "$u" 2>/dev/null
        sleep 0.5
        userdel -r "$u" 2>/dev/null
    done
    if [ -n "$pgbase" ]; then
        PGPASSWORD=$PORTALYX_TEST_PGPASSWORD dropdb -h "$PORTALYX_TEST_PGHOST" -p "$PORTALYX_TEST_PGPORT" \
            -U "$PORTALYX_TEST_PGUSER" --if-exists "$pgbase" >/dev/null 2>&1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq portalyx >/dev/null 2>&1
    # The shop that this check made (a purge keeps it on purpose).
    rm -rf /var/lib/portalyx
    groupdel portalyx 2>/dev/null
    rm -rf "$work"
}
trap limpiar EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$work/$(basename "$deb")" >/dev/null

salida=$(portalyx --version)
[[ $salida == *"$tipo"* && $salida == *"$version"* ]] || fail "--version no muestra el tipo $tipo y la versión $version"
[ "$(readlink -f "$(command -v portalyx)")" = /opt/portalyx/portalyx ] \
    || fail "la orden portalyx no lleva a /opt/portalyx/portalyx"
[ "$(stat -c %G:%a /var/lib/portalyx)" = portalyx:2775 ] \
    || fail "/var/lib/portalyx no es del grupo portalyx con permisos 2775: $(stat -c %G:%a /var/lib/portalyx)"
for t in KMO SUPERMERCADO; do
    [[ $(/opt/portalyx/portalyx-$t --version) == *"Tipo de programa: $t"* ]] || fail "falta el programa del tipo $t"
done
paso "instalado: $(basename "$deb")"

for u in "${usuarios[@]}"; do
    useradd --create-home --shell /bin/bash "$u"
    adduser --quiet "$u" portalyx
done
# Runs a command as a shop user, in a login-like environment of its own.
como() {
    local u=$1
    shift
    runuser -u "$u" -- env -i HOME="/home/$u" USER="$u" LOGNAME="$u" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="/tmp/runtime-$u" "$@"
}

# A private X screen that the users' programs may use.
pantalla=:$((100 + RANDOM % 400))
Xvfb "$pantalla" -screen 0 1024x768x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    DISPLAY=$pantalla xdpyinfo >/dev/null 2>&1 && break
    sleep 0.2
done
DISPLAY=$pantalla xdpyinfo >/dev/null 2>&1 || fail "Xvfb no arranca en $pantalla"

# Waits up to $2 seconds for a window of user $1's program whose title holds $3.
esperar_ventana() {
    local fin=$((SECONDS + $2))
    while [ $SECONDS -lt $fin ]; do
        local w
        w=$(DISPLAY=$pantalla xdotool search --onlyvisible --name "$3" 2>/dev/null | head -1 || true)
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# Starts the installed program as user $1, reaches the login, enters in
# director mode with the empty password and waits for the menu; then closes it.
arrancar_hasta_menu() {
    local u=$1 registro="$work/arranque-$1.log"
    como "$u" env DISPLAY="$pantalla" portalyx >"$registro" 2>&1 &
    local programa=$!
    local login
    login=$(esperar_ventana "$u" 90 "^Quorvex - ") || {
        cat "$registro" >&2
        DISPLAY=$pantalla xdotool search --name . getwindowname %@ >&2 2>/dev/null || true
        fail "$u: no aparece el inicio de sesión"
    }
    paso "$u: inicio de sesión"
    # The director button of the login's password area (design 1024x739).
    local geometria ancho alto
    geometria=$(DISPLAY=$pantalla xdotool getwindowgeometry --shell "$login")
    ancho=$(sed -n 's/^WIDTH=//p' <<<"$geometria")
    alto=$(sed -n 's/^HEIGHT=//p' <<<"$geometria")
    DISPLAY=$pantalla xdotool mousemove --window "$login" $((500 * ancho / 1024)) $((618 * alto / 739)) click 1
    sleep 1
    DISPLAY=$pantalla xdotool key --window "$login" Return
    esperar_ventana "$u" 60 "$titulo_menu" >/dev/null || {
        cat "$registro" >&2
        fail "$u: el menú no aparece tras entrar en modo dirección"
    }
    paso "$u: menú"
    kill "$programa" 2>/dev/null || true
    pkill -u "$u" -x portalyx 2>/dev/null || true
    wait "$programa" 2>/dev/null || true
}
# The main menu's title: the program type and the version.
titulo_menu="^$tipo ${version//./\\.}\$"

base=/var/lib/portalyx/$tipo.db
arrancar_hasta_menu "${usuarios[0]}"
[ -f "$base" ] || fail "el primer arranque no ha creado $base"
[ "$(stat -c %G "$base")" = portalyx ] || fail "$base no es del grupo portalyx"
ls /opt/portalyx | grep -qv -e '^portalyx' -e '^ayudas$' && fail "se ha escrito en /opt/portalyx: $(ls /opt/portalyx)"
for _ in $(seq 30); do
    ls /var/lib/portalyx/fotos/"$tipo"*.db >/dev/null 2>&1 && break
    sleep 0.5
done
ls /var/lib/portalyx/fotos/"$tipo"*.db >/dev/null 2>&1 || fail "no hay copia diaria en /var/lib/portalyx/fotos"
paso "tienda y copia diaria en /var/lib/portalyx"

arrancar_hasta_menu "${usuarios[1]}"
# One shop database (<TIPO>.db); beside it only its copy of the day and the
# workstation's reports database listados.db.
[ "$(ls /var/lib/portalyx | grep -c '^[A-Z]*\.db$')" = 1 ] || fail "hay más de una tienda: $(ls /var/lib/portalyx)"

for u in "${usuarios[@]}"; do
    comprobacion=$(como "$u" portalyx --check) || fail "$u: portalyx --check falla: $comprobacion"
    [[ $comprobacion == *"Base de datos: se abre"* && $comprobacion == *"Pasos de actualización pendientes: ninguno"* \
        && $comprobacion == *"$base"* ]] || fail "$u: portalyx --check: $comprobacion"
done
paso "portalyx --check como cada usuario: se abre, nada pendiente, la misma tienda"

# Reads the shop's settings row through "Quorvex" as user $1 with unixODBC's
# own client and the system's drivers, as the suite's other programs do.
leer_por_odbc() {
    local filas
    filas=$(echo "select count(*) from opciones" | como "$1" isql -b -d'|' Quorvex 2>&1) \
        || fail "$1: isql Quorvex no se conecta: $filas"
    [ "$(tr -d '[:space:]' <<<"$filas")" = 1 ] || fail "$1: isql Quorvex no lee la fila de opciones: $filas"
}
for u in "${usuarios[@]}"; do
    leer_por_odbc "$u"
    [ "$(stat -c %a "/home/$u/.odbc.ini")" = 600 ] || fail "$u: ~/.odbc.ini guarda la clave y no es privado"
done
paso "isql Quorvex como cada usuario: la fila de opciones de la tienda"
u=${usuarios[0]}
estado=$(como "$u" portalyx --estado 2>"$work/estado.err") || fail "$u: portalyx --estado necesita al técnico: $estado"
[[ $estado == *"Se abre: sí"* && $estado == *"$base"* && $estado == *", hoy)"* \
    && $estado == *"Estado: todo en orden"* ]] || fail "$u: portalyx --estado: $estado"
registro=/home/$u/.local/state/portalyx/portalyx.log
[ "$(stat -c %U:%a "$registro" 2>/dev/null)" = "$u:600" ] || fail "$u: el registro $registro no es solo del usuario"
grep -q "portalyx.startup: Inicio: Portalyx" "$registro" || fail "$u: el registro no tiene el inicio"
grep -q "portalyx.startup: Orden --estado" "$registro" || fail "$u: el registro no tiene la orden --estado"
paso "portalyx --estado como usuario: todo en orden; su registro privado tiene el inicio y la orden"

antes=$(sha256sum "$base")
if como "${usuarios[1]}" portalyx --nueva-tienda >"$work/nueva.log" 2>&1; then
    fail "--nueva-tienda no rechaza la tienda que ya existe"
fi
grep -q "Ya existe la base de datos" "$work/nueva.log" || fail "--nueva-tienda: $(cat "$work/nueva.log")"
[ "$(sha256sum "$base")" = "$antes" ] || fail "--nueva-tienda ha cambiado $base"
paso "--nueva-tienda rechaza la tienda existente"

# The day's copy, listed and restored by the user who did not write it, then
# the restore undone with the safety copy it names.
dia=$(date +%-d)
como "${usuarios[1]}" portalyx --copias --comprobar >"$work/copias.log" 2>&1 \
    || fail "--copias: $(cat "$work/copias.log")"
grep -q "fotos: día $dia, .*copia del programa, buena" "$work/copias.log" || fail "--copias: $(cat "$work/copias.log")"
como "${usuarios[1]}" portalyx --restaurar-copia "$dia" >"$work/restaurar.log" 2>&1 \
    || fail "--restaurar-copia: $(cat "$work/restaurar.log")"
seguridad=$(sed -n 's/^Copia de seguridad de la tienda actual: //p' "$work/restaurar.log")
[ -f "$seguridad" ] || fail "--restaurar-copia no ha dejado la copia de seguridad: $(cat "$work/restaurar.log")"
[ "$(stat -c %G "$seguridad")" = portalyx ] || fail "$seguridad no es del grupo portalyx"
como "${usuarios[0]}" portalyx --restaurar-copia "$seguridad" >"$work/deshacer.log" 2>&1 \
    || fail "deshacer la restauración: $(cat "$work/deshacer.log")"
comprobacion=$(como "${usuarios[0]}" portalyx --check) || fail "--check tras restaurar: $comprobacion"
[[ $comprobacion == *"Pasos de actualización pendientes: ninguno"* ]] || fail "--check tras restaurar: $comprobacion"
paso "--copias y --restaurar-copia como usuarios del grupo, y deshacer la restauración"

# A damaged database in a data folder of its own: the start fails and the
# file stays as it was.
rota=$work/rota
mkdir -p "$rota"
head -c 4096 /dev/urandom >"$rota/$tipo.db"
printf '[Carpetas]\nDatos=%s\n' "$rota" >"$work/rota.ini"
chown -R "${usuarios[1]}" "$rota"
antes=$(sha256sum "$rota/$tipo.db")
if como "${usuarios[1]}" env PORTALYX_INSTALACION="$work/rota.ini" ODBCINI="$rota/odbc.ini" \
    portalyx --upgrade >"$work/rota.log" 2>&1; then
    fail "--upgrade abre una base de datos dañada"
fi
[ "$(sha256sum "$rota/$tipo.db")" = "$antes" ] || fail "se ha tocado la base de datos dañada"
[ "$(ls "$rota" | grep -c '^[A-Z]*[0-9]*\.db$')" = 1 ] || fail "junto a la base de datos dañada han aparecido: $(ls "$rota")"
paso "la base de datos dañada queda intacta"

if [ -n "${PORTALYX_TEST_PGHOST:-}" ]; then
    pgbase=portalyx_paquete_$$
    PGPASSWORD=$PORTALYX_TEST_PGPASSWORD createdb -h "$PORTALYX_TEST_PGHOST" -p "$PORTALYX_TEST_PGPORT" \
        -U "$PORTALYX_TEST_PGUSER" "$pgbase"
    u=${usuarios[0]}
    printf '%s\n' "$PORTALYX_TEST_PGPASSWORD" \
        | como "$u" portalyx --conectar-servidor "$PORTALYX_TEST_PGHOST:$PORTALYX_TEST_PGPORT" "$pgbase" \
            "$PORTALYX_TEST_PGUSER" >"$work/servidor.log" 2>&1 \
        || fail "--conectar-servidor: $(cat "$work/servidor.log")"
    grep -q "Base de datos: se abre" "$work/servidor.log" || fail "--conectar-servidor: $(cat "$work/servidor.log")"
    # (As a word, outside the log's category names "portalyx.<part>" and the
    # users' names: the test password may also be part of those and of the
    # database's name.)
    sed -E -e 's/ portalyx\.[a-z]+: / /' -e "s/$u//g" "$work/servidor.log" \
        | grep -qwF "$PORTALYX_TEST_PGPASSWORD" && fail "--conectar-servidor muestra la contraseña"
    [ "$(stat -c %a "/home/$u/.odbc.ini")" = 600 ] || fail "~/.odbc.ini no es privado del usuario"
    leer_por_odbc "$u"
    arrancar_hasta_menu "$u"
    paso "--conectar-servidor y arranque sobre PostgreSQL"
fi

# The Access import from the installed package: the program hands it to its
# helper, the only executable that loads mdbtools' reader; the start itself
# must not load that library.
ldd /opt/portalyx/portalyx | grep -q libmdb && fail "el programa carga la biblioteca de mdbtools al arrancar"
nwind=$(cd .. && pwd)/shared/access/nwind.mdb
if [ -f "$nwind" ]; then
    cp "$nwind" "$work/nwind.mdb"
    chmod 644 "$work/nwind.mdb"
    como "${usuarios[1]}" portalyx --importar-access "$work/nwind.mdb" --reemplazar >"$work/importacion.log" 2>&1 \
        || fail "--importar-access: $(cat "$work/importacion.log")"
    grep -q "Total: 9 tablas, 4032 filas leídas, 4032 escritas" "$work/importacion.log" \
        || fail "--importar-access: $(cat "$work/importacion.log")"
    paso "--importar-access importa nwind.mdb con el paquete instalado"
else
    paso "(sin ../shared/access/nwind.mdb junto a este clon: no se prueba --importar-access)"
fi

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq portalyx >/dev/null
[ -f "$base" ] || fail "apt-get purge ha borrado la base de datos de la tienda"
[ ! -e /opt/portalyx ] || fail "apt-get purge deja /opt/portalyx"
paso "apt-get purge conserva la base de datos de la tienda"
echo "Paquete comprobado: $(basename "$deb")"
