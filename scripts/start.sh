#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. It never leaves
# the caller's folder, so a game's path is read where the caller typed it.
# BUILD_JOBS=n (or JOBS=n) limits the parallel build jobs (all cores by
# default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=${BUILD_JOBS:-${JOBS:-$(nproc)}}
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" -j "$jobs"
exec "$root/build/release/app/velmora" "$@"
