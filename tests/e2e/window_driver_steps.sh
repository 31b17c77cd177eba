# Steps the window drivers share, sourced by them after they have started tarvik ($pid) and
# defined fail.

# Waits for tarvik's window and gives it the keyboard; the window's id is in $window.
find_window() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarvik$' | head -n 1)
  [ -n "$window" ] || fail "no window named Tarvik"
  xdotool windowfocus --sync "$window"
}

# Waits at most 20 s for tarvik to end after End, then says its status.
wait_for_exit() {
  i=0
  while kill -0 $pid 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 200 ] && fail "tarvik did not end after End"
    sleep 0.1
  done
  wait $pid
  echo "tarvik status $?"
}
