#!/bin/sh
# Usage: screenshot.sh <program.exe> <out.png> [seconds] [arguments...]
# Starts the program under Wine on $DISPLAY, waits until the screen shows something, saves the
# screen as PNG and ends the program. Fails when nothing appears in time. The screen is captured
# from inside Wine (wincapture.exe beside the program): xwd draws every top-level window but the
# first black.
set -u
exe=$1; out=$2; seconds=${3:-30}
shift 2; [ $# -gt 0 ] && shift
mkdir -p "$(dirname "$out")"
raw="$out.bmp"
capture="$(dirname "$exe")/wincapture.exe"

grab() {
  if [ -f "$capture" ]; then
    wine "$capture" "$(winepath -w "$raw" 2>/dev/null)" >/dev/null 2>&1
  else
    xwd -root -silent > "$raw" 2>/dev/null
  fi
}

wine "$exe" "$@" </dev/null >/dev/null 2>&1 &
pid=$!
shown=0
tries=$((seconds * 2))
while [ $tries -gt 0 ]; do
  sleep 0.5
  tries=$((tries - 1))
  kill -0 $pid 2>/dev/null || break
  grab || continue
  spread=$(/usr/bin/convert "$raw" -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  if awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }'; then
    sleep 3   # let the splash give way to the main window, and the window finish painting
    grab && /usr/bin/convert "$raw" "$out" && shown=1
    break
  fi
done
rm -f "$raw"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
if [ $shown -eq 1 ]; then
  echo "screenshot saved: $out"
  exit 0
fi
echo "no window appeared within ${seconds}s"
exit 1
