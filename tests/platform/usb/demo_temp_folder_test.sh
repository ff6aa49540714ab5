#!/bin/bash
# The demo host leaves no umockdev.XXXXXX folder in the temporary directory, however the program
# it started ends: closed, stopped by a signal sent to the host, or crashed. (SIGINT is not tried:
# a background job of a script starts with it ignored.)
#   demo_temp_folder_test.sh IXA_USB_DEMO
set -u
host=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_case NAME SIGNAL_TO_HOST PROGRAM ARGS...: starts the host with PROGRAM in a fresh TMPDIR,
# sends SIGNAL_TO_HOST after a second (none: "-"), and checks that TMPDIR is empty at the end.
run_case() {
  local name=$1 signal=$2
  shift 2
  local tmp="$work/$name"
  mkdir "$tmp"
  TMPDIR=$tmp IXA_DEMO_PROGRAM=$1 "$host" "${@:2}" >"$work/$name.log" 2>&1 &
  local pid=$!
  if [ "$signal" != - ]; then
    sleep 1
    kill "-$signal" "$pid"
  fi
  if ! timeout 20 tail --pid="$pid" -f /dev/null; then
    echo "FAIL $name: the host did not end"
    kill -KILL "$pid"
    failures=$((failures + 1))
    return
  fi
  wait "$pid"
  if ! grep -q "simulated programmer of model 4410 plugged in" "$work/$name.log"; then
    echo "FAIL $name: the host did not start the program: $(cat "$work/$name.log")"
    failures=$((failures + 1))
  fi
  local left
  left=$(ls -A "$tmp")
  if [ -n "$left" ]; then
    echo "FAIL $name: left behind in the temporary folder: $left"
    failures=$((failures + 1))
  fi
}

run_case closed - /bin/sh -c 'exit 0'
run_case program_failed - /bin/sh -c 'exit 3'
run_case program_crashed - /bin/sh -c 'kill -SEGV $$'
run_case host_terminated TERM /bin/sleep 30
run_case host_hung_up HUP /bin/sleep 30
[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
