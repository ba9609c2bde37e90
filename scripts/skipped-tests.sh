#!/usr/bin/env bash
# Lists the tests of the last CTest run in a build folder that were skipped, each with the
# reason the test gave, so that a skip never passes unseen. Run as root, as CI runs, nothing
# may be skipped for want of a small file system or of another user: root can always mount
# one and become one, so such a skip there is a fault and fails the run.
#   scripts/skipped-tests.sh <build folder>
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# GoogleTest writes the reason on the lines between "Skipped" and "[  SKIPPED ] <name> (".
skipped=$(awk '
  /: Skipped$/ { reason = ""; collecting = 1; next }
  collecting && /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
    name = $4; printf "%s: %s\n", name, reason; collecting = 0; next }
  collecting { reason = (reason == "" ? $0 : reason " " $0) }
' "$log")
[ -z "$skipped" ] && exit 0
echo "Skipped tests, and why:"
echo "$skipped" | sed 's/^/  /'
if [ "$(id -u)" -eq 0 ] &&
  echo "$skipped" | grep -q -e 'no small file system here' -e 'cannot run as another user here'; then
  echo "Run as root, these tests must not be skipped." >&2
  exit 1
fi
