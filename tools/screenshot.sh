#!/bin/sh
# Usage: screenshot.sh <program.exe> <out.png> [seconds]
# Starts the program under Wine on $DISPLAY, waits until the screen shows something, saves the
# screen as PNG and ends the program. Fails when nothing appears in time.
set -u
exe=$1; out=$2; seconds=${3:-30}
mkdir -p "$(dirname "$out")"
raw="$out.xwd"

wine "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
shown=0
tries=$((seconds * 2))
while [ $tries -gt 0 ]; do
  sleep 0.5
  tries=$((tries - 1))
  kill -0 $pid 2>/dev/null || break
  xwd -root -silent > "$raw" 2>/dev/null || continue
  spread=$(/usr/bin/convert "$raw" -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  if awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }'; then
    sleep 1   # let the window finish painting
    xwd -root -silent > "$raw" && /usr/bin/convert "$raw" "$out" && shown=1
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
