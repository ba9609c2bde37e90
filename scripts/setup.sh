#!/usr/bin/env bash
# Installs the Debian packages the game needs. Does nothing when they are all there. Runs
# apt-get as root, or through sudo, and waits for another package manager that holds the lock.
#   scripts/setup.sh play    what building and running the game needs (scripts/play.sh)
#   scripts/setup.sh test    that and everything the tests, the package, the benchmarks, the
#                            fuzzers and the screenshots need (scripts/test.sh); the default
set -euo pipefail

play_packages=(
  cmake ninja-build g++ pkg-config            # build
  qt6-base-dev libgl-dev                       # windows, menus, dialogs, painting
  qt6-translations-l10n                        # the standard dialogs in Russian
  libjpeg62-turbo-dev                          # JPEG pictures
  qt6-image-formats-plugins                    # WebP and TIFF pictures (Qt reads PNG and GIF)
  libheif-dev                                  # HEIC/HEIF pictures
  libchm-dev fp-utils                          # the help file: chmlib to read, chmcmd to build
  fonts-dejavu-core                            # Cyrillic glyphs for the windows
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
  desktop-file-utils appstream                 # the install tests check the menu entry, metainfo
  dpkg-dev file                                # cpack: dpkg-shlibdeps finds the package's needs
  clang libclang-rt-14-dev llvm                # fuzz targets: clang, libFuzzer, symbolizer
  clang-format                                 # the formatting check of scripts/test.sh
  xvfb xauth imagemagick                       # screenshots of real windows, start-up timing
  openbox x11-utils                            # screenshots: title bars, maximising, frames
)

case ${1:-test} in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt or an unattended upgrade may hold the lock: wait up to five minutes for it.
lock_wait=(-o DPkg::Lock::Timeout=300)
for attempt in 1 2 3 4 5; do
  "${sudo[@]}" apt-get "${lock_wait[@]}" update -qq && break
  [ "$attempt" -eq 5 ] && exit 1
  echo "apt-get update failed; trying again in $((attempt * 10)) seconds" >&2
  sleep $((attempt * 10))
done
"${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
