#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)"
# Tests that need a display (OpenGL) find one through xvfb-run; widget tests use
# the offscreen platform on their own.
xvfb-run -a ctest --preset default -j"$(nproc)"
# Every test program once more, whole and in shuffled order, so that no test depends on
# another's leftovers.
xvfb-run -a python3 tools/run_shuffled.py build/default "$(nproc)"
