#!/bin/sh
# Runs inside xvfb-run for the program's window test: starts tarvik in the working directory,
# waits for its window, opens the help screen with a real F1, grabs the screen once the help
# title shows, leaves help with Esc and ends the program with End.
# In mode "zoom" it opens the zoom view with F2 instead and writes to cpu.txt the clock ticks
# of processor time tarvik used in five seconds of it, then leaves it with Esc.
# In mode "stepping" it does the same in time stepping, entered with Ctrl-F4 and a step of 5 min.
# In mode "globe" it does the same with the globe view (F3).
# In mode "fit" it starts tarvik without --scale, notes the window's geometry and ends it.
# Usage: window_driver.sh TARVIK WORK_DIR [help|zoom|stepping|globe|fit]
set -u
tarvik=$1
work=$2
mode=${3:-help}
cd "$work" || exit 1
if [ "$mode" = fit ]; then
  "$tarvik" >"$work/out.txt" 2>"$work/err.txt" &
else
  "$tarvik" --scale 1 >"$work/out.txt" 2>"$work/err.txt" &
fi
pid=$!

fail() { echo "$1" >&2; kill $pid 2>/dev/null; exit 1; }

. "$(dirname "$0")/window_driver_steps.sh"
find_window
xdotool getwindowgeometry --shell "$window" >"$work/geometry.txt"

# Waits for tarvik to end after End, says its status and stops the driver.
wait_for_end() {
  wait_for_exit
  exit 0
}

# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

if [ "$mode" = fit ]; then
  xdotool key End
  wait_for_end
fi

if [ "$mode" = zoom ] || [ "$mode" = stepping ] || [ "$mode" = globe ]; then
  if [ "$mode" = zoom ]; then
    xdotool key F2
  elif [ "$mode" = globe ]; then
    xdotool key F3
  else
    xdotool key ctrl+F4 5
  fi
  sleep 2
  before=$(cpu_ticks)
  sleep 5
  after=$(cpu_ticks)
  echo "$((after - before)) $(getconf CLK_TCK)" >"$work/cpu.txt"
  xdotool key Escape
  xdotool key End
  wait_for_end
fi
xdotool key F1
# Only the help screen has its light blue border at the left edge of the window, at x = 1.
eval "$(grep -E '^(X|Y)=' "$work/geometry.txt")"
i=0
while :; do
  xwd -root -silent | convert xwd:- png:"$work/screen.png"
  pixel=$(convert "$work/screen.png" -crop "1x1+$((X + 1))+$((Y + 300))" -format '%[hex:p{0,0}]' info: 2>/dev/null)
  case "$pixel" in 5555FF*) break ;; esac
  i=$((i + 1))
  [ $i -gt 100 ] && fail "the help screen did not show"
  sleep 0.2
done
xdotool key Escape
xdotool key End
wait_for_end
