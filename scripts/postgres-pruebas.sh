# Sourced by the test scripts (". scripts/postgres-pruebas.sh", from the
# project's root). Unless PORTALYX_TEST_PGHOST already names a server, starts a
# throwaway PostgreSQL 15 cluster (.ci/postgres.sh) on a free port of 127.0.0.1,
# exports the PORTALYX_TEST_PG* variables that the tests read, and stops and
# removes it when the sourcing script exits. Scripts it starts inherit the server.
if [ -z "${PORTALYX_TEST_PGHOST:-}" ]; then
    pgdir=$(mktemp -d /tmp/portalyx-pg.XXXXXX)
    chmod 755 "$pgdir"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55433)
    trap '.ci/postgres.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
    .ci/postgres.sh start "$pgdir" "$port"
    export PORTALYX_TEST_PGHOST=127.0.0.1 PORTALYX_TEST_PGPORT=$port PORTALYX_TEST_PGUSER=postgres
    export PORTALYX_TEST_PGPASSWORD=${PORTALYX_TEST_PGPASSWORD:-portalyx}
fi
