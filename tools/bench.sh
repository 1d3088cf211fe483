#!/usr/bin/env bash
# Builds everything and runs every benchmark program (bin/bench/*.exe) under Wine.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${HB_BUILD_DIR:-$here/build}"

bash "$here/tools/build.sh"
. "$here/tools/wine-env.sh"
hb_ensure_wine_prefix
exec xvfb-run -a -s "$HB_XVFB_ARGS" sh -c '
  wineboot </dev/null >/dev/null 2>&1
  rc=0
  for exe in "$1"/bin/bench/*.exe; do
    [ -e "$exe" ] || continue
    echo "== $(basename "$exe")"
    wine "$exe" || rc=1
  done
  for script in "$2"/bench/*/*.sh; do
    [ -e "$script" ] || continue
    echo "== $(basename "$script")"
    sh "$script" "$1" || rc=1
  done
  wineserver -k >/dev/null 2>&1
  exit $rc' sh "$build" "$here"
