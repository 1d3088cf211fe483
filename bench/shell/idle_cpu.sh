#!/bin/sh
# CPU time of harbor.exe while its main window stands idle for 10 s, read from the host's /proc:
# Wine does not report another process's times. Target: at most 1 % of one core.
# Usage: idle_cpu.sh <build folder>   (on a display, with the Wine prefix set up)
set -u
build=$1
folder="$build/bin/bench/startup"
(cd "$folder" && wine harbor.exe --no-splash </dev/null >/dev/null 2>&1) &
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
pid=""
for i in $(seq 1 100); do
  pid=$(pgrep -n -f 'harbor.exe' || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "harbor.exe did not start"; exit 1; }
sleep 3 # start-up and first paint
before=$(ticks "$pid")
sleep 10
after=$(ticks "$pid")
hz=$(getconf CLK_TCK)
kill "$pid" 2>/dev/null
awk -v b="$before" -v a="$after" -v hz="$hz" 'BEGIN {
  printf "IdleShell: %.2f %% of one core over 10 s (%d ticks of 1/%d s)\n", (a - b) / hz / 10 * 100, a - b, hz }'
