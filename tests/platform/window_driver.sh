#!/bin/sh
# Runs inside xvfb-run for the window test: starts the probe and, in mode "keys", types real
# keys at its window with xdotool, grabs the screen, then ends the probe with Esc; in mode
# "quit" it sends SIGTERM, which SDL turns into the same quit event as the window's close
# button; in mode "pace" it types "x" while the probe is in a pacing wait and "y" while it
# polls the keyboard, then Esc.
# Usage: window_driver.sh PROBE OUTPUT_DIR keys|quit|pace
set -u
probe=$1
out=$2
mode=$3
if [ "$mode" = pace ]; then
  "$probe" --scale 2 pace >"$out/keys.txt" 2>"$out/probe-stderr.txt" &
else
  "$probe" --scale 2 >"$out/keys.txt" 2>"$out/probe-stderr.txt" &
fi
pid=$!

# Waits until the file holds the line, at most 20 s.
wait_for_line() {
  i=0
  while ! grep -qx "$2" "$1" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 200 ] && { echo "timed out waiting for '$2' in $1" >&2; kill $pid; exit 1; }
    sleep 0.1
  done
}

wait_for_line "$out/keys.txt" ready
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarvik$' | head -n 1)
[ -n "$window" ] || { echo "no window named Tarvik" >&2; kill $pid; exit 1; }
xdotool windowfocus --sync "$window"
xdotool getwindowgeometry --shell "$window" >"$out/geometry.txt"
if [ "$mode" = quit ]; then
  kill -TERM $pid
  wait $pid
  echo "probe status $?"
  exit 0
fi
if [ "$mode" = pace ]; then
  sleep 0.5
  xdotool type x
  wait_for_line "$out/keys.txt" 120
  sleep 0.5
  xdotool type y
  wait_for_line "$out/keys.txt" polled
else
  xdotool key --delay 50 F1 shift+F4 ctrl+F4 Up
  xdotool type --delay 50 P
  wait_for_line "$out/keys.txt" 80
  xwd -root -silent | convert xwd:- png:"$out/screen.png"
fi
xdotool key Escape
i=0
while kill -0 $pid 2>/dev/null; do
  i=$((i + 1))
  [ $i -gt 200 ] && { echo "probe did not end after Esc" >&2; kill $pid; exit 1; }
  sleep 0.1
done
wait $pid
echo "probe status $?"
