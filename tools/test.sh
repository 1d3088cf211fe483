#!/usr/bin/env bash
# Builds everything and runs every test under Wine on a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${HB_BUILD_DIR:-$here/build}"

bash "$here/tools/build.sh"
. "$here/tools/wine-env.sh"
hb_ensure_wine_prefix

jobs=${HB_JOBS:-$(nproc)}
# Wine's background processes inherit the first Wine process's output: start them with none,
# so that they do not hold the runner's pipe open, and stop them when the run is over.
exec xvfb-run -a -s "$HB_XVFB_ARGS" sh -c '
  wineboot </dev/null >/dev/null 2>&1
  ctest --test-dir "$1" --output-on-failure --timeout 300 -j "$2"
  rc=$?
  wineserver -k >/dev/null 2>&1
  exit $rc' sh "$build" "$jobs"
