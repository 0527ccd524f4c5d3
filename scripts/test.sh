#!/usr/bin/env bash
# Installs the packages, builds, starts a throwaway PostgreSQL 15 cluster on
# 127.0.0.1 (unless PORTALYX_TEST_PGHOST already names a server) and runs every
# test suite with ctest, then again with the sanitizers (scripts/test-sanitizers.sh).
# The cluster is stopped and removed at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

if [ -z "${PORTALYX_TEST_PGHOST:-}" ]; then
    pgdir=$(mktemp -d /tmp/portalyx-pg.XXXXXX)
    chmod 755 "$pgdir"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55433)
    trap '.ci/postgres.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
    .ci/postgres.sh start "$pgdir" "$port"
    export PORTALYX_TEST_PGHOST=127.0.0.1 PORTALYX_TEST_PGPORT=$port PORTALYX_TEST_PGUSER=postgres
    export PORTALYX_TEST_PGPASSWORD=${PORTALYX_TEST_PGPASSWORD:-portalyx}
fi

ctest --test-dir build --output-on-failure -j2

# The Debian package, from this build: installed, its command line run on a
# demo shop, and removed again (packaging/check-package.sh).
packaging/check-package.sh build

# The test suites again under AddressSanitizer and UndefinedBehaviorSanitizer
# (./build-asan), then the fuzz targets for a bounded time.
scripts/test-sanitizers.sh
