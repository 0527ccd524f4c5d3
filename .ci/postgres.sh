#!/usr/bin/env bash
# Starts a throwaway PostgreSQL 15 cluster on 127.0.0.1, never the system service.
#   .ci/postgres.sh start <folder> <port>   initdb into <folder> (if new) and start it
#   .ci/postgres.sh stop  <folder>
# initdb and pg_ctl refuse to run as root, so they run as the postgres user.
# The superuser is "postgres" with the password in $PORTALYX_TEST_PGPASSWORD
# (default "portalyx"); authentication is scram-sha-256, so wrong passwords fail.
set -euo pipefail
action=$1 dir=$2 port=${3:-55432}
bindir=$(ls -d /usr/lib/postgresql/15/bin)
as_pg() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

case "$action" in
start)
    mkdir -p "$dir"
    [ "$(id -u)" = 0 ] && chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        pw=$(mktemp); echo "${PORTALYX_TEST_PGPASSWORD:-portalyx}" > "$pw"; chmod 644 "$pw"
        as_pg "$bindir/initdb" -D "$dir/data" -U postgres --auth=scram-sha-256 --pwfile="$pw" \
            --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
        rm -f "$pw"
    fi
    as_pg "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start >/dev/null
    ;;
stop)
    as_pg "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    ;;
*) echo "usage: $0 start|stop <folder> [port]" >&2; exit 2 ;;
esac
