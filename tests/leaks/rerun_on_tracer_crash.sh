#!/usr/bin/env bash
# Runs a program with the leak checker on and passes its exit code on, with one exception: when
# the leak checker's own tracer crashes while it stops the process's threads at exit (a known,
# rare fault of the sanitizer runtime, seen once in hundreds of runs on a busy machine), the run
# says nothing about leaks either way, so it is run once more. A real leak report fails at once.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  "$@" >"$log" 2>&1
  rc=$?
  cat "$log"
  if [ "$rc" -eq 0 ] || ! grep -q "LeakSanitizer has encountered a fatal error" "$log" \
      || grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"; then
    exit "$rc"
  fi
  echo "rerun_on_tracer_crash: the leak checker's tracer crashed (attempt $attempt); running again" >&2
done
exit "$rc"
