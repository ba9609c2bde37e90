#!/usr/bin/env bash
# Runs the fuzz targets of a build configured with clang and the fuzzers:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPUZZLE_SANITIZE=ON \
#         -DPUZZLE_BUILD_FUZZERS=ON -DPUZZLE_BUILD_TESTS=OFF
#   cmake --build build-fuzz --target fuzzers
#   fuzz/run.sh build-fuzz <seconds per target> [target ...]
# Targets: bmp jpeg exif picture_chunks board_file image_record champions (all by default). Each starts from the
# seeds that fuzz_seeds writes afresh, the regression files of tests/regressions/<target> and
# the corpus that earlier runs left in <build folder>/fuzz-corpus/<target>. A crash, a leak, a
# timeout or a broken check stops the target; its input is kept in <build folder>/fuzz-crashes
# and the script fails.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bmp jpeg exif picture_chunks board_file image_record champions)

seeds="$(mktemp -d)"
trap 'rm -rf "$seeds"' EXIT
"$build/bin/fuzz_seeds" "$seeds"
mkdir -p "$build/fuzz-crashes"

# New memory is filled with 0xBE, so that a pixel a decoder forgot to write shows a top byte
# that the targets' checks catch.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_malloc_fill_size=1073741824:malloc_fill_byte=190"

failed=0
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  log="$build/fuzz-$target.log"
  mkdir -p "$corpus"
  corpora=("$corpus" "$seeds/$target")
  [ -d "$here/../tests/regressions/$target" ] && corpora+=("$here/../tests/regressions/$target")
  # A decoder may be handed a header that claims a large picture: it is allowed the memory of
  # the largest one the game holds (256 MiB of pixels) and what the sanitizer adds to it.
  if nice -n 10 "$build/bin/fuzz_$target" "${corpora[@]}" \
      -dict="$here/dictionaries/$target.dict" \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -malloc_limit_mb=1024 \
      -artifact_prefix="$build/fuzz-crashes/$target-" -print_final_stats=1 >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: ${runs:-?} runs in ${seconds}s, no finding"
  else
    echo "fuzz_$target FAILED; the end of $log:"
    tail -n 40 "$log"
    failed=1
  fi
done
exit "$failed"
