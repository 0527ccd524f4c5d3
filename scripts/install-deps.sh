#!/usr/bin/env bash
# Installs, from Debian 12's packages, everything Portalyx needs to build, run and test.
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config git python3 clang-format-14 clang-tidy-14 gdb \
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc \
    libgl-dev libxcb1-dev libxcb-screensaver0-dev \
    unixodbc unixodbc-dev odbcinst libsqliteodbc odbc-postgresql \
    postgresql-15 postgresql-client-15 sqlite3 \
    xvfb xdotool x11-utils xauth fonts-dejavu-core adwaita-icon-theme tango-icon-theme libqt6svg6 \
    clang lld libclang-rt-14-dev \
    libsqlite3-dev libpq-dev libfontconfig-dev hyperfine time lintian \
    mdbtools-dev libmdb3 mdbtools libspdlog-dev \
    >/dev/null
