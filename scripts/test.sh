#!/usr/bin/env bash
# Sets up, checks the formatting of every C++ file, builds with every warning an error and
# runs every test through CTest (the windows on Qt's offscreen platform), building the
# benchmarks and the screenshot tour with them so that they keep building; then runs each fuzz
# target briefly over its seeds, and runs all the tests again built with the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

# Every C++ file of the tree as the project's .clang-format has it.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# Every warning is an error in this build; the fuzz and sanitizer builds below show theirs and
# go on.
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUZZLE_BUILD_TESTS=ON \
  -DPUZZLE_BUILD_BENCH=ON -DPUZZLE_BUILD_TOOLS=ON -DPUZZLE_WERROR=ON >/dev/null
cmake --build build-tests
ctest --test-dir build-tests --output-on-failure -j2
scripts/skipped-tests.sh build-tests

# The readers of outside files under libFuzzer (clang), 30 seconds each; fuzz/run.sh tells more.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPUZZLE_SANITIZE=ON -DPUZZLE_BUILD_FUZZERS=ON -DPUZZLE_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzzers
fuzz/run.sh build-fuzz 30

# The same tests under the sanitizers, the windows' too: Qt leaves no leak that the leak
# checker reports, so it stays on for every test (tests/leaks.supp names what other libraries
# keep). The settings hold for the test listing that the build runs, too.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/leaks.supp"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUZZLE_SANITIZE=ON >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j2
scripts/skipped-tests.sh build-asan
