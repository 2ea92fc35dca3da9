#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize).
# Under CI (CI=true) any compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVIX_SANITIZE=ON \
    -DKORVIX_BUILD_BENCHMARKS=OFF -DKORVIX_WERROR="$werror" >/dev/null
  cmake --build build-sanitize
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVIX_WERROR="$werror" >/dev/null
  cmake --build build
fi
