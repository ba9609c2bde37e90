#!/usr/bin/env bash
# Sets up, builds and starts the game. The program's folder is build/bin: the executable,
# puzzle.chm and the champions file result.txt live there side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUZZLE_BUILD_TESTS=OFF >/dev/null
cmake --build build --target vexlo-puzzle
exec build/bin/vexlo-puzzle
