#!/usr/bin/env bash
# Writes new golden sheet dumps (drawings/tests/golden/<model>/<sheet>.ldw.txt) when a
# change of the drawings is meant: builds the drawset tool and the golden sheets test in
# the given preset's build folder (default: default) and runs the test with
# KD_UPDATE_GOLDEN=1, which replaces each model's dumps by those of the sheets made now.
# Review what changed with `git diff drawings/tests/golden` before committing it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
cd "$root"
cmake --build --preset "$preset" -j5 --target drawset drawings_golden_tests
KD_UPDATE_GOLDEN=1 "build/$preset/drawings/drawings_golden_tests"
git status --short drawings/tests/golden
