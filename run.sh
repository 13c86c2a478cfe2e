#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)"
program=build/default/app/kandrivel
if [[ -x "$program" ]]; then
  exec "$program" "$@"
fi
echo "Built the libraries, tests and benchmarks; there is no program to start yet."
