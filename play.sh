#!/usr/bin/env bash
# Installs the missing Debian packages, builds, and starts the game in a window.
# Extra arguments go to the game (see: build/bin/twelve-colours --help).
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
tc_install_deps
cmake -S . -B build -G Ninja >/dev/null
ninja -C build twelve-colours
exec build/bin/twelve-colours "$@"
