#!/usr/bin/env bash
# Installs the packages, builds, starts a throwaway PostgreSQL 15 cluster on
# 127.0.0.1 (unless PORTALYX_TEST_PGHOST already names a server) and runs every
# test suite with ctest, then again with the sanitizers (scripts/test-sanitizers.sh).
# The cluster is stopped and removed at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The includes between layers (the build checks them too), listed, the
# Spanish names against the list of the suite's (docs/kept-names.txt), the
# formatting of every C++ file (clang-format 14), and after the build the
# checks of .clang-tidy over src/ and app/ (clang-tidy 14).
scripts/check-layers.py
scripts/check-names.py
scripts/check-format.sh
scripts/build.sh
scripts/check-tidy.sh

. scripts/postgres-pruebas.sh

ctest --test-dir build --output-on-failure -j2

# A quick pass of the benchmarks (small shops, few runs, a minute or two): its
# figures are printed so that a slowdown shows early, and never asserted.
bench/run.sh --rapido

# The Debian package, from this build: checked with lintian, installed, used
# by two ordinary users of the group portalyx (SQLite, then the PostgreSQL
# server above) and purged again (packaging/check-package.sh).
packaging/check-package.sh build

# The test suites again under AddressSanitizer and UndefinedBehaviorSanitizer
# (./build-asan), then the fuzz targets for a bounded time.
scripts/test-sanitizers.sh
