#!/usr/bin/env bash
# Builds and starts harbor on its embedded default settings. Without a display it runs on a
# virtual one, saves a screenshot to build/screenshots/run.png and closes again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${HB_BUILD_DIR:-$here/build}"

bash "$here/tools/build.sh"
. "$here/tools/wine-env.sh"
hb_ensure_wine_prefix

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$build/bin/harbor.exe" "$@"
fi
xvfb-run -a -s "$HB_XVFB_ARGS" sh -c '
  wineboot </dev/null >/dev/null 2>&1
  sh "$1/tools/screenshot.sh" "$2/bin/harbor.exe" "$2/screenshots/run.png"
  rc=$?
  wineserver -k >/dev/null 2>&1
  exit $rc' sh "$here" "$build"
