#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Does nothing when
# they are all there. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config            # build
  qt6-base-dev libgl-dev                       # windows, menus, dialogs, painting; QtTest
  qt6-translations-l10n                        # the standard dialogs in Russian
  libjpeg62-turbo-dev                          # JPEG pictures
  libchm-dev fp-utils                          # the help file: chmlib to read, chmcmd to build
  fonts-dejavu-core                            # Cyrillic glyphs for the windows
  libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
  xvfb xauth imagemagick                       # screenshots of real windows
  desktop-file-utils                           # the install test checks the desktop entry
  clang libclang-rt-14-dev llvm                # fuzz targets: clang, libFuzzer, symbolizer
)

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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
