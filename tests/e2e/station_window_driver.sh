#!/bin/sh
# Runs inside xvfb-run for the station window test: starts rotctld (the dummy rotator, verbose
# log rot1.log) on PORT and tarvik in its window following the ISS pass of CLOCK, waits until
# the rotator was sent positions, kills rotctld by its process id, waits until tarvik reports
# the loss, starts rotctld again (log rot2.log), waits until tarvik reports its return and the
# new daemon was sent positions, and ends tarvik with End. Every wait is bounded.
# Usage: station_window_driver.sh TARVIK WORK_DIR PORT CLOCK
set -u
tarvik=$1
work=$2
port=$3
clock=$4
cd "$work" || exit 1

start_rotctld() {
  rotctld -m 1 -T 127.0.0.1 -t "$port" -vvvv >"$work/$1" 2>&1 &
  rotctld_pid=$!
}
start_rotctld rot1.log
"$tarvik" --scale 1 --clock "$clock" --rotator "127.0.0.1:$port" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

fail() { echo "$1" >&2; kill $pid $rotctld_pid 2>/dev/null; exit 1; }

# Waits at most the tenths of a second until the file holds the text at least count times.
wait_for() {
  file=$1; text=$2; count=$3; tenths=$4
  i=0
  while [ "$(grep -a -c -- "$text" "$work/$file" 2>/dev/null || true)" -lt "$count" ]; do
    i=$((i + 1))
    [ $i -gt "$tenths" ] && fail "no \"$text\" in $file"
    sleep 0.1
  done
}

. "$(dirname "$0")/window_driver_steps.sh"
find_window

wait_for rot1.log "rot_set_position called az=" 3 300
kill "$rotctld_pid"
wait "$rotctld_pid"
wait_for err.txt "trying again every 10 s" 1 300
start_rotctld rot2.log
# The quiet retry comes within 10 s.
wait_for err.txt "answers again" 1 300
wait_for rot2.log "rot_set_position called az=" 2 300
xdotool key End
wait_for_exit
kill "$rotctld_pid"
wait "$rotctld_pid"
exit 0
