#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest (the windows on Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUZZLE_BUILD_TESTS=ON >/dev/null
cmake --build build-tests
ctest --test-dir build-tests --output-on-failure -j2
