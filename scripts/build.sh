#!/usr/bin/env bash
# Configures and builds Wobble into build/ (or the folder given as $1) after the set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$dir" -j"$(nproc)"
